// The process entry and the application object.
#include <wx/wx.h>
#include "app/AppInfo.h"
#include "app/AppStartup.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "ui/CMainFrame.h"
#include "ui/StartupDiagnostics.h"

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
    fw::BundleLocation location;
    if (fw::LocateBundle(fw::RunningExecutablePath(), location))
        SetAppName(location.appName);
}

bool CMainApp::OnInit()
{
    // Before anything is probed, played or started: only warnings and errors unless asked for.
    fw::ChooseDiagnostics();
    g_pref.SetAppName(GetAppName());
    g_pref.SetDisplayName(GetDisplayName());
    // Before the first read: a damaged settings file would otherwise be read as defaults and
    // then overwritten by the first save.
    fw::RepairSettings();
    InitAppInfo();
    fw::InitInterfaceLanguage();
    g_skinMgr.SetSkinLibPath(g_pref.GetAppBuddleDir() + "/skin");
    wxInitAllImageHandlers();
    // The media library needs no registration since FFmpeg 4; the DVD title reader opens its
    // titles through its own I/O context.

    auto* frame = new CMainFrame(g_pref.GetDisplayName());
    frame->Show();
    return true;
}

// A toolkit assertion is a programming error we want to hear about, but a user must never be
// stopped by the toolkit's modal assertion dialog: report it on standard error and go on.
static void ReportAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                            const wxString& msg)
{
    fprintf(stderr, "%s:%d: assertion \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
            cond.utf8_str().data(), func.utf8_str().data(), msg.utf8_str().data());
}

int main(int argc, char** argv)
{
    wxSetAssertHandler(ReportAssertion);
    // Before anything builds a bundle path: they all start from the working directory.
    fw::EnterBundleFolder();
    return wxEntry(argc, argv);
}
