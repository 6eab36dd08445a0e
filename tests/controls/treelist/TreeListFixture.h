/*
 * Drives a real tree list control without a user: events are built by hand and pushed straight
 * into the row window, and rows are painted onto a bitmap. Make has to run before the other
 * helpers, because it creates the control they work on and attaches the recorder to it. From then
 * on a test acts through the helpers, the control sends its notifications, and the recorder turns
 * them into strings the test can compare. The recorder's flags are read while a notification is
 * being handled, so a test can change the control's next step by setting one beforehand.
 */
#pragma once
// A tree list in a hidden frame, with a record type that counts its deletions and a recorder
// of the control's notifications.
#include "controls/wxTreeListCtrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/dcmemory.h>
#include <wx/listbase.h>

#include <map>
#include <string>
#include <vector>

namespace fwtest {

using fw::wxTreeListCtrl;

// Counts, per name, how often a record was deleted.
struct DeletionLog {
    // A name gets its entry on its first deletion, so a missing name means no deletion; two
    // records sharing a name share one count.
    std::map<std::string, int> deleted;
};

// Keeps a reference to the log and writes through it on destruction, so the log must outlive the
// record.
class CountingRecord : public wxTreeItemData {
public:
    CountingRecord(DeletionLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~CountingRecord() override { ++m_log.deleted[m_name]; }
    const std::string& Name() const { return m_name; }

private:
    DeletionLog& m_log;
    std::string m_name;
};

// Notifications seen by the control's handlers, as "kind:row text".
class EventRecorder {
public:
    explicit EventRecorder(wxTreeListCtrl* control) : m_control(control)
    {
        // The list holds plain event type numbers, which have lost their event class; the tag puts
        // the class back so that Bind accepts the handler's signature. One handler serves the
        // whole group and tells the kinds apart later.
        for (wxEventType type : {wxEVT_COMMAND_TREE_DELETE_ITEM, wxEVT_COMMAND_TREE_SEL_CHANGING,
                                 wxEVT_COMMAND_TREE_SEL_CHANGED, wxEVT_COMMAND_TREE_ITEM_EXPANDING,
                                 wxEVT_COMMAND_TREE_ITEM_EXPANDED, wxEVT_COMMAND_TREE_ITEM_COLLAPSING,
                                 wxEVT_COMMAND_TREE_ITEM_COLLAPSED, wxEVT_COMMAND_TREE_ITEM_ACTIVATED,
                                 wxEVT_COMMAND_TREE_ITEM_RIGHT_CLICK, wxEVT_COMMAND_TREE_KEY_DOWN,
                                 wxEVT_COMMAND_TREE_BEGIN_DRAG, wxEVT_COMMAND_TREE_END_DRAG})
            control->Bind(wxEventTypeTag<wxTreeEvent>(type), &EventRecorder::OnTree, this);
        // Header notifications carry a wxListEvent, so they need a second loop and a second
        // handler.
        for (wxEventType type : {wxEVT_COMMAND_LIST_COL_CLICK, wxEVT_COMMAND_LIST_COL_RIGHT_CLICK,
                                 wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, wxEVT_COMMAND_LIST_COL_DRAGGING,
                                 wxEVT_COMMAND_LIST_COL_END_DRAG})
            control->Bind(wxEventTypeTag<wxListEvent>(type), &EventRecorder::OnList, this);
    }

    // In order of arrival, with both groups mixed. The recorder never empties it, so a test clears
    // it to look at one step alone.
    std::vector<std::string> events;
    // Column numbers from right clicks and from activations that were left unhandled.
    std::vector<int> columns;
    bool vetoSelection = false;
    bool vetoExpand = false;
    bool consumeKeys = false;
    bool handleActivation = false;

