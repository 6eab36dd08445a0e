/*
 * Starts and stops the toolkit for benchmarks that drive events themselves, and writes the small
 * application bundle they run against. OpenBundle first puts all files in place and only then
 * points the global preferences, language and skin objects at them, so whatever those read is
 * already on disk. StopToolkit comes last, after the caller has destroyed its windows.
 */
#include "bench/support/BenchBundle.h"

#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <cstdio>

namespace fwbench {

namespace {
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
} // namespace

bool StartToolkit(char* programName)
{
    // Installed before wxEntryStart, which would otherwise create an application object of its
    // own.
    wxApp::SetInstance(new BenchApp);
    // The toolkit keeps the arguments it was started with.
    static int argc = 1;
    static char* argv[] = {programName, nullptr};
    // The static initialiser runs on the first call only; this sets the name again on a later one.
    argv[0] = programName;
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (run under xvfb-run)\n");
        return false;
    }
    // wxEntryStart does not call OnInit; wxEntry would normally do that.
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    return true;
}

void StopToolkit()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

void WriteText(const wxString& path, const wxString& text)
{
    // Mode "w" replaces an existing file, and the destructor closes it, so the text is complete on
    // return.
    wxFFile file(path, "w");
    file.Write(text, wxConvUTF8);
}

wxString OpenBundle(const wxString& root, const wxString& profileParameters)
{
    const wxString resources = root + "/Framewell.app/Contents/Resources";
    // The flag creates missing parent folders too, and a folder that already exists is no error.
    wxFileName::Mkdir(resources + "/skin/default", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(resources + "/profile", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(resources + "/lang", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + "/out", 0755, wxPATH_MKDIR_FULL);
    const wxString builtLang = wxString(FW_BUNDLE_RESOURCES) + "/lang";
    wxArrayString languages;
    // Without built language files the bundle's lang folder simply stays empty.
    if (wxDir::Exists(builtLang))
        wxDir::GetAllFiles(builtLang, &languages, "*.lang", wxDIR_FILES);
    for (const wxString& file : languages)
        wxCopyFile(file, resources + "/lang/" + wxFileName(file).GetFullName());
    WriteText(resources + "/skin/default/skin_imac.ini", "[Main]\nName=Bench\n");
    WriteText(resources + "/profile/bench.pf",
              "[Main]\nName=Bench\nSName=MP4\nFormat=mp4\nExtName=mp4\n[Parameter]\n" + profileParameters);
    WriteText(resources + "/config.ini", "[Preferences]\nOutputDir=" + root + "/out\nlanguage=English\n");

    wxSetWorkingDirectory(root);
    g_pref.SetAppName("Framewell");
    g_pref.SetDisplayName("Framewell");
    g_language.Init(resources, "English");
    g_skinMgr.SetSkinLibPath(resources + "/skin");
    return resources;
}

} // namespace fwbench
