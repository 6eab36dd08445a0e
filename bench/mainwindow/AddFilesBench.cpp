// How long the conversion list takes to probe and list many files, and how much memory the
// whole application holds afterwards. Builds a temporary bundle with one profile, makes one short
// clip with the ffmpeg tool and links it under N names, opens the real main window and adds the
// files twice: as one drop (through the list's drop target) and as one open-dialog selection.
#include "app/CAppPref.h"
#include "app/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "ui/CDndFile.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

long ResidentKilobytes()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kilobytes = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) == 1)
            break;
    }
    std::fclose(status);
    return kilobytes;
}

void Write(const wxString& path, const wxString& text)
{
    wxFFile file(path, "w");
    file.Write(text, wxConvUTF8);
}

// A bundle in `root`: the built language files when found, a skin without pictures, one profile.
wxString MakeBundle(const wxString& root)
{
    const wxString resources = root + "/Framewell.app/Contents/Resources";
    wxFileName::Mkdir(resources + "/skin/default", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(resources + "/profile", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(resources + "/lang", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(root + "/out", 0755, wxPATH_MKDIR_FULL);
    const wxString builtLang = wxString(FW_BUNDLE_RESOURCES) + "/lang";
    wxArrayString languages;
    if (wxDir::Exists(builtLang))
        wxDir::GetAllFiles(builtLang, &languages, "*.lang", wxDIR_FILES);
    for (const wxString& file : languages)
        wxCopyFile(file, resources + "/lang/" + wxFileName(file).GetFullName());
    Write(resources + "/skin/default/skin_imac.ini", "[Main]\nName=Bench\n");
    Write(resources + "/profile/bench.pf",
          "[Main]\nName=Bench\nSName=MP4\nFormat=mp4\nExtName=mp4\n[Parameter]\nb=0,Auto,768{Auto,768}\n");
    Write(resources + "/config.ini", "[Preferences]\nOutputDir=" + root + "/out\nlanguage=English\n");
    return resources;
}

wxArrayString MakeFiles(const wxString& folder, size_t count)
{
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    const wxString clip = folder + "/source.mp4";
    const std::string make = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                             "testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440 -t 3 "
                             "-c:v mpeg4 -c:a aac '" + clip.ToStdString() + "'";
    if (std::system(make.c_str()) != 0 || !wxFileExists(clip)) {
        std::fprintf(stderr, "cannot make the clip with the ffmpeg tool\n");
        std::exit(1);
    }
    wxArrayString paths;
    for (size_t index = 0; index < count; ++index) {
        const wxString path = folder + wxString::Format("/clip%04zu.mp4", index);
        if (!wxFileExists(path) && ::link(clip.utf8_str(), path.utf8_str()) != 0)
            wxCopyFile(clip, path);
        paths.push_back(path);
    }
    return paths;
}

void ClearList(CMediaListWnd* list)
{
    wxCommandEvent clear(wxEVT_BUTTON);
    list->OnBnClickedClear(clear);
}

} // namespace

int main(int argc, char** argv)
{
    size_t count = 1000;
    bool keep = false;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--files" && index + 1 < argc)
            count = std::strtoul(argv[++index], nullptr, 10);
        else if (argument == "--keep")
            keep = true;
    }

    wxApp::SetInstance(new BenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "cannot initialise the toolkit (run under xvfb-run)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();

    char pattern[] = "/tmp/fw-bench-mainwindow-XXXXXX";
    const wxString root = mkdtemp(pattern);
    const wxString resources = MakeBundle(root);
    const wxArrayString paths = MakeFiles(root + "/media", count);
    wxSetWorkingDirectory(root);
    g_pref.SetAppName("Framewell");
    g_pref.SetDisplayName("Framewell");
    g_language.Init(resources, "English");
    g_skinMgr.SetSkinLibPath(resources + "/skin");

    const long before = ResidentKilobytes();
    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    wxYield();
    CMediaListWnd* list = frame->GetMediaListWnd();
    const long withWindow = ResidentKilobytes();

    CDndFile drop(list);
    wxStopWatch dropWatch;
    drop.OnDropFiles(0, 0, paths);
    wxYield();
    const long dropMs = dropWatch.Time();
    const size_t dropRows = list->GetItemCount();
    const long afterDrop = ResidentKilobytes();
    ClearList(list);

    wxStopWatch dialogWatch;
    list->AddFileList(paths);
    wxYield();
    const long dialogMs = dialogWatch.Time();
    const size_t dialogRows = list->GetItemCount();
    const long afterDialog = ResidentKilobytes();

    std::printf("Adding %zu files of 3 s (320x240 mpeg4 + aac) to the conversion list\n", count);
    std::printf("  by drop:        %6ld ms, %zu rows\n", dropMs, dropRows);
    std::printf("  by open dialog: %6ld ms, %zu rows\n", dialogMs, dialogRows);
    std::printf("  goal: under 5000 ms each -> %s\n",
                dropMs < 5000 && dialogMs < 5000 ? "met" : "NOT MET");
    std::printf("Resident memory of the whole application\n");
    std::printf("  toolkit up: %ld MB, window open: %ld MB, after drop: %ld MB, after dialog add: %ld MB\n",
                before / 1024, withWindow / 1024, afterDrop / 1024, afterDialog / 1024);
    std::printf("  goal: under 200 MB -> %s\n", afterDialog < 200 * 1024 ? "met" : "NOT MET");

    frame->Destroy();
    wxYield();
    wxTheApp->ProcessIdle();
    if (!keep)
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    else
        std::printf("files kept in %s\n", root.utf8_str().data());
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
