// What the side bar's advanced page costs with many rows selected in the conversion list:
//  - populating the option grid for the selected rows' profile copies, on its own and as part
//    of the whole selection handling (side bar and grid);
//  - one keystroke in the grid's text editor: the value written into every selected copy, the
//    trim notice handled by the conversion list, and the repaint that follows.
// Goals: populating under 200 ms and a keystroke under 50 ms with 1,000 rows selected.
#include "bench/support/BenchBundle.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxDRMItemData.h"
#include "convert/profile/CProfileFromFile.h"
#include "convert/probe/MediaItemData.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kMp4Parameters =
    "t=0\nss=0\ntitle=0,,\nauthor=0,,\ncopyright=0,,\ncomment=0,,\nalbum=0,,\ngenre=0,,\n"
    "composer=0,,\nyear=0,,\ncopyts=0,,False\n"
    "vcodec=0,,mpeg4{mpeg4,libx264}\n"
    "s=0,,Auto{Auto,320x240,480x272,640x480,720x480,720x576,1280x720}\n"
    "b=0,,1500{Auto,384,512,768,1024,1500,2000,3000,5000}\n"
    "r=0,,Auto{Auto,15,23.976,24,25,29.97,30}\naspect=0,,Auto{Auto,4:3,16:9}\n"
    "acodec=readonly,,aac{aac}\nab=0,,128{Auto,64,96,128,160,192,256}\n"
    "ar=0,,44100{44100,48000,32000,22050}\nac=0,,2 (Stereo){1 (Mono),2 (Stereo)}\n";
// Differs from the first set in the choices for vcodec, s, b, acodec, ab and ar, and has no
// composer, year or copyts, so a mixed selection holds options that don't agree. Both sets define
// ss and title, the two options Measure types into.
const char* const kAviParameters =
    "t=0\nss=0\ntitle=0,,\nauthor=0,,\ncopyright=0,,\ncomment=0,,\nalbum=0,,\ngenre=0,,\n"
    "vcodec=0,,mpeg4{mpeg4,msmpeg4,msmpeg4v2,mjpeg}\n"
    "s=0,,Auto{Auto,320x240,640x480,720x480,720x576}\n"
    "b=0,,1500{Auto,512,768,1024,1500,2000,3000}\n"
    "r=0,,Auto{Auto,15,23.976,24,25,29.97,30}\naspect=0,,Auto{Auto,4:3,16:9}\n"
    "acodec=0,,libmp3lame{libmp3lame,mp2,ac3,pcm_s16le}\nab=0,,128{Auto,64,96,128,160,192,256,320}\n"
    "ar=0,,44100{44100,48000,32000}\nac=0,,2 (Stereo){1 (Mono),2 (Stereo)}\n";

// Lists `count` rows of one minute, each with a copy of one of the profiles in turn.
void FillRows(CMediaListWnd* list, const std::vector<const CProfile*>& profiles, size_t count)
{
    CMediaListCtrl* control = list->GetListCtrl();
    const wxTreeItemId root = control->GetRootItem();
    // Holds back repainting while the rows go in; it must be paired with the Thaw below.
    control->Freeze();
    for (size_t index = 0; index < count; ++index) {
        const wxString name = wxString::Format("clip%05zu", index);
        const wxTreeItemId row = control->AppendItem(root, name);
        // The item data is filled by hand, so no media file has to exist or be probed. The minute
        // appears three times, as minutes, as 60 seconds and as the column text, and the three
        // have to agree.
        auto* data = new MediaItemData;
        data->m_strSrcPath = "/media/" + name + ".mp4";
        data->m_fileInfo.minutes = 1;
        data->m_nDuration = 60;
        // Profiles are dealt out by remainder: with two, rows 0, 2, 4 get the first and rows 1, 3,
        // 5 the second. `profiles` must not be empty. Each row has its own clone, so a keystroke
        // with 1,000 rows selected has 1,000 copies to write.
        CProfile* copy = profiles[index % profiles.size()]->Clone();
        copy->SetOutputBaseName(name);
        data->SetProfile(copy);
        control->SetItemData(row, data);
        control->SetItemText(row, 1, " 00:01:00");
        control->SetItemText(row, 3, copy->GetProfileShortName());
        list->RefreshItemStatus(row);
    }
    control->Thaw();
}