    std::vector<std::string> Only(const std::string& kind) const
    {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test. With kind "changed", "changed:beta" gives "beta" and "changing:beta" is
            // passed over.
            if (e.rfind(kind + ":", 0) == 0)
                out.push_back(e.substr(kind.size() + 1));
        }
        return out;
    }

private:
    static std::string Kind(wxEventType type)
    {
        // Event types are numbers handed out at run time, not constants, so a switch could not be
        // used here.
        if (type == wxEVT_COMMAND_TREE_DELETE_ITEM) return "delete";
        if (type == wxEVT_COMMAND_TREE_SEL_CHANGING) return "changing";
        if (type == wxEVT_COMMAND_TREE_SEL_CHANGED) return "changed";
        if (type == wxEVT_COMMAND_TREE_ITEM_EXPANDING) return "expanding";
        if (type == wxEVT_COMMAND_TREE_ITEM_EXPANDED) return "expanded";
        if (type == wxEVT_COMMAND_TREE_ITEM_COLLAPSING) return "collapsing";
        if (type == wxEVT_COMMAND_TREE_ITEM_COLLAPSED) return "collapsed";
        if (type == wxEVT_COMMAND_TREE_ITEM_ACTIVATED) return "activated";
        if (type == wxEVT_COMMAND_TREE_ITEM_RIGHT_CLICK) return "rightclick";
        if (type == wxEVT_COMMAND_TREE_KEY_DOWN) return "key";
        if (type == wxEVT_COMMAND_TREE_BEGIN_DRAG) return "begindrag";
        if (type == wxEVT_COMMAND_TREE_END_DRAG) return "enddrag";
        if (type == wxEVT_COMMAND_LIST_COL_CLICK) return "colclick";
        if (type == wxEVT_COMMAND_LIST_COL_RIGHT_CLICK) return "colrclick";
        if (type == wxEVT_COMMAND_LIST_COL_BEGIN_DRAG) return "colbegin";
        if (type == wxEVT_COMMAND_LIST_COL_DRAGGING) return "coldrag";
        if (type == wxEVT_COMMAND_LIST_COL_END_DRAG) return "colend";
        return "other";
    }

    void OnTree(wxTreeEvent& event)
    {
        const wxTreeItemId item = event.GetItem();
        // The text is read during the notification, so a delete notification has to arrive while
        // its row still exists. A notification without a row is written as "-".
        const std::string text = item.IsOk() ? m_control->GetItemText(item).ToStdString() : "-";
        events.push_back(Kind(event.GetEventType()) + ":" + text);
        const wxEventType type = event.GetEventType();
        // A veto is kept in the event and read by the sender, so a vetoed event can still be
        // skipped. Returning without Skip is different: it marks the event as processed.
        if (type == wxEVT_COMMAND_TREE_SEL_CHANGING && vetoSelection)
            event.Veto();
        else if (type == wxEVT_COMMAND_TREE_ITEM_EXPANDING && vetoExpand)
            event.Veto();
        else if (type == wxEVT_COMMAND_TREE_KEY_DOWN && consumeKeys)
            return;   // processed: the key is used up
        else if (type == wxEVT_COMMAND_TREE_ITEM_ACTIVATED && handleActivation)
            return;
        else if (type == wxEVT_COMMAND_TREE_ITEM_ACTIVATED || type == wxEVT_COMMAND_TREE_ITEM_RIGHT_CLICK)
            columns.push_back(event.GetInt());
        event.Skip();
    }

    void OnList(wxListEvent& event)
    {
        // The part after the colon is a column number here, as in "colclick:2".
        events.push_back(Kind(event.GetEventType()) + ":" + std::to_string(event.GetColumn()));
        event.Skip();
    }

