// Times the tree list with 10,000 rows of five columns, set up as the conversion list sets it up
// (hidden root, striped rows, images), in a 600 x 400 window:
//   appending all rows, the first layout, one full paint, setting one column of every row to
//   the text it holds, setting it to a new text and repainting, and scrolling to the end.
// Run under Xvfb:  xvfb-run -a fw_bench_treelist [rows]
#include "controls/wxTreeListCtrl.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/panel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Best of several runs, as the quietest run says most about the code.
double Best(int runs, const std::function<void()>& setup, const std::function<void()>& work)
{
    // Larger than any run is expected to take, so the first run replaces it. The setup before each
    // run is not timed.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        setup();
        best = std::min(best, Milliseconds(work));
    }
    return best;
}

// Plain squares that differ in their red part, 40 more for each image: six images run from 0 to
// 200. A count above 7 would pass 255. The caller hands the list to the control with an Assign
// call, which takes ownership.
wxImageList* Images(int count, int size)
{
    auto* list = new wxImageList(size, size, true);
    for (int i = 0; i < count; ++i) {
        wxImage image(size, size);
        image.SetRGB(wxRect(0, 0, size, size), 40 * i, 120, 200);
        list->Add(wxBitmap(image));
    }
    return list;
}

// Runs the whole benchmark in OnRun instead of entering the main loop, so nothing handles events
// unless Run calls Pump. The result of Run becomes the exit code of the process.
class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }

    int OnRun() override
    {
        long rows = 10000;
        if (argc > 1)
            wxString(argv[1]).ToLong(&rows);
        return Run(int(rows));
    }

private:
    int Run(int rowCount)
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(600, 419));
        auto* panel = new wxPanel(frame);
        auto* list = new fw::wxTreeListCtrl(panel, 1001, wxPoint(0, 0), wxSize(600, 419), 0x2825);
        frame->Show();
        list->SetSize(0, 0, 600, 419);   // the row window is 600 x 400 below the header
        list->SetFont(wxFont(11, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_LIGHT));
        list->EnableMacStyle(true);
        list->AssignImageList(Images(6, 16));
        list->AssignButtonsImageList(Images(4, 9));
        const int widths[] = {210, 80, 80, 80, 90};
        for (int width : widths)
            list->AddColumn("Column", width);
        fw::wxTreeListMainWindow* window = list->GetMainWindow();
        const wxTreeItemId root = list->AddRoot("");
        // Gets the creation and first paint of the windows out of the way before the first
        // measurement.
        Pump();

        std::vector<wxTreeItemId> items;
        items.reserve(rowCount);
        const double append = Milliseconds([&] {
            for (int i = 0; i < rowCount; ++i) {
                const wxTreeItemId item = list->AppendItem(root, wxString::Format("clip %05d", i), 0);
                list->SetItemText(item, 1, " 00:01:30");
                list->SetItemText(item, 2, " avi");
                list->SetItemText(item, 3, "iPod 320x240");
                list->SetItemText(item, 4, "Waiting");
                items.push_back(item);
            }
        });
        // Timed straight after the append, with no Pump in between, as the idle work there could
        // do the layout first. It is measured once because a second call would find the layout
        // done.
        const double layout = Milliseconds([&] { window->UpdateLayoutIfDirty(); });
        Pump();

        // Refresh only marks the window as stale; Update makes the paint happen inside the timed
        // part instead of in a later Pump.
        const double fullPaint = Best(5, [&] { Pump(); }, [&] {
            window->Refresh();
            window->Update();
        });

        const wxSize client = window->GetClientSize();
        wxBitmap bitmap(client.x, client.y);
        // The same rows painted into a bitmap, which leaves out the window system's share.
        // PrepareDC shifts the origin by the scroll position, so the rectangle must be given in
        // unscrolled coordinates.
        const double memoryPaint = Best(5, [] {}, [&] {
            wxMemoryDC dc(bitmap);
            window->PrepareDC(dc);
            window->PaintRows(dc, wxRect(window->CalcUnscrolledPosition(wxPoint(0, 0)), client));
        });

        // The text each row got when it was appended, so these calls change nothing and show the
        // cost of a redundant update.
        const wxString waiting("Waiting");
        const double sameText = Best(5, [&] { Pump(); }, [&] {
            for (const wxTreeItemId& item : items)
                list->SetItemText(item, 4, waiting);
        });

        // Kept outside the timed work so that the five runs write 1% to 5%. With a fixed text,
        // every run after the first would set what the rows already hold, and the best time would
        // be that of the case above.
        int round = 0;
        const double newText = Best(5, [&] { Pump(); }, [&] {
            const wxString text = wxString::Format("%d%%", ++round);
            for (const wxTreeItemId& item : items)
                list->SetItemText(item, 4, text);
            window->Update();
        });

        // The setup goes back to the first row and paints it, so that each run scrolls the full
        // distance.
        const double scrollEnd = Best(5, [&] {
            list->ScrollTo(items.front());
            window->Update();
            Pump();
        }, [&] {
            list->ScrollTo(items.back());
            window->Update();
        });
        wxRect last;
        list->GetBoundingRect(items.back(), last);
        // GetBottom is the last pixel inside the row: in a window 400 high, a row 20 high at y 380
        // ends at 399 and counts as shown.
        const bool lastShown = last.y >= 0 && last.GetBottom() <= client.y;
        // The ids would refer to deleted rows after the next step.
        items.clear();

        // Asks for the first child afresh each time, since the previous one has just been deleted.
        const double deleteAll = Milliseconds([&] {
            long cookie = 0;
            for (wxTreeItemId child = list->GetFirstChild(root, cookie); child.IsOk();
                 child = list->GetFirstChild(root, cookie))
                list->Delete(child);
        });

        std::printf("tree list, %d rows x 5 columns, row window %d x %d\n", rowCount, client.x,
                    client.y);
        std::printf("  %-44s %8.2f ms  (goal < 200)\n", "append all rows", append);
        std::printf("  %-44s %8.2f ms\n", "first layout of all rows (idle time)", layout);
        std::printf("  %-44s %8.2f ms  (goal < 20)\n", "one full paint (Refresh + Update)", fullPaint);
        std::printf("  %-44s %8.2f ms\n", "  of which our painting (memory DC)", memoryPaint);
        std::printf("  %-44s %8.2f ms  (goal < 20)\n", "set a column to the text it holds", sameText);
        std::printf("  %-44s %8.2f ms  (goal < 20)\n", "set a column to a new text and repaint", newText);
        std::printf("  %-44s %8.2f ms  (goal < 20)%s\n", "scroll to the end", scrollEnd,
                    lastShown ? "" : "  LAST ROW NOT SHOWN");
        std::printf("  %-44s %8.2f ms\n", "delete all rows one by one, first first", deleteAll);
        // Deleted directly, because Destroy would leave the frame to idle processing, which no
        // longer runs here.
        delete frame;
        // Only a last row out of view fails the run; the time goals are printed and not enforced.
        return lastShown ? 0 : 1;
    }

    // Lets pending paints and idle work run so that each measurement starts from rest.
    void Pump()
    {
        // Several passes, because painting and idle work can queue further events.
        for (int i = 0; i < 3; ++i) {
            while (Pending())
                Dispatch();
            ProcessIdle();
            Yield(true);
        }
    }
};

} // namespace

// Registers the application class without generating a main, which is written out below.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // Creates the BenchApp, calls its OnInit and OnRun, and returns what OnRun returned.
    return wxEntry(argc, argv);
}