// Takes a copy, as sorting would otherwise disturb the caller's figures. For an even count it
// picks the upper of the two middle values: with ten samples, the sixth smallest. Needs at least
// one value.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Needs at least one sample, for the mean's division as well as for the maximum; main sees to that
// by running at least one round.
void Report(const char* what, const std::vector<double>& ms)
{
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size();
    std::printf("  %-44s mean %7.2f ms, median %7.2f ms, max %7.2f ms\n", what, mean, Median(ms),
                *std::max_element(ms.begin(), ms.end()));
}

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles the window events first, then those queued for later, including ones the first step has
// just posted. It is called outside the timed stretches, so that leftover work from one sample
// isn't charged to the next.
void Yield()
{
    wxYield();
    wxTheApp->ProcessPendingEvents();
}

// Walks the grid's rows in order from the root and compares option names, skipping rows without a
// record. Returns an invalid id when the option isn't listed.
wxTreeItemId GridRow(CDRMListCtrl* grid, const wxString& option)
{
    for (wxTreeItemId row = grid->GetNext(grid->GetRootItem()); row.IsOk(); row = grid->GetNext(row)) {
        const wxDRMItemData* record = grid->GetRecord(row);
        if (record && record->GetOptionName() == option)
            return row;
    }
    return wxTreeItemId();
}

struct Figures {
    std::vector<double> populate, selection, keystrokeTrim, keystrokeText;
};

