#include "app/CAppPref.h"
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <memory>

CAppPref g_pref;

namespace {

// Destroying a wxFileConfig flushes it once more; after a failed save that would only repeat
// the toolkit's error message, so the second attempt runs silently.
struct SettingsCloser {
    void operator()(wxFileConfig* config) const
    {
        wxLogNull silence;
        delete config;
    }
};
using SettingsHandle = std::unique_ptr<wxFileConfig, SettingsCloser>;

SettingsHandle OpenSettings(const wxString& path, const wxString& section)
{
    // The toolkit reports unparsable lines and unreadable files through its log, which would
    // pop up raw English messages: what can be read is read, and start-up puts a damaged file
    // aside before anything reads it.
    wxLogNull silence;
    // Only the local file: a global file derived from the application name is never written by
    // us and must not change what the application reads.
    SettingsHandle config(new wxFileConfig(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                         wxCONFIG_USE_LOCAL_FILE, wxConvUTF8));
    // Stored folders such as "My $HOME" must read back as written.
    config->SetExpandEnvVars(false);
    config->SetPath("/" + section);
    return config;
}

template <typename Value>
bool WriteAndSave(const wxString& path, const wxString& key, const Value& value, const wxString& section)
{
    SettingsHandle config = OpenSettings(path, section);
    // The toolkit's own report of a failed save is raw English and comes at every write; the
    // result says it instead, and the store raises its notice once.
    wxLogNull silence;
    // Write only changes the copy in memory; the value counts as stored once the file is saved.
    return config->Write(key, value) && config->Flush();
}

} // namespace

CAppPref::CAppPref() : m_workingFolder(wxGetCwd()) {}

CAppPref::~CAppPref() = default;

wxString CAppPref::BundleContentsDir()
{
    m_workingFolder = wxGetCwd();
    return m_workingFolder + "/" + m_appName + ".app/Contents";
}

wxString CAppPref::GetAppBuddleDir() { return BundleContentsDir() + "/Resources"; }
wxString CAppPref::GetAppRunDir() { return BundleContentsDir() + "/MacOS"; }
wxString CAppPref::GetAppHelpDir() { return GetAppBuddleDir() + "/help"; }
wxString CAppPref::GetAppSkinDir() { return GetAppBuddleDir() + "/skin"; }
wxString CAppPref::GetAppProfileDir() { return GetAppBuddleDir() + "/profile"; }
wxString CAppPref::GetAppLangDir() { return GetAppBuddleDir() + "/lang"; }
wxString CAppPref::GetAppDir() const { return m_workingFolder; }

wxString CAppPref::SettingsPath() { return GetAppBuddleDir() + "/config.ini"; }

wxString CAppPref::GetString(const wxString& key, const wxString& section, const wxString& def)
{
    SettingsHandle config = OpenSettings(SettingsPath(), section);
    const wxString value = config->Read(key, def);
    return value.empty() ? def : value;
}

int CAppPref::GetInt(const wxString& key, const wxString& section, int def)
{
    SettingsHandle config = OpenSettings(SettingsPath(), section);
    int value = def;
    return config->Read(key, &value, def) ? value : def;
}

unsigned long CAppPref::GetDWord(const wxString& key, const wxString& section, unsigned long def)
{
    SettingsHandle config = OpenSettings(SettingsPath(), section);
    wxString text;
    unsigned long value = def;
    if (!config->Read(key, &text) || !text.ToULong(&value))
        return def;
    return value;
}

double CAppPref::GetDouble(const wxString& key, const wxString& section, double def)
{
    SettingsHandle config = OpenSettings(SettingsPath(), section);
    wxString text;
    double value = def;
    // Written with a '.' whatever the locale, so read the same way.
    if (!config->Read(key, &text) || !text.ToCDouble(&value))
        return def;
    return value;
}

bool CAppPref::PutString(const wxString& key, const wxString& value, const wxString& section)
{
    return Saved(WriteAndSave(SettingsPath(), key, value, section));
}

bool CAppPref::PutInt(const wxString& key, int value, const wxString& section)
{
    return Saved(WriteAndSave(SettingsPath(), key, static_cast<long>(value), section));
}

bool CAppPref::PutDWord(const wxString& key, unsigned long value, const wxString& section)
{
    return Saved(WriteAndSave(SettingsPath(), key, wxString::Format("%lu", value), section));
}

bool CAppPref::PutDouble(const wxString& key, double value, const wxString& section)
{
    return Saved(WriteAndSave(SettingsPath(), key, wxString::FromCDouble(value), section));
}

bool CAppPref::Saved(bool saved)
{
    if (saved || m_saveFailed)
        return saved;
    m_saveFailed = true;
    if (m_saveFailureHandler)
        m_saveFailureHandler();
    return saved;
}

void CAppPref::SetSaveFailureHandler(std::function<void()> handler) { m_saveFailureHandler = std::move(handler); }

bool CAppPref::TakeSaveFailureNotice()
{
    if (!m_saveFailed || m_saveFailureTold)
        return false;
    m_saveFailureTold = true;
    return true;
}

void CAppPref::NoteSettingsReset(const wxString& setAside)
{
    m_resetNoticeDue = true;
    m_resetSetAside = setAside;
}

bool CAppPref::TakeSettingsResetNotice(wxString& setAside)
{
    if (!m_resetNoticeDue)
        return false;
    m_resetNoticeDue = false;
    setAside = m_resetSetAside;
    return true;
}

void CAppPref::SetAppInfo(const _AppInfo& info) { m_appInfo = info; }
const _AppInfo& CAppPref::GetAppInfo() const { return m_appInfo; }
void CAppPref::SetAppName(const wxString& name) { m_appName = name; }
wxString CAppPref::GetAppName() const { return m_appName; }
void CAppPref::SetDisplayName(const wxString& name) { m_displayName = name; }
wxString CAppPref::GetDisplayName() const { return m_displayName; }
