// Every text number that the code asks for, by a literal or a named constant, must have a text in
// each shipped language file of the build's bundle.
#include "FoundationTestSupport.h"
#include "app/ZunLanguage.h"
#include <filesystem>
#include <map>
// GCC 12 reports a false "may be used uninitialized" inside <regex> when sanitizers are on.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <set>
#include <tuple>
#include <vector>
#include <cctype>

using namespace fwtest;
namespace fs = std::filesystem;

namespace {

enum class Space { String, Menu, Dialog };

struct Use {
    Space space;
    unsigned int id;
    bool operator<(const Use& other) const { return std::tie(space, id) < std::tie(other.space, other.id); }
};

const char* SpaceName(Space space)
{
    switch (space) {
    case Space::String: return "language text";
    case Space::Menu: return "menu label";
    case Space::Dialog: return "dialog text";
    }
    return "";
}

using Values = std::set<unsigned int>;
using Definitions = std::map<std::string, Values>;

struct SourceFile {
    std::string place;   // path relative to the source root
    std::string text;
    Definitions definitions;
};

// A number as the sources write it: decimal, or hexadecimal after "0x".
const std::string kNumber = R"(0[xX][0-9A-Fa-f]+|\d+)";

unsigned int ParseNumber(const std::string& written)
{
    const bool hex = written.size() > 2 && (written[1] == 'x' || written[1] == 'X');
    return static_cast<unsigned int>(std::stoul(written, nullptr, hex ? 16 : 10));
}

// Named numbers a file defines: "kName = 12;", "ID_NAME = 0x12," (enumerators),
// "kName{12}" and arrays "kNames[] = {1, 2, 3}". Only constant-looking names count: k followed by
// a capital, or all capitals.
Definitions FindDefinitions(const std::string& text)
{
    const std::regex single(R"(\b(k[A-Z]\w*|[A-Z][A-Z0-9_]+)\s*(?:=\s*()" + kNumber + R"()\s*[,;}]|\{\s*()" + kNumber +
                            R"()\s*\}))");
    const std::regex array(R"(\b(k[A-Z]\w*|[A-Z][A-Z0-9_]+)\s*\[\s*\w*\s*\]\s*=\s*\{([\dxXa-fA-F\s,]+)\})");
    const std::regex number(kNumber);
    Definitions definitions;
    for (std::sregex_iterator it(text.begin(), text.end(), single), end; it != end; ++it)
        definitions[(*it)[1].str()].insert(ParseNumber((*it)[2].matched ? (*it)[2].str() : (*it)[3].str()));
    for (std::sregex_iterator it(text.begin(), text.end(), array), end; it != end; ++it) {
        const std::string list = (*it)[2].str();
        for (std::sregex_iterator n(list.begin(), list.end(), number); n != end; ++n)
            definitions[(*it)[1].str()].insert(ParseNumber(n->str()));
    }
    return definitions;
}

std::vector<SourceFile> ReadSources(const std::string& sourceRoot)
{
    std::vector<SourceFile> files;
    for (const char* folder : {"app", "convert", "controls", "ui", "preview"}) {
        const fs::path dir = fs::path(sourceRoot) / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
                continue;
            SourceFile file;
            file.place = fs::relative(entry.path(), sourceRoot).string();
            file.text = ReadTextFile(entry.path().string());
            file.definitions = FindDefinitions(file.text);
            files.push_back(std::move(file));
        }
    }
    return files;
}

// The numbers an argument stands for: a literal, or a named constant (an array element counts as
// every element) defined in the same file, else defined with one meaning somewhere in the
// sources. Anything else (a variable, a table field) cannot be checked here.
Values Resolve(const std::string& argument, const Definitions& local, const Definitions& global)
{
    if (std::isdigit(static_cast<unsigned char>(argument[0])))
        return {ParseNumber(argument)};
    if (const auto found = local.find(argument); found != local.end())
        return found->second;
    if (const auto found = global.find(argument); found != global.end() && found->second.size() == 1)
        return found->second;
    return {};
}

