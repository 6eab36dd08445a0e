/*
 * Answers reads of a skin's ini file from a parsed copy that is renewed when the file changes.
 * GetInt, GetName and GetSpacingInfo all end in GetString, which asks Config for the parsed file;
 * Config has GetIniFilename choose the path anew each time. The const readers modify the shared
 * cache without a lock, so one object must not be read from two threads at once.
 */
#include "app/skin/CSkinInfo.h"
#include "app/ZunLanguage.h"
#include <wx/filefn.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <climits>
#include <sys/stat.h>

namespace {

wxString SectionOrMain(const wxString& section)
{
    return section.empty() ? wxString("Main") : section;
}

} // namespace

CSkinInfo::CSkinInfo() = default;

CSkinInfo::CSkinInfo(const wxString& folder)
{
    Load(folder);
}

// The parsed file is not copied; the new object parses it again at its first read.
CSkinInfo::CSkinInfo(const CSkinInfo& other)
    : m_folder(other.m_folder), m_valid(other.m_valid), m_pLanguage(other.m_pLanguage)
{
}

CSkinInfo& CSkinInfo::operator=(const CSkinInfo& other)
{
    if (this != &other) {
        m_folder = other.m_folder;
        m_valid = other.m_valid;
        m_pLanguage = other.m_pLanguage;
        // The cache belongs to the folder held before the assignment.
        m_pConfig.reset();
        m_cachedPath.clear();
    }
    return *this;
}

CSkinInfo::~CSkinInfo() = default;

bool CSkinInfo::Load(const wxString& folder)
{
    if (folder.empty() || !wxDirExists(folder))
        return false;
    // Must precede GetName, which reads through this folder. A folder without a name stays bound
    // although the result is false.
    m_folder = folder;
    m_valid = !GetName().empty();
    return m_valid;
}

wxString CSkinInfo::GetIniFilename() const
{
    const ZunLanguage* language = m_pLanguage ? m_pLanguage : &g_language;
    const wxString variant = m_folder + "/skin_imac_" + language->GetLangCode() + ".ini";
    if (wxFileExists(variant))
        return variant;
    return m_folder + "/skin_imac.ini";
}

const wxFileConfig* CSkinInfo::Config() const
{
    const wxString path = GetIniFilename();
    struct stat status;
    if (stat(path.fn_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        m_pConfig.reset();
        m_cachedPath.clear();
        return nullptr;
    }
    const long long size = status.st_size;
    // Whole nanoseconds, so that two saves within one second still differ: 2 s and 5 ns give
    // 2000000005.
    const long long time = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    if (m_pConfig && path == m_cachedPath && size == m_cachedSize && time == m_cachedTime)
        return m_pConfig.get();

    // Parsed from a stream so that no global configuration file is ever consulted.
    wxLogNull quiet;
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        m_pConfig.reset();
        m_cachedPath.clear();
        return nullptr;
    }
    m_pConfig = std::make_unique<wxFileConfig>(stream, wxConvUTF8);
    m_pConfig->SetExpandEnvVars(false);
    m_cachedPath = path;
    // Size and time were taken before parsing, so a later change to either leads to a new parse at
    // the next read.
    m_cachedSize = size;
    m_cachedTime = time;
    return m_pConfig.get();
}

wxString CSkinInfo::GetString(const wxString& key, const wxString& def, const wxString& section) const
{
    const wxFileConfig* config = Config();
    if (!config || key.empty())
        return def;
    wxString value;
    // The leading slash makes the path absolute, independent of the configuration's current group.
    if (!config->Read("/" + SectionOrMain(section) + "/" + key, &value))
        return def;
    return value;
}

int CSkinInfo::GetInt(const wxString& key, int /*def*/, const wxString& section) const
{
    const wxString text = GetString(key, wxEmptyString, section).Strip(wxString::both);
    long value = 0;
    // ToLong rejects trailing text, so "12px" gives 0. Where long is wider than int, 3000000000
    // converts but fails the range check and also gives 0.
    if (text.empty() || !text.ToLong(&value, 10) || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

void CSkinInfo::GetSpacingInfo(_SpacingInfo& spacing, const wxString& section) const
{
    spacing.LeftMargin = GetInt("LeftMargin", 2, section);
    spacing.RightMargin = GetInt("RightMargin", 2, section);
    spacing.TopMargin = GetInt("TopMargin", 2, section);
    spacing.BottomMargin = GetInt("BottomMargin", 2, section);
    spacing.VSpacing = GetInt("VSpacing", 2, section);
    spacing.HSpacing = GetInt("HSpacing", 2, section);
}

wxString CSkinInfo::GetName() const
{
    return GetString("Name", wxEmptyString, "Main");
}
