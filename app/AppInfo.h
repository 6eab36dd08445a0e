#pragma once
#include <wx/string.h>

namespace fw {
class PlistReader;
} // namespace fw

// The product information record: texts that describe the product to the user, and the
// interface language the product ships with. All empty at construction; copying copies every
// field.
struct _AppInfo {
    wxString feedback;          // feedback address
    wxString copyright;
    wxString company_name;
    wxString company_url;       // company web address
    wxString product_version;
    wxString user_language;     // interface language name ("Japanese", "English", ...) or empty
};

// The record filled at start-up; a copy lives in g_pref (CAppPref::GetAppInfo).
extern _AppInfo appinfo;

// Fills `appinfo` from the bundle's Info.plist (Contents/Resources/Info.plist) when that has a
// selected product entry, else the product texts from section "Quellspan" of config.ini; then
// copies it into g_pref. Needs the application name in g_pref. Called once at start-up.
void InitAppInfo();

// Fills `info` from the bundle's Info.plist: the interface language from "UserLanguage" and
// the product texts from the entries of "ProductInfo" whose "CurrentUsedPackage" is "selected".
// True when at least one entry was selected; false also when there is no readable Info.plist.
// Fields without a value keep what they held.
bool GetProductInfo(_AppInfo& info);
bool GetProductInfo(_AppInfo& info, const fw::PlistReader& plist);

// The interface language for an Info.plist language code: "zh" Chinese, "ja"/"jp" Japanese,
// "fr" French, "de" Germany; any other code English. Only the first two characters count.
wxString MapUserLanguage(const wxString& code);

// The bundle's Info.plist (read afresh); false when it is missing or unreadable.
bool LoadBundlePlist(fw::PlistReader& plist);
