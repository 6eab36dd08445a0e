/*
 * Locates the application bundle from the running executable's own path, then prepares settings,
 * window title and interface language from what lies inside it. The steps share state through the
 * working directory and g_pref: bundle paths join the two, so the folder must be entered and the
 * application name stored before settings, title or language are handled. RepairSettings belongs
 * before InitInterfaceLanguage, which reads and rewrites config.ini. The choices themselves sit in
 * functions that take plain arguments, while their overloads gather the live values.
 */
#include "app/AppStartup.h"
#include "app/CAppPref.h"
#include "app/AppInfo.h"
#include "app/PlistReader.h"
#include "app/SettingsRepair.h"
#include "app/ZunLanguage.h"
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <filesystem>
#include <system_error>

bool fw::LocateBundle(const wxString& executablePath, fw::BundleLocation& location)
{
    const wxFileName executable(executablePath);
    const wxArrayString dirs = executable.GetDirs();
    const size_t count = dirs.size();
    // The count test comes first because the indexes after it would wrap below three folders. A
    // folder called just ".app" is refused by the length test.
    if (!executable.IsAbsolute() || count < 3 || dirs[count - 1] != "MacOS" || dirs[count - 2] != "Contents"
        || !dirs[count - 3].EndsWith(".app") || dirs[count - 3].length() <= 4)
        return false;
    wxFileName parent(executable);
    parent.SetFullName(wxEmptyString);
    parent.RemoveLastDir();
    parent.RemoveLastDir();
    parent.RemoveLastDir();
    // /opt/Foo.app/Contents/MacOS/Foo gives "Foo" and, with three folders removed, "/opt".
    location.appName = executable.GetName();
    location.parentFolder = parent.GetPath();
    if (location.parentFolder.empty())
        location.parentFolder = "/";
    return !location.appName.empty();
}

wxString fw::RunningExecutablePath()
{
    std::error_code error;
    // The error_code form does not throw; a failure becomes an empty path, which LocateBundle
    // rejects as not absolute.
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? wxString() : wxString::FromUTF8(path.string().c_str());
}

bool fw::EnterBundleFolder()
{
    fw::BundleLocation location;
    return fw::LocateBundle(fw::RunningExecutablePath(), location) && wxSetWorkingDirectory(location.parentFolder);
}

void fw::RepairSettings()
{
    const fw::SettingsRepair::Result result = fw::SettingsRepair(g_pref.GetAppBuddleDir()).Run();
    if (result.outcome == fw::SettingsRepair::Outcome::Reset)
        g_pref.NoteSettingsReset(result.setAside);
}

wxString fw::SystemLanguageName()
{
    return wxLocale::GetLanguageName(wxLocale::GetSystemLanguage());
}

wxString GetDisplayName()
{
    fw::PlistReader plist;
    LoadBundlePlist(plist);   // without an Info.plist the display name is the application name
    return GetDisplayName(fw::SystemLanguageName(), plist, g_pref.GetAppName());
}

wxString GetDisplayName(const wxString& systemLanguage, const fw::PlistReader& plist, const wxString& appName)
{
    if (systemLanguage.CmpNoCase("Japanese") == 0) {
        const fw::PlistReader::Node* displayName = plist.GetValueForKey("BundleDisplayName");
        if (displayName && displayName->IsString() && !displayName->text.empty())
            return displayName->text;
    }
    return appName;
}

wxString fw::ChooseWantedLanguage(const wxString& configured, const wxString& productLanguage,
                              const wxString& systemLanguage)
{
    if (!configured.empty())
        return configured;
    if (!productLanguage.empty())
        return productLanguage;
    return systemLanguage;
}

void fw::InitInterfaceLanguage()
{
    fw::InitInterfaceLanguage(fw::SystemLanguageName());
}

void fw::InitInterfaceLanguage(const wxString& systemLanguage)
{
    const wxString baseFolder = g_pref.GetAppBuddleDir();
    // The product language counts only if InitAppInfo has already filled g_pref. Once a language
    // is stored below, later starts find it configured, so product and system languages no longer
    // matter.
    const wxString wanted = fw::ChooseWantedLanguage(g_pref.GetString("language", "Preferences", wxEmptyString),
                                                 g_pref.GetAppInfo().user_language, systemLanguage);
    g_language.Init(baseFolder, wanted);
    // From the first start on, config.ini names the language actually in use.
    g_pref.PutString("language", g_language.GetLanguage(), "Preferences");
}
