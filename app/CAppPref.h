#pragma once
#include "app/AppInfo.h"
#include <wx/string.h>

// The settings store over <bundle>/Contents/Resources/config.ini and the map of the bundle.
// Every read or write opens the file, touches one key and closes it again: no cache, so every
// reader sees what the last writer stored. Main thread only.
//
// Values are stored exactly as given: no environment-variable expansion on read, and '$', '\',
// quotes, tabs, line breaks and leading or trailing blanks read back unchanged.
class CAppPref {
public:
    CAppPref();
    virtual ~CAppPref();

    // Bundle paths, built from the working directory (read afresh on every call) and the
    // application name. With the working directory elsewhere than the bundle's parent folder
    // they name folders that do not exist.
    wxString GetAppBuddleDir();   // <cwd>/<App>.app/Contents/Resources
    wxString GetAppRunDir();      // <cwd>/<App>.app/Contents/MacOS
    wxString GetAppHelpDir();     // resource folder + "/help"
    wxString GetAppSkinDir();     // resource folder + "/skin"
    wxString GetAppProfileDir();  // resource folder + "/profile"
    wxString GetAppLangDir();     // resource folder + "/lang"
    wxString GetAppDir() const;   // the working folder stored by the last path call

    // Reads take (key, section, default). A missing file, section or key, and a key stored
    // with an empty value, read as the default. GetInt also yields the default for a value
    // that is no decimal number.
    wxString GetString(const wxString& key, const wxString& section, const wxString& def = wxEmptyString);
    int GetInt(const wxString& key, const wxString& section, int def = 0);
    unsigned long GetDWord(const wxString& key, const wxString& section, unsigned long def = 0);
    double GetDouble(const wxString& key, const wxString& section, double def = 0.0);

    // Writes take (key, value, section) and create the file, section and key as needed.
    // True only when the value was saved to config.ini; false when the file or its folder
    // could not be written (the value is then lost and the toolkit logs the failure).
    bool PutString(const wxString& key, const wxString& value, const wxString& section);
    bool PutInt(const wxString& key, int value, const wxString& section);
    bool PutDWord(const wxString& key, unsigned long value, const wxString& section);
    bool PutDouble(const wxString& key, double value, const wxString& section);

    // The product information record, copied in once at start-up.
    void SetAppInfo(const _AppInfo& info);
    const _AppInfo& GetAppInfo() const;

    // Set once at start-up: the application name (the executable's base name, which is also
    // the bundle's name without ".app") and the name that titles the main window.
    void SetAppName(const wxString& name);
    wxString GetAppName() const;
    void SetDisplayName(const wxString& name);
    wxString GetDisplayName() const;

private:
    wxString BundleContentsDir();
    wxString SettingsPath();

    wxString m_workingFolder;
    _AppInfo m_appInfo;
    wxString m_appName;
    wxString m_displayName;
};

extern CAppPref g_pref;