// One round of measurements with all rows of the list selected.
Figures Measure(CMainFrame* frame, int rounds)
{
    CMediaListWnd* list = frame->GetMediaListWnd();
    CPropfileSet* bar = frame->GetPropfileSet();
    CDRMListCtrl* grid = bar->GetOptionPanel()->GetListCtrl();
    // Everything below works on this selection. The profile count printed afterwards lets the
    // reader check that it matches the number of rows asked for.
    list->GetListCtrl()->SelectAll();
    ProfileList selected;
    list->GetProfileList(selected);
    std::printf("  (%zu profiles in hand)\n", selected.size());

    Figures figures;
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        // Only the call itself is timed; painting waits for the Yield at the end of the round.
        grid->RefreshProfileList(&selected);
        figures.populate.push_back(Since(start));
        start = Clock::now();
        // The selection doesn't change between rounds. The handler is called directly with the
        // first row, so the list must have at least one.
        list->MediaListItemChangedHandler(list->GetRows().front());
        figures.selection.push_back(Since(start));
        Yield();
    }

    // Typing into the start time (every keystroke also re-marks the selected rows' trims) and
    // into the title.
    for (const char* option : {"ss", "title"}) {
        // The row has to be selected before the editor is fetched, as the text below is meant for
        // that option's value.
        grid->SelectItem(GridRow(grid, option));
        wxTextCtrl* editor = grid->GetTextEditor();
        const wxString text = option == std::string("ss") ? "00:00:01.5" : "Summer holiday at the sea";
        for (int round = 0; round < rounds; ++round) {
            // Types the text as growing prefixes: "0", "00", "00:" and so on. The start time has
            // 10 characters and the title 25, so ten rounds give 100 and 250 samples.
            for (size_t length = 1; length <= text.length(); ++length) {
                const auto start = Clock::now();
                // SetValue sends a text event, which ChangeValue would not; without it the grid
                // would not hear of the change.
                editor->SetValue(text.Left(length));   // the editor's text event, as a keystroke
                wxTheApp->ProcessPendingEvents();       // the conversion list's trim handling
                // Update() paints the invalidated areas at once instead of leaving them to a later
                // paint event, which brings the repaint inside the measured time.
                frame->Update();                        // the repaint that follows
                (option == std::string("ss") ? figures.keystrokeTrim : figures.keystrokeText)
                    .push_back(Since(start));
            }
            Yield();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    size_t rows = 1000;
    int rounds = 10;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--rows" && index + 1 < argc)
            rows = std::strtoul(argv[++index], nullptr, 10);
        else if (argument == "--rounds" && index + 1 < argc)
            rounds = std::atoi(argv[++index]);
    }
    // Zero rows would leave Measure without a first row, and zero rounds would leave Median and
    // Report without samples. Text that isn't a number parses as 0 and so ends up as 1 too.
    rows = std::max<size_t>(rows, 1);
    rounds = std::max(rounds, 1);

    if (!fwbench::StartToolkit(argv[0]))
        return 1;
    char pattern[] = "/tmp/fw-bench-optionpanel-XXXXXX";
    const wxString root = mkdtemp(pattern);
    const wxString resources = fwbench::OpenBundle(root, kMp4Parameters);
    // The second profile file goes beside the bundle's own before the main window is created.
    fwbench::WriteText(resources + "/profile/bench2.pf",
                       wxString("[Main]\nName=Bench AVI\nSName=AVI\nFormat=avi\nExtName=avi\n[Parameter]\n") +
                           kAviParameters);

    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    Yield();
    CMediaListWnd* list = frame->GetMediaListWnd();
    CPropfileSet* bar = frame->GetPropfileSet();
    // The button's handler is called directly with a hand-made event, so the advanced page is open
    // before anything is measured.
    wxCommandEvent advanced(wxEVT_BUTTON, 1065);
    bar->OnAdvance(advanced);
    Yield();

    // The rows hold clones, so these two serve only as templates for FillRows.
    CProfileFromFile mp4(resources + "/profile/bench.pf");
    CProfileFromFile avi(resources + "/profile/bench2.pf");

    std::printf("Option grid on the side bar's advanced page, %zu rows selected, %d rounds\n", rows, rounds);
    FillRows(list, {&mp4}, rows);
    const Figures same = Measure(frame, rounds);
    std::printf(" copies of one profile:\n");
    Report("populate the grid", same.populate);
    Report("selection handling (side bar and grid)", same.selection);
    Report("keystroke in start time (with trim marks)", same.keystrokeTrim);
    Report("keystroke in title", same.keystrokeText);

    wxCommandEvent clear(wxEVT_BUTTON);
    // The first set of rows has to go before the mixed one is added, because Measure selects
    // everything in the list.
    list->OnBnClickedClear(clear);
    Yield();
    FillRows(list, {&mp4, &avi}, rows);
    const Figures mixed = Measure(frame, rounds);
    std::printf(" copies of two profiles, alternating:\n");
    Report("populate the grid", mixed.populate);
    Report("selection handling (side bar and grid)", mixed.selection);
    Report("keystroke in start time (with trim marks)", mixed.keystrokeTrim);
    Report("keystroke in title", mixed.keystrokeText);

    // The populate goal is judged on the whole selection handling, not on the grid alone, and on
    // the worse of the two cases. Medians of 120 and 210 ms miss it.
    const double populate = std::max(Median(same.selection), Median(mixed.selection));
    // The keystroke goal takes the slowest single sample of all four series, so one keystroke of
    // 51 ms misses it however quick the others are.
    const double keystroke = std::max({*std::max_element(same.keystrokeTrim.begin(), same.keystrokeTrim.end()),
                                       *std::max_element(mixed.keystrokeTrim.begin(), mixed.keystrokeTrim.end()),
                                       *std::max_element(same.keystrokeText.begin(), same.keystrokeText.end()),
                                       *std::max_element(mixed.keystrokeText.begin(), mixed.keystrokeText.end())});
    std::printf("  goal: populating under 200 ms (median of the selection handling) -> %s\n",
                populate < 200.0 ? "met" : "NOT MET");
    std::printf("  goal: every keystroke under 50 ms (slowest) -> %s\n", keystroke < 50.0 ? "met" : "NOT MET");

    list->OnBnClickedClear(clear);
    frame->Destroy();
    Yield();
    // The destroyed frame is deleted during idle handling, which has to happen before the toolkit
    // is stopped.
    wxTheApp->ProcessIdle();
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
    fwbench::StopToolkit();
    return 0;
}
