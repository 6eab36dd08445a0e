#pragma once
#include "app/AppInfo.h"
#include <wx/string.h>
#include <functional>

// The settings store over <bundle>/Contents/Resources/config.ini and the map of the bundle.
// Every read or write opens the file, touches one key and closes it again: no cache, so every
// reader sees what the last writer stored. Main thread only.
//
// Values are stored exactly as given: no environment-variable expansion on read, and '$', '\',
// quotes, tabs, line breaks and leading or trailing blanks read back unchanged.
//
// The store never reports through the toolkit's log: a file it cannot parse reads as far as it
// can, and a failed save is told by the write's result and by the save-failure notice below, so
// that the windows can say it once in the user's language.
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
    // could not be written (the value is then lost, nothing is logged, and the save-failure
    // notice below is raised).
    bool PutString(const wxString& key, const wxString& value, const wxString& section);
    bool PutInt(const wxString& key, int value, const wxString& section);
    bool PutDWord(const wxString& key, unsigned long value, const wxString& section);
    bool PutDouble(const wxString& key, double value, const wxString& section);

    // Settings that cannot be kept: the first failed save of the run raises a notice and calls
    // the handler (if one is set) on the calling thread. TakeSaveFailureNotice answers true
    // exactly once per run after a save failed, so whoever tells the user does it once.
    void SetSaveFailureHandler(std::function<void()> handler);
    bool TakeSaveFailureNotice();
    bool HasSaveFailed() const { return m_saveFailed; }

    // Settings reset at start-up because config.ini was damaged: `setAside` names where the
    // damaged file was kept (empty when it could not be kept). TakeSettingsResetNotice answers
    // true once, with that name, after the reset was noted.
    void NoteSettingsReset(const wxString& setAside);
    bool TakeSettingsResetNotice(wxString& setAside);

    // The path of config.ini (the resource folder followed by "/config.ini").
    wxString GetSettingsPath() { return SettingsPath(); }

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
    bool Saved(bool saved);

    wxString m_workingFolder;
    _AppInfo m_appInfo;
    wxString m_appName;
    wxString m_displayName;
    // Main thread only, like every other field.
    bool m_saveFailed = false;
    bool m_saveFailureTold = false;
    std::function<void()> m_saveFailureHandler;
    bool m_resetNoticeDue = false;
    wxString m_resetSetAside;
};

extern CAppPref g_pref;