// Each used number with the first place that uses it.
std::map<Use, std::string> CollectUses(const std::string& sourceRoot)
{
    const std::vector<SourceFile> files = ReadSources(sourceRoot);
    Definitions global;
    for (const SourceFile& file : files) {
        for (const auto& [name, values] : file.definitions)
            global[name].insert(values.begin(), values.end());
    }

    // GetString is also a toolkit name (wxChoice, wxListBox...), so only calls on a receiver
    // whose name speaks of the language tables count: g_language.GetString(12), m_lang->GetString(12),
    // g_language.GetStringOr(kName, "English words"). The number is the first argument.
    const std::string argument = R"(\(\s*(\d+|\w+)\s*(?:\[[^\]]*\])?\s*[,)])";
    const std::regex stringCall(R"(\w*[Ll]ang\w*\s*(?:\.|->)\s*GetString(?:Or)?\s*)" + argument);
    const std::regex menuCall(R"(\bGetSubMenuItem\s*)" + argument);
    const std::regex dialogCall(R"(\bGetDialogString\s*)" + argument);
    const std::pair<const std::regex*, Space> patterns[] = {
        {&stringCall, Space::String}, {&menuCall, Space::Menu}, {&dialogCall, Space::Dialog}};

    std::map<Use, std::string> uses;
    for (const SourceFile& file : files) {
        std::istringstream lines(file.text);
        std::string line;
        for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
            for (const auto& [pattern, space] : patterns) {
                for (std::sregex_iterator it(line.begin(), line.end(), *pattern), end; it != end; ++it) {
                    const std::string name = (*it)[1].str();
                    for (unsigned int id : Resolve(name, file.definitions, global)) {
                        std::string place = file.place + ":" + std::to_string(lineNumber);
                        if (!std::isdigit(static_cast<unsigned char>(name[0])))
                            place += " as " + name;
                        uses.emplace(Use{space, id}, place);
                    }
                }
            }
        }
    }
    return uses;
}

wxString Lookup(const ZunLanguage& language, Space space, unsigned int id)
{
    switch (space) {
    case Space::String: return language.GetString(id);
    case Space::Menu: return language.GetSubMenuItem(id);
    case Space::Dialog: return language.GetDialogString(id);
    }
    return wxString();
}

TEST(LanguageCoverageTest, EveryNumberUsedInCodeHasATextInEachShippedLanguage)
{
    ASSERT_FALSE(SourceDir().empty()) << "FW_SOURCE_DIR is not set";
    const std::string resources = BundleDir() + "/Contents/Resources";
    const auto uses = CollectUses(SourceDir());

    for (const char* file : {"English", "German"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(resources + "/lang/" + file + ".lang")) << "not assembled into the bundle";
        ZunLanguage language;
        language.Init(resources, file);
        ASSERT_EQ(language.GetLanguage(), file);
        EXPECT_FALSE(language.GetLangCode().empty()) << "header line LANGCODE= missing";

        std::string missing;
        for (const auto& [use, place] : uses) {
            if (Lookup(language, use.space, use.id).empty())
                missing += std::string("\n  ") + SpaceName(use.space) + " " + std::to_string(use.id) + " (hex " +
                           wxString::Format("%X", use.id).ToStdString() + "), used in " + place;
        }
        EXPECT_TRUE(missing.empty()) << file << ".lang has no text for:" << missing;
    }
}

// German names the product's work with one word, "Konvertierung" and "konvertieren", as its
// menus and buttons do; another word in a few places ("Umwandlung") reads as another thing.
TEST(LanguageCoverageTest, GermanNamesConvertingWithOneWord)
{
    const std::string path = BundleDir() + "/Contents/Resources/lang/German.lang";
    ASSERT_TRUE(fs::exists(path)) << "not assembled into the bundle";
    std::istringstream lines(ReadTextFile(path));
    std::string others;
    for (std::string line; std::getline(lines, line);) {
        const wxString text = wxString::FromUTF8(line).Lower();
        if (text.Contains("wandl") || text.Contains("wandel"))
            others += "\n  " + line;
    }
    EXPECT_TRUE(others.empty()) << "texts with another word for converting:" << others;
}

} // namespace
