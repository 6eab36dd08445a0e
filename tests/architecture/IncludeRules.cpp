#include "architecture/IncludeRules.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace fwtest {

namespace {

const char* const kRuleStart = "# Never includes:";
const char* const kWindowCode = "<window code>";

bool IsSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".cpp" || extension == ".h";
}

// The rule of every folder below `root` that states one.
std::map<fs::path, IncludeRule> CollectRules(const fs::path& root)
{
    std::map<fs::path, IncludeRule> rules;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file(error) && entry.path().filename() == "CMakeLists.txt") {
            if (std::optional<IncludeRule> rule = ReadIncludeRule(entry.path()))
                rules.emplace(entry.path().parent_path(), std::move(*rule));
        }
    }
    return rules;
}

const IncludeRule* RuleFor(const fs::path& file, const fs::path& root, const std::map<fs::path, IncludeRule>& rules)
{
    for (fs::path folder = file.parent_path(); ; folder = folder.parent_path()) {
        const auto found = rules.find(folder);
        if (found != rules.end())
            return &found->second;
        if (folder == root || !folder.has_relative_path())
            return nullptr;
    }
}

bool IsSkipped(const fs::path& path, const fs::path& root, const std::vector<std::string>& skipped)
{
    const std::string relative = fs::relative(path, root).generic_string();
    for (const std::string& folder : skipped) {
        if (relative == folder || relative.rfind(folder + "/", 0) == 0)
            return true;
    }
    return false;
}

void CheckFile(const fs::path& file, const IncludeRule& rule, std::vector<IncludeViolation>& violations)
{
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::ifstream in(file);
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(text, match, include))
            continue;
        const std::string included = match[1];
        for (const std::string& token : rule.tokens) {
            if (included.rfind(token, 0) == 0)
                violations.push_back({file, lineNumber, included, token});
        }
    }
}

} // namespace

const std::vector<std::string>& WindowCodeHeaders()
{
    static const std::vector<std::string> headers = {
        "wx/wx.h", "wx/window.h", "wx/toplevel.h", "wx/frame.h", "wx/dialog.h", "wx/panel.h",
        "wx/control.h", "wx/ctrlsub.h", "wx/button.h", "wx/bmpbuttn.h", "wx/tglbtn.h", "wx/textctrl.h",
        "wx/stattext.h", "wx/statbmp.h", "wx/statbox.h", "wx/statline.h", "wx/combobox.h",
        "wx/choice.h", "wx/listbox.h", "wx/checkbox.h", "wx/radiobox.h", "wx/radiobut.h",
        "wx/gauge.h", "wx/slider.h", "wx/spinctrl.h", "wx/scrolbar.h", "wx/scrolwin.h",
        "wx/notebook.h", "wx/listctrl.h", "wx/treectrl.h", "wx/grid.h", "wx/splitter.h",
        "wx/popupwin.h", "wx/tipwin.h", "wx/menu.h", "wx/menuitem.h", "wx/statusbr.h",
        "wx/toolbar.h", "wx/msgdlg.h", "wx/filedlg.h", "wx/dirdlg.h", "wx/textdlg.h",
        "wx/choicdlg.h", "wx/colordlg.h", "wx/fontdlg.h", "wx/progdlg.h", "wx/sizer.h",
        "wx/dc.h", "wx/dcclient.h", "wx/dcmemory.h", "wx/dcbuffer.h", "wx/dcscreen.h",
        "wx/dcgraph.h", "wx/graphics.h", "wx/renderer.h", "wx/bitmap.h", "wx/image.h",
        "wx/icon.h", "wx/imaglist.h", "wx/font.h", "wx/colour.h", "wx/brush.h", "wx/pen.h",
        "wx/cursor.h", "wx/caret.h", "wx/settings.h", "wx/display.h", "wx/timer.h", "wx/dnd.h",
        "wx/clipbrd.h", "wx/artprov.h", "wx/sound.h", "wx/generic/", "wx/gtk/", "wx/aui/",
        "wx/html/", "wx/propgrid/", "wx/richtext/",
    };
    return headers;
}

std::optional<IncludeRule> ReadIncludeRule(const fs::path& cmakeLists)
{
    std::ifstream in(cmakeLists);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(kRuleStart, 0) != 0)
            continue;
        IncludeRule rule;
        rule.folder = cmakeLists.parent_path();
        std::string rest = line.substr(std::string(kRuleStart).size());
        const size_t windowCode = rest.find(kWindowCode);
        if (windowCode != std::string::npos) {
            rest.erase(windowCode, std::string(kWindowCode).size());
            rule.tokens = WindowCodeHeaders();
        }
        std::istringstream words(rest);
        for (std::string token; words >> token;)
            rule.tokens.push_back(token);
        return rule;
    }
    return std::nullopt;
}

std::vector<IncludeViolation> FindIncludeViolations(const fs::path& root, const std::vector<std::string>& skipped,
                                                    std::vector<fs::path>* unruled)
{
    const std::map<fs::path, IncludeRule> rules = CollectRules(root);
    std::vector<IncludeViolation> violations;
    // Files that come and go while the tree is walked (build outputs, editors' files) are
    // skipped rather than ending the walk.
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(root, error); entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_directory(error) && IsSkipped(entry->path(), root, skipped)) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file(error) || !IsSourceFile(entry->path()))
            continue;
        if (const IncludeRule* rule = RuleFor(entry->path(), root, rules))
            CheckFile(entry->path(), *rule, violations);
        else if (unruled)
            unruled->push_back(entry->path());
    }
    return violations;
}

} // namespace fwtest
