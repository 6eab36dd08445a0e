// How much main-thread time one poll tick of the conversion list costs with many rows of which
// two are converting: the scheduler's walk, the status texts that changed, the overall gauge,
// and the repaint that follows. The two "engines" are small shell loops that print the engine's
// time lines, so the percentages move on every tick.
#include "bench/support/BenchBundle.h"
#include "convert/profile/CProfileFromFile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "convert/jobs/ConversionScheduler.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Lists `count` rows of one minute each, every third finished, the rest idle.
void FillRows(CMediaListWnd* list, const CProfile& profile, size_t count)
{
    CMediaListCtrl* control = list->GetListCtrl();
    const wxTreeItemId root = control->GetRootItem();
    control->Freeze();
    for (size_t index = 0; index < count; ++index) {
        const wxString name = wxString::Format("clip%05zu", index);
        const wxTreeItemId row = control->AppendItem(root, name);
        auto* data = new MediaItemData;
        data->m_strSrcPath = "/media/" + name + ".mp4";
        data->m_fileInfo.minutes = 1;
        data->m_nDuration = 60;
        data->m_nState = index % 3 == 0 ? MEDIA_FINISHED : MEDIA_IDLE;
        CProfile* copy = profile.Clone();
        copy->SetOutputBaseName(name);
        data->SetProfile(copy);
        control->SetItemData(row, data);
        control->SetItemText(row, 1, " 00:01:00");
        control->SetItemText(row, 2, " mp4");
        control->SetItemText(row, 3, copy->GetProfileShortName());
        list->RefreshItemStatus(row);
    }
    control->Thaw();
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

void Report(const char* what, const std::vector<double>& ms)
{
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    std::printf("  %-28s mean %6.3f ms, median %6.3f ms, 95%% %6.3f ms, max %6.3f ms\n", what,
                mean, Percentile(ms, 0.5), Percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv)
{
    size_t rows = 10000;
    int ticks = 40;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--rows" && index + 1 < argc)
            rows = std::strtoul(argv[++index], nullptr, 10);
        else if (argument == "--ticks" && index + 1 < argc)
            ticks = std::atoi(argv[++index]);
    }
    rows = std::max<size_t>(rows, 2);
    ticks = std::max(ticks, 1);

    if (!fwbench::StartToolkit(argv[0]))
        return 1;

    char pattern[] = "/tmp/fw-bench-scheduling-XXXXXX";
    const wxString root = mkdtemp(pattern);
    const wxString resources = fwbench::OpenBundle(root, "t=0\nss=0\nb=0,Auto,768{Auto,768}\n");

    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    wxYield();
    CMediaListWnd* list = frame->GetMediaListWnd();
    CProfileFromFile profile(resources + "/profile/bench.pf");
    FillRows(list, profile, rows);

    // Two rows converting, fed by loops that print a time line every 100 ms.
    std::vector<std::unique_ptr<ZunRedir>> engines;
    const std::vector<wxTreeItemId> all = list->GetRows();
    for (size_t pick : {size_t(1), all.size() / 2}) {
        engines.push_back(std::make_unique<ZunRedir>());
        wxArrayString command;
        command.Add("/bin/sh");
        command.Add("-c");
        command.Add("i=0; while [ $i -lt 600 ]; do echo \"|Time>>> $i.5\"; i=$((i+1)); sleep 0.1; done");
        engines.back()->StartChildProcess(command, "x86_64");
        MediaItemData* data = list->GetMediaItemData(all[pick]);
        data->m_pRedir = engines.back().get();
        data->m_nState = MEDIA_CONVERTING;
    }
    wxYield();

    std::vector<double> tickMs, paintMs, totalMs;
    wxTimer timer;
    wxTimerEvent tick(timer);
    for (int index = 0; index < ticks; ++index) {
        const auto start = Clock::now();
        list->OnTimer(tick);
        const auto ticked = Clock::now();
        frame->Update();   // the repaint the tick asked for
        const auto painted = Clock::now();
        tickMs.push_back(std::chrono::duration<double, std::milli>(ticked - start).count());
        paintMs.push_back(std::chrono::duration<double, std::milli>(painted - ticked).count());
        totalMs.push_back(std::chrono::duration<double, std::milli>(painted - start).count());
        wxStopWatch wait;
        while (wait.Time() < 250) {
            wxYield();
            wxMilliSleep(10);
        }
    }

    // The parts of a tick on their own: collecting the rows' records, the scheduler's walk.
    std::vector<double> collectMs, walkMs;
    for (int index = 0; index < ticks; ++index) {
        const auto start = Clock::now();
        const std::vector<MediaItemData*> records = list->GetRowRecords();
        const auto collected = Clock::now();
        list->GetScheduler().Tick(records);
        const auto walked = Clock::now();
        collectMs.push_back(std::chrono::duration<double, std::milli>(collected - start).count());
        walkMs.push_back(std::chrono::duration<double, std::milli>(walked - collected).count());
    }

    // Not part of a tick, but main-thread time at idle: one pass of the enable rules of the
    // buttons and menu items (the toolkit runs it whenever the event queue empties).
    std::vector<double> updateUiMs;
    for (int index = 0; index < ticks; ++index) {
        const auto start = Clock::now();
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        updateUiMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    std::printf("One poll tick of the conversion list: %zu rows, 2 converting, %d ticks\n", rows, ticks);
    Report("tick (walk, texts, gauge)", tickMs);
    Report("  of it: collecting rows", collectMs);
    Report("  of it: scheduler walk", walkMs);
    Report("repaint after the tick", paintMs);
    Report("tick and repaint", totalMs);
    Report("enable rules at idle", updateUiMs);
    const double mean = std::accumulate(totalMs.begin(), totalMs.end(), 0.0) / totalMs.size();
    std::printf("  goal: under 5 ms of main-thread time per tick -> %s\n", mean < 5.0 ? "met" : "NOT MET");

    for (auto& engine : engines)
        engine->TerminateChildProcess();
    for (const wxTreeItemId& row : all) {
        if (MediaItemData* data = list->GetMediaItemData(row))
            data->m_pRedir = nullptr;
    }
    frame->Destroy();
    wxYield();
    wxTheApp->ProcessIdle();
    engines.clear();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    fwbench::StopToolkit();
    return 0;
}
