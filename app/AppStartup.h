#pragma once
#include <wx/string.h>

namespace fw {

class PlistReader;

// The steps of the application's start-up that do not need the main window, kept apart from
// the application object so that they can be run and tested on their own.

// Where the running executable's bundle lies: for <dir>/<A>.app/Contents/MacOS/<A> the
// application name <A> (the executable's base name) and the folder <dir>.
struct BundleLocation {
    wxString appName;
    wxString parentFolder;
};

// Splits an executable path as above; false when the executable does not lie in
// <something>.app/Contents/MacOS.
bool LocateBundle(const wxString& executablePath, BundleLocation& location);

// The running executable's own path (/proc/self/exe), empty when it cannot be read.
wxString RunningExecutablePath();

// Every bundle path is built from the working directory, so make it the folder that holds the
// running executable's bundle. False (working directory unchanged) when the executable lies in
// no bundle or the folder cannot be entered.
bool EnterBundleFolder();

// Checks config.ini before anything reads it (SettingsRepair over the bundle's resource folder):
// creates a missing one and completes a sound one from the shipped copy, and puts a damaged one
// aside and restores the shipped copy, noting that reset in g_pref so that the main window tells
// the user. Needs the application name in g_pref.
void RepairSettings();

// The name of the system's language as the toolkit reports it ("German", "Japanese", ...).
wxString SystemLanguageName();

} // namespace fw

// The name that titles the main window: the Info.plist's "BundleDisplayName" when the system
// language is Japanese (any letter case) and that string is present and not empty, else the
// application name.
wxString GetDisplayName();
wxString GetDisplayName(const wxString& systemLanguage, const fw::PlistReader& plist, const wxString& appName);

namespace fw {

// The wanted interface language: the configured one, else the product's, else the system's.
wxString ChooseWantedLanguage(const wxString& configured, const wxString& productLanguage,
                              const wxString& systemLanguage);

// Chooses and loads the interface language from the bundle's lang folder (configured
// "Preferences"/"language", else the product information's interface language, else the
// system language; English when no file matches) and writes the language in use back to
// "Preferences"/"language". Needs the application name and the product information in g_pref.
void InitInterfaceLanguage();
void InitInterfaceLanguage(const wxString& systemLanguage);

} // namespace fw
