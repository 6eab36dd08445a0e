/*
 * Checks config.ini and mends it from the shipped copy where needed. Run first settles whether the
 * file exists and can be read, then has IsDamaged judge its raw bytes line by line through
 * ClassifyLine. Depending on the result it installs the copy, moves the damaged file away with
 * SetAside before installing, or lets AddMissingProductKeys merge single keys. Only that merge
 * opens the files through wxFileConfig; the other steps work on the file system directly.
 */
#include "app/SettingsRepair.h"
#include "app/FileSystemPath.h"
#include <wx/fileconf.h>
#include <wx/log.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace fw {

namespace {

constexpr const char* kUserSection = "Preferences";

// '\r' counts as blank because the lines are split at '\n' only, so files with CRLF endings keep
// it at the end of each line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

enum class LineKind { Empty, Content, Unreadable };

// Follows the toolkit's INI reader (wxFileConfig): what it refuses or ignores with a complaint
// is unreadable here, so a file that passes reads back whole.
LineKind ClassifyLine(const std::string& line)
{
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (at == line.size() || line[at] == ';' || line[at] == '#')
        return LineKind::Empty;
    if (line[at] == '[') {
        size_t end = at + 1;
        while (end < line.size() && line[end] != ']') {
            if (line[end] == '\\')
                ++end;   // an escaped character, ']' included
            ++end;
        }
        // In "[a\]b]" the escaped bracket is stepped over and the last one closes the section. A
        // backslash at the very end pushes the index past the size, hence >= and not ==.
        if (end >= line.size())
            return LineKind::Unreadable;
        for (size_t rest = end + 1; rest < line.size(); ++rest) {
            if (line[rest] == ';' || line[rest] == '#')
                break;
            if (!IsBlank(line[rest]))
                return LineKind::Unreadable;
        }
        return LineKind::Content;
    }
    // Looks for the first unescaped '=': in "a\=b=1" the one at index 2 belongs to the key and the
    // search stops at index 4.
    size_t equals = at;
    while (equals < line.size() && line[equals] != '=') {
        if (line[equals] == '\\')
            ++equals;
        ++equals;
    }
    if (equals >= line.size())
        return LineKind::Unreadable;
    for (size_t key = at; key < equals; ++key) {
        if (!IsBlank(line[key]))
            return LineKind::Content;
    }
    return LineKind::Unreadable;   // "=value": an entry without a key
}

bool ReadBytes(const wxString& path, std::string& bytes)
{
    std::ifstream in(ToFileSystem(path), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the file still counts as
    // read and IsDamaged gets empty bytes.
    text << in.rdbuf();
    bytes = text.str();
    return !in.bad();
}

bool IsRegularFile(const wxString& path)
{
    std::error_code error;
    return fs::is_regular_file(ToFileSystem(path), error);
}

// Looks at the path itself without following a link, so a dangling link counts as existing: Run
// then installs nothing over it, and SetAside does not take its name.
bool Exists(const wxString& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(ToFileSystem(path), error));
}

// The shipped copy is written beside config.ini first and then renamed over it, so that a
// failure half way leaves no half file in config.ini's place.
bool InstallCopy(const wxString& from, const wxString& to)
{
    const std::string target = ToFileSystem(to);
    const std::string temporary = target + ".new";
    std::error_code error;
    // Overwriting lets a ".new" file left by an interrupted run be replaced instead of blocking
    // this one.
    fs::copy_file(ToFileSystem(from), temporary, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

// Deleting a wxFileConfig writes out unsaved changes, which can log errors; the log is silenced
// for that moment.
struct SilentConfigDeleter {
    void operator()(wxFileConfig* config) const
    {
        wxLogNull silence;
        delete config;
    }
};
using ConfigHandle = std::unique_ptr<wxFileConfig, SilentConfigDeleter>;

ConfigHandle OpenFile(const wxString& path)
{
    wxLogNull silence;
    ConfigHandle config(new wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                         wxCONFIG_USE_LOCAL_FILE, wxConvUTF8));
    // Otherwise Read would replace $NAME in a value with the environment variable, and the merge
    // would write the expanded text instead of the shipped one.
    config->SetExpandEnvVars(false);
    return config;
}

} // namespace

SettingsRepair::SettingsRepair(const wxString& resourceFolder) : m_resources(resourceFolder) {}

bool SettingsRepair::IsDamaged(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return true;
    // FromUTF8 returns an empty string for invalid input, so an empty result from non-empty bytes
    // means the conversion failed.
    if (!bytes.empty() && wxString::FromUTF8(bytes.data(), bytes.size()).empty())
        return true;   // not UTF-8: the store would read none of it
    bool content = false;
    std::istringstream lines(bytes);
    std::string line;
    while (std::getline(lines, line)) {
        switch (ClassifyLine(line)) {
        case LineKind::Unreadable: return true;
        case LineKind::Content: content = true; break;
        case LineKind::Empty: break;
        }
    }
    return !content;
}

SettingsRepair::Result SettingsRepair::Run(const wxDateTime& now) const
{
    const wxString settings = m_resources + "/config.ini";
    const wxString defaults = m_resources + "/" + kDefaultsName;
    const bool haveDefaults = IsRegularFile(defaults);
    Result result;

    if (!Exists(settings)) {
        if (haveDefaults && InstallCopy(defaults, settings))
            result.outcome = Outcome::Created;
        return result;
    }
    std::string bytes;
    if (!IsRegularFile(settings) || !ReadBytes(settings, bytes))
        return result;   // not ours to mend: reads give defaults, saves fail and say so

    if (IsDamaged(bytes)) {
        // This has to come before the copy is installed, since InstallCopy would replace the
        // damaged file and lose its contents.
        if (!SetAside(settings, now, result.setAside)) {
            result.outcome = Outcome::Unrepairable;
            return result;
        }
        // Without a shipped copy the store starts from nothing, as on a first start.
        if (haveDefaults)
            InstallCopy(defaults, settings);
        result.outcome = Outcome::Reset;
        return result;
    }
    if (haveDefaults && AddMissingProductKeys(settings, defaults))
        result.outcome = Outcome::Completed;
    return result;
}

bool SettingsRepair::SetAside(const wxString& settings, const wxDateTime& now, wxString& setAside) const
{
    const wxString base = settings + ".damaged-" + now.Format("%Y%m%d-%H%M%S");
    for (int attempt = 1; attempt < 100; ++attempt) {
        const wxString candidate = attempt == 1 ? base : base + wxString::Format("-%d", attempt);
        // A rename can replace an existing file, so taken names are passed over: the plain name
        // first, then "-2" up to "-99". A failed rename ends the search at once.
        if (Exists(candidate))
            continue;
        std::error_code error;
        fs::rename(ToFileSystem(settings), ToFileSystem(candidate), error);
        if (error)
            return false;
        setAside = candidate;
        return true;
    }
    return false;
}

// Compares the direct entries of top-level sections only; entries outside a section and nested
// groups are not looked at. True means that something was added and also written to disk.
bool SettingsRepair::AddMissingProductKeys(const wxString& settings, const wxString& defaults) const
{
    ConfigHandle shipped = OpenFile(defaults);
    ConfigHandle current = OpenFile(settings);
    // The sections first: the toolkit's enumeration follows the current path, which the
    // copying below moves.
    wxArrayString sections;
    wxString section;
    long sectionCookie = 0;
    for (bool more = shipped->GetFirstGroup(section, sectionCookie); more;
         more = shipped->GetNextGroup(section, sectionCookie)) {
        if (section != kUserSection)
            sections.Add(section);
    }
    bool added = false;
    for (const wxString& name : sections) {
        shipped->SetPath("/" + name);
        // SetPath creates a section that is absent here, so a section missing as a whole is filled
        // by the same loop.
        current->SetPath("/" + name);
        wxString key;
        long keyCookie = 0;
        for (bool more = shipped->GetFirstEntry(key, keyCookie); more; more = shipped->GetNextEntry(key, keyCookie)) {
            // A key that is present with an empty value counts as the file's own and is kept.
            if (current->HasEntry(key))
                continue;
            current->Write(key, shipped->Read(key, wxString()));
            added = true;
        }
    }
    if (!added)
        return false;
    wxLogNull silence;
    return current->Flush();
}

} // namespace fw
