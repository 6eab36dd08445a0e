#include "app/AppInfo.h"
#include "app/CAppPref.h"
#include "app/PlistReader.h"
#include <cstdio>

_AppInfo appinfo;

namespace {

// Product texts are taken only when they are plain ASCII strings; anything else leaves the
// field as it was.
bool AsciiString(const fw::PlistReader::Node* node, wxString& out)
{
    if (!node || !node->IsString() || !node->text.IsAscii())
        return false;
    out = node->text;
    return true;
}

// Copies one key of a selected product entry into `field`; a missing or unusable value keeps
// the field and, for some keys, prints the diagnostic line `lostMessage`.
void TakeProductText(const fw::PlistReader::Node& entry, const char* key, wxString& field, const char* lostMessage)
{
    if (!AsciiString(entry.Find(key), field) && lostMessage)
        std::fputs(lostMessage, stdout);
}

} // namespace

wxString MapUserLanguage(const wxString& code)
{
    const wxString prefix = code.Left(2);
    if (prefix == "zh")
        return "Chinese";
    if (prefix == "jp" || prefix == "ja")
        return "Japanese";
    if (prefix == "fr")
        return "French";
    if (prefix == "de")
        return "Germany";
    return "English";
}

bool LoadBundlePlist(fw::PlistReader& plist)
{
    return plist.LoadFile(g_pref.GetAppBuddleDir() + "/Info.plist");
}

bool GetProductInfo(_AppInfo& info)
{
    fw::PlistReader plist;
    if (!LoadBundlePlist(plist))
        return false;
    return GetProductInfo(info, plist);
}

bool GetProductInfo(_AppInfo& info, const fw::PlistReader& plist)
{
    wxString code;
    if (AsciiString(plist.GetValueForKey("UserLanguage"), code))
        info.user_language = MapUserLanguage(code);

    const fw::PlistReader::Node* products = plist.GetValueForKey("ProductInfo");
    if (!products || !products->IsArray())
        return false;

    // Every selected entry writes the keys it carries, so with several the last one wins.
    bool selected = false;
    for (const fw::PlistReader::Node& entry : products->items) {
        wxString package;
        if (!entry.IsDict() || !AsciiString(entry.Find("CurrentUsedPackage"), package) || package != "selected")
            continue;
        selected = true;
        TakeProductText(entry, "CompanyUrl", info.company_url, nullptr);
        TakeProductText(entry, "Copyright", info.copyright, nullptr);
        TakeProductText(entry, "FeedBack", info.feedback, "\ntheInfo.feedback lose");
        TakeProductText(entry, "LongCompanyName", info.company_name, "\ntheInfo.company_name lose");
        TakeProductText(entry, "ProductVersion", info.product_version, "\ntheInfo.product_version  lose");
    }
    return selected;
}

void InitAppInfo()
{
    if (!GetProductInfo(appinfo)) {
        const wxString section = "Quellspan";
        appinfo.company_name = g_pref.GetString("CompanyLongName", section, wxEmptyString);
        appinfo.company_url = g_pref.GetString("CompanyUrl", section, wxEmptyString);
        appinfo.feedback = g_pref.GetString("FeedBack", section, wxEmptyString);
        appinfo.copyright = g_pref.GetString("CopyRight", section, wxEmptyString);
        appinfo.product_version = g_pref.GetString("ProductVersion", section, wxEmptyString);
    }
    g_pref.SetAppInfo(appinfo);
}
