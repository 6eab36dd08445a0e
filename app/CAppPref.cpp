// Placeholder implementation; the settings store lands with the foundation work.
#include "app/CAppPref.h"
#include <wx/filefn.h>

CAppPref g_pref;

CAppPref::CAppPref() : m_workingFolder(wxGetCwd()) {}
CAppPref::~CAppPref() = default;
wxString CAppPref::GetAppBuddleDir() { m_workingFolder = wxGetCwd(); return m_workingFolder + "/" + m_appName + ".app/Contents/Resources"; }
wxString CAppPref::GetAppRunDir() { m_workingFolder = wxGetCwd(); return m_workingFolder + "/" + m_appName + ".app/Contents/MacOS"; }
wxString CAppPref::GetAppHelpDir() { return GetAppBuddleDir() + "/help"; }
wxString CAppPref::GetAppSkinDir() { return GetAppBuddleDir() + "/skin"; }
wxString CAppPref::GetAppProfileDir() { return GetAppBuddleDir() + "/profile"; }
wxString CAppPref::GetAppLangDir() { return GetAppBuddleDir() + "/lang"; }
wxString CAppPref::GetAppDir() const { return m_workingFolder; }
wxString CAppPref::GetString(const wxString&, const wxString&, const wxString& def) { return def; }
int CAppPref::GetInt(const wxString&, const wxString&, int def) { return def; }
bool CAppPref::PutString(const wxString&, const wxString&, const wxString&) { return false; }
bool CAppPref::PutInt(const wxString&, int, const wxString&) { return false; }
void CAppPref::SetAppInfo(const _AppInfo& info) { m_appInfo = info; }
const _AppInfo& CAppPref::GetAppInfo() const { return m_appInfo; }
void CAppPref::SetAppName(const wxString& name) { m_appName = name; }
wxString CAppPref::GetAppName() const { return m_appName; }
void CAppPref::SetDisplayName(const wxString& name) { m_displayName = name; }
wxString CAppPref::GetDisplayName() const { return m_displayName; }