    wxTreeListCtrl* m_control;
};

// A frame (never shown unless asked) holding one control of the given style and size.
class TreeListTest : public ::testing::Test {
protected:
    // Call it once per test, since TearDown deletes just the frame held last.
    void Make(long style, wxSize size = wxSize(300, 200), bool show = false)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "tree list test", wxDefaultPosition, wxSize(400, 300));
        // A panel in between: a frame would stretch its only child over its whole client area.
        auto* panel = new wxPanel(frame);
        control = new wxTreeListCtrl(panel, 77, wxPoint(0, 0), size, style);
        control->SetSize(0, 0, size.x, size.y);
        if (show) {
            frame->Show();
            frame->Raise();
        }
        // Attached last, so nothing sent during creation gets recorded.
        recorder = std::make_unique<EventRecorder>(control);
    }

    // Toolkit assertions fail the test instead of opening a dialog.
    void SetUp() override { InstallAssertHandler(); }

    static void InstallAssertHandler()
    {
        // The counter outlives a single test, so it starts again from zero here.
        Assertions() = 0;
        // The handler is a plain function pointer, so the lambda may not capture and reaches the
        // counter through a static function. The failure it adds is not fatal: the test runs on.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func,
                              const wxString& cond, const wxString& msg) {
            ++Assertions();
            ADD_FAILURE() << "toolkit assertion: " << cond << " " << msg << " in " << func
                          << " at " << file << ":" << line;
        });
    }

    static int& Assertions()
    {
        static int count = 0;
        return count;
    }

    void TearDown() override
    {
        recorder.reset();
        // Destroys the panel and the control along with the frame.
        delete frame;
        frame = nullptr;
    }

    // Columns "A".."E" of 100 pixels unless given.
    void AddColumns(int count, int width = 100)
    {
        for (int i = 0; i < count; ++i)
            control->AddColumn(wxString(wxUniChar('A' + i)), width);
    }

    wxTreeItemId Add(const wxTreeItemId& parent, const char* text, wxTreeItemData* data = nullptr)
    {
        return control->AppendItem(parent, text, -1, -1, data);
    }

    std::string Text(const wxTreeItemId& item) const
    {
        // The same "-" as in the recorder, so both kinds of text can be compared.
        return item.IsOk() ? control->GetItemText(item).ToStdString() : "-";
    }

    void Layout() { control->GetMainWindow()->UpdateLayoutIfDirty(); }

    // Paints the visible part of the rows onto a memory DC, as a paint event would.
    wxImage PaintRows()
    {
        fw::wxTreeListMainWindow* rows = control->GetMainWindow();
        Layout();
        const wxSize size = rows->GetClientSize();
        wxBitmap bitmap(size.x, size.y);
        {
            // The inner block destroys the DC before the bitmap is converted, because a bitmap
            // still selected into a DC may not be readable.
            wxMemoryDC dc(bitmap);
            // Shifts the DC by the scroll position, so rows are drawn in unscrolled coordinates
            // and the rectangle must use them too. Scrolled down by 40 pixels, the origin is (0,
            // 40) and the painted part starts at y = 40.
            rows->PrepareDC(dc);
            const wxPoint origin = rows->CalcUnscrolledPosition(wxPoint(0, 0));
            rows->PaintRows(dc, wxRect(origin, size));
        }
        return bitmap.ConvertToImage();
    }

    // Sends a synthetic mouse event to the row window at `point` (its client coordinates).
    void Mouse(wxEventType type, wxPoint point, bool shift = false, bool ctrl = false)
    {
        SendMouse(control->GetMainWindow(), type, point, shift, ctrl);
    }

    static void SendMouse(wxWindow* window, wxEventType type, wxPoint point, bool shift = false,
                          bool ctrl = false, bool leftHeld = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetEventObject(window);
        // A press implies a held button, while a motion has it held only on request; without it a
        // motion does not count as dragging.
        if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK || type == wxEVT_MOTION)
            event.SetLeftDown(type != wxEVT_MOTION || leftHeld);
        if (type == wxEVT_RIGHT_DOWN)
            event.SetRightDown(true);
        // Handled before this returns, so a test can check the result on its next line.
        window->GetEventHandler()->ProcessEvent(event);
    }

    void Key(int code, bool shift = false, bool ctrl = false, wxChar unicode = 0)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = code;
        // Codes from WXK_START upwards are special keys without a character: 'b' carries 'b',
        // WXK_DOWN carries 0. An explicit `unicode` overrides both.
        event.m_uniChar = unicode ? unicode : (code < WXK_START ? wxChar(code) : 0);
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetEventObject(control->GetMainWindow());
        control->GetMainWindow()->GetEventHandler()->ProcessEvent(event);
    }

    // Middle of the row in row-window client coordinates, at x.
    wxPoint At(const wxTreeItemId& item, int x)
    {
        // Pending changes are laid out first, or the rectangle could be that of an earlier layout.
        Layout();
        wxRect rect;
        control->GetBoundingRect(item, rect);
        return wxPoint(x, rect.y + rect.height / 2);
    }

    wxFrame* frame = nullptr;
    wxTreeListCtrl* control = nullptr;
    std::unique_ptr<EventRecorder> recorder;
};

} // namespace fwtest
