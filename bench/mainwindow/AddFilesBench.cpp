// How long the conversion list takes to probe and list many files, and how much memory the
// whole application holds afterwards. Builds a temporary bundle with one profile, makes one short
// clip with the ffmpeg tool and links it under N names, opens the real main window and adds the
// files twice: as one drop (through the list's drop target) and as one open-dialog selection.
#include "bench/support/BenchBundle.h"
#include "ui/CDndFile.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include <tuple>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Scans the kernel's status text line by line until the VmRSS entry parses. Returns -1 when the
// file can't be opened or has no such entry, so a caller must not take the result for a size
// unconditionally.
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
        // A hard link makes each name a regular file of its own to the application. Where linking
        // fails, for instance on a file system without hard links, a real copy takes its place.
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

struct AddTimes {
    long firstResponseMs = 0;   // until the window handles its next event after the add began
    long longestStallMs = 0;    // the longest the main thread was busy in one go meanwhile
    long totalMs = 0;           // until every row is listed
};

// Runs one add and watches the main thread while the files are probed.
template <typename Add>
AddTimes MeasureAdd(CMediaListWnd* list, Add add)
{
    // The watch starts before add(), so time spent inside add() counts towards both
    // firstResponseMs and totalMs.
    AddTimes times;
    wxStopWatch watch;
    bool responded = false;
    add();
    // Queued behind whatever add() has already posted, so it runs only once the main thread gets
    // back to its events. It writes to locals by reference, which is why the loop below also waits
    // for `responded`, even if the adding ends first.
    wxTheApp->CallAfter([&] {
        responded = true;
        times.firstResponseMs = watch.Time();
    });
    // Read after add() has returned: the stall figure covers the passes of the loop, not add()
    // itself.
    long last = watch.Time();
    while (list->IsAdding() || !responded) {
        wxYield();
        wxTheApp->ProcessPendingEvents();
        const long now = watch.Time();
        // The gap between two passes is the time one round of event handling took, plus the short
        // sleep. Passes ending at 40, 43 and 95 ms give gaps of 3 and 52 ms, so the longest stall
        // is 52.
        times.longestStallMs = std::max(times.longestStallMs, now - last);
        last = now;
        wxMilliSleep(1);
    }
    times.totalMs = watch.Time();
    return times;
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

    if (!fwbench::StartToolkit(argv[0]))
        return 1;

    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/fw-bench-mainwindow-XXXXXX";
    const wxString root = mkdtemp(pattern);
    fwbench::OpenBundle(root, "b=0,Auto,768{Auto,768}\n");
    const wxArrayString paths = MakeFiles(root + "/media", count);

    const long before = ResidentKilobytes();
    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    wxYield();
    CMediaListWnd* list = frame->GetMediaListWnd();
    const long withWindow = ResidentKilobytes();

    CDndFile drop(list);
    const AddTimes dropTimes = MeasureAdd(list, [&] { drop.OnDropFiles(0, 0, paths); });
    // Read before the list is cleared, as the report is printed only after both adds.
    const size_t dropRows = list->GetItemCount();
    const long afterDrop = ResidentKilobytes();
    ClearList(list);

    const AddTimes dialogTimes = MeasureAdd(list, [&] { list->AddFileList(paths); });
    const size_t dialogRows = list->GetItemCount();
    const long afterDialog = ResidentKilobytes();

    std::printf("Adding %zu files of 3 s (320x240 mpeg4 + aac) to the conversion list\n", count);
    for (const auto& [how, times, rows] : {std::tuple{"by drop:       ", dropTimes, dropRows},
                                           std::tuple{"by open dialog:", dialogTimes, dialogRows}}) {
        std::printf("  %s %6ld ms until all %zu rows are listed; the window answers after %ld ms,\n"
                    "                  and is never busy for longer than %ld ms at a time\n",
                    how, times.totalMs, rows, times.firstResponseMs, times.longestStallMs);
    }
    const bool fast = dropTimes.totalMs < 5000 && dialogTimes.totalMs < 5000;
    const bool responsive = std::max(dropTimes.firstResponseMs, dialogTimes.firstResponseMs) < 100 &&
                            std::max(dropTimes.longestStallMs, dialogTimes.longestStallMs) < 200;
    std::printf("  goal: all rows under 5000 ms -> %s; window answers within 100 ms and never stalls\n"
                "        for 200 ms -> %s\n", fast ? "met" : "NOT MET", responsive ? "met" : "NOT MET");
    std::printf("Resident memory of the whole application\n");
    std::printf("  toolkit up: %ld MB, window open: %ld MB, after drop: %ld MB, after dialog add: %ld MB\n",
                before / 1024, withWindow / 1024, afterDrop / 1024, afterDialog / 1024);
    // Judged on the reading after the second add, when the process has been through both adds and
    // a clear. The limit is 204800 kB.
    std::printf("  goal: under 200 MB -> %s\n", afterDialog < 200 * 1024 ? "met" : "NOT MET");

    // Destroy() only schedules a top-level window for deletion; the idle pass below carries it out
    // while the toolkit is still up.
    frame->Destroy();
    wxYield();
    wxTheApp->ProcessIdle();
    if (!keep)
        wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    else
        std::printf("files kept in %s\n", root.utf8_str().data());
    fwbench::StopToolkit();
    return 0;
}
