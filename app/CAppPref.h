#pragma once
#include "app/AppInfo.h"
#include <wx/string.h>

// The settings store over <bundle>/Contents/Resources/config.ini and the map of the bundle.
// Every read or write opens the file, touches one key and closes it again: no cache.
class CAppPref {
public:
    CAppPref();
    virtual ~CAppPref();

    // Bundle paths, built from the working directory and the application name.
    wxString GetAppBuddleDir();   // <cwd>/<App>.app/Contents/Resources
    wxString GetAppRunDir();      // <cwd>/<App>.app/Contents/MacOS
    wxString GetAppHelpDir();
    wxString GetAppSkinDir();
    wxString GetAppProfileDir();
    wxString GetAppLangDir();
    wxString GetAppDir() const;   // the stored working folder

    // Reads take (key, section, default); an empty stored string reads as the default.
    wxString GetString(const wxString& key, const wxString& section, const wxString& def = wxEmptyString);
    int GetInt(const wxString& key, const wxString& section, int def = 0);
    // Writes take (key, value, section); false when the value could not be saved.
    bool PutString(const wxString& key, const wxString& value, const wxString& section);
    bool PutInt(const wxString& key, int value, const wxString& section);

    void SetAppInfo(const _AppInfo& info);
    const _AppInfo& GetAppInfo() const;

    void SetAppName(const wxString& name);
    wxString GetAppName() const;
    void SetDisplayName(const wxString& name);
    wxString GetDisplayName() const;

private:
    wxString m_workingFolder;
    _AppInfo m_appInfo;
    wxString m_appName;
    wxString m_displayName;
};

extern CAppPref g_pref;
