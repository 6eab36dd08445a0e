// The process entry and the application object.
#include <wx/wx.h>
#include "app/AppInfo.h"
#include "app/AppStartup.h"
#include "app/CAppPref.h"
#include "app/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "ui/CMainFrame.h"

class CMainApp : public wxApp {
public:
    CMainApp();
    bool OnInit() override;
};

wxDECLARE_APP(CMainApp);
// The application factory with the toolkit's build-options check; main() is our own.
wxIMPLEMENT_APP_NO_MAIN(CMainApp);

CMainApp::CMainApp()
{
    // The application name names the bundle, so take it from the executable itself rather than
    // from argv[0], which a link or the caller may have chosen.
    BundleLocation location;
    if (LocateBundle(RunningExecutablePath(), location))
        SetAppName(location.appName);
}

bool CMainApp::OnInit()
{
    g_pref.SetAppName(GetAppName());
    g_pref.SetDisplayName(GetDisplayName());
    InitAppInfo();
    InitInterfaceLanguage();
    g_skinMgr.SetSkinLibPath(g_pref.GetAppBuddleDir() + "/skin");
    wxInitAllImageHandlers();
    // The media library needs no registration since FFmpeg 4; the DVD title reader opens its
    // titles through its own I/O context.

    auto* frame = new CMainFrame(g_pref.GetDisplayName());
    frame->Show();
    return true;
}

int main(int argc, char** argv)
{
    // Before anything builds a bundle path: they all start from the working directory.
    EnterBundleFolder();
    return wxEntry(argc, argv);
}
