// The rate status bar in a window: painting into its own picture, field and rate changes, and
// the rate menu with its dialogs, driven by synthetic mouse events and menu commands.
#include "controls/AStatus.h"
#include "support/WxPump.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <string>
#include <vector>

namespace {

// Reads one pixel as a CSS colour string. Rgb formats through the same call, so equal colours give
// equal strings and a failed comparison prints readable values such as "rgb(246, 246, 255)". The
// point must lie inside the image.
std::string At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

std::string Rgb(int r, int g, int b)
{
    return wxColour(r, g, b).GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

// Keeps the reported rates in the order they came, so a test can check both how often the bar told
// its listener and what it said last.
class RecordingListener : public AStatusListener {
public:
    void RateChanged(double rate) override { rates.push_back(rate); }
    std::vector<double> rates;
};

// Counts its paints.
class CountingStatus : public AStatus {
public:
    using AStatus::AStatus;
    // Counts first, then lets the bar paint as usual. PaintNow and SettlePaints work by comparing
    // this count before and after.
    void OnPaint(wxPaintEvent& event) override
    {
        ++paints;
        AStatus::OnPaint(event);
    }
    int paints = 0;
};

// Answers the rate question with a given text (or Cancel) and records the message boxes.
class DialogAnswers : public wxModalDialogHook {
public:
    // The hook is active exactly as long as this object lives, so a test must create it before the
    // command that opens a dialog and keep it in scope until the last one.
    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }

    wxString answer;
    bool cancel = false;
    std::vector<wxString> offered;    // the text each rate question started with
    std::vector<wxString> captions;   // of the rate questions
    std::vector<wxString> messages;   // of the message boxes
    std::vector<wxString> messageCaptions;

protected:
    // Called before a modal dialog is shown. Returning anything but wxID_NONE keeps the dialog off
    // the screen and becomes the result of ShowModal, so no test waits for a user. The answer is
    // written into the entry dialog first, because the caller reads its value after an OK. A
    // dialog of another kind is cancelled.
    int Enter(wxDialog* dialog) override
    {
        if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
            offered.push_back(entry->GetValue());
            captions.push_back(entry->GetTitle());
            entry->SetValue(answer);
            return cancel ? wxID_CANCEL : wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage());
            messageCaptions.push_back(box->GetTitle());
            return wxID_OK;
        }
        return wxID_CANCEL;
    }
    // Required by the base class. Enter answers each dialog itself, so there is nothing to undo
    // here.
    void Exit(wxDialog*) override {}
};

class StatusWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "status test", wxPoint(0, 0), wxSize(500, 200));
        // The bar gets a plain pointer to m_listener, so the fixture has to outlive the bar.
        // TearDown sees to that by deleting the frame, and the bar with it, before the members go.
        m_status = new CountingStatus(m_frame, 4321, wxPoint(0, 0), wxSize(400, 55), 44100, &m_listener);
        // A second child keeps the frame from stretching the bar over its whole client area.
        new wxWindow(m_frame, wxID_ANY, wxPoint(0, 100), wxSize(10, 10));
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy only schedules a top-level window for deletion. The idle pass carries it out
        // now, instead of leaving the old frame around during the next test.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Repaints the bar now and waits for the paint (the X server answers asynchronously).
    bool PaintNow()
    {
        // The count is taken before Refresh, so a paint that comes at once is counted too. Callers
        // assert the result, because the picture, the rate box and the check marks they read next
        // depend on a finished paint.
        const int before = m_status->paints;
        m_status->Refresh(false);
        return fwtest::PumpUntil([this, before] {
            m_status->Update();
            return m_status->paints > before;
        }, 5000);
    }
    // Lets the paints that are due arrive (the toolkit and the display catch up, and what is left
    // invalid is painted); returns how many there were.
    int SettlePaints()
    {
        // Unlike PaintNow this invalidates nothing itself, so a result of 0 means that no call
        // since the last settling asked for a repaint. The second Update paints what the pumped
        // events made invalid.
        const int before = m_status->paints;
        m_status->Update();
        fwtest::PumpPending();
        m_status->Update();
        return m_status->paints - before;
    }
    // Stands in for a menu pick without opening the menu. ProcessEvent runs the handler before it
    // returns, so the new rate can be checked on the next line.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_status);
        m_status->GetEventHandler()->ProcessEvent(event);
    }
    // Delivers a mouse event of the given type in the bar's own coordinates. The call is
    // synchronous: if the event opens the rate menu, it returns only after the menu has closed.
    void Press(const wxPoint& at, wxEventType type = wxEVT_LEFT_DOWN)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(m_status);
        m_status->GetEventHandler()->ProcessEvent(event);
    }
    // Collects the whole set of checked items in id order. Comparing it with a single id therefore
    // also proves that no other item kept its mark. The loop needs the rate ids to be consecutive.
    std::vector<int> CheckedItems() const
    {
        std::vector<int> checked;
        for (int id = AStatus::ID_RATE_8000; id <= AStatus::ID_RATE_OTHER; ++id)
            if (m_status->GetRateMenu()->IsChecked(id))
                checked.push_back(id);
        return checked;
    }

    // Shared by the whole test. SetRate adds nothing to it, while menu picks do.
    RecordingListener m_listener;
    wxFrame* m_frame = nullptr;
    CountingStatus* m_status = nullptr;
};

} // namespace

// The ids are written as numbers here, so renumbering the menu makes this test fail even if the
// constants still agree with each other.
TEST_F(StatusWindowTest, RateMenuItems)
{
    const wxMenu* menu = m_status->GetRateMenu();
    // The fatal form stops the test here, since a null menu would be dereferenced on the next
    // line.
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 8u);
    const char* labels[] = {"8000 Hz", "11025 Hz", "16000 Hz", "22050 Hz", "44100 Hz", "48000 Hz", "96000 Hz", "Other..."};
    for (int i = 0; i < 8; ++i) {
        const wxMenuItem* item = menu->FindItem(2701 + i);
        ASSERT_NE(item, nullptr) << 2701 + i;
        // The label is compared without mnemonics and accelerators.
        EXPECT_EQ(item->GetItemLabelText(), labels[i]);
        EXPECT_TRUE(item->IsCheckable());
    }
    EXPECT_EQ(m_status->GetName(), "panel");
    EXPECT_EQ(m_status->GetRate(), 44100);
    EXPECT_TRUE(m_status->GetRateBox().IsEmpty()) << "unknown before the first paint";
}

TEST_F(StatusWindowTest, PaintDrawsTheBarAndChecksTheRate)
{
    // These tests read the check marks only after a paint that follows the rate change, so nothing
    // is claimed about them in between.
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(CheckedItems(), std::vector<int>{AStatus::ID_RATE_44100});
    ASSERT_TRUE(m_status->GetPicture().IsOk());
    EXPECT_EQ(m_status->GetPicture().GetSize(), wxSize(400, 55));

    // The x position gets only a lower bound, and the points sampled below are given relative to
    // it. The y position and the size are fixed.
    const wxRect box = m_status->GetRateBox();
    EXPECT_GT(box.x, 10);
    EXPECT_EQ(box.y, 29);
    EXPECT_EQ(box.GetSize(), wxSize(50, 17));

    const wxImage picture = m_status->GetPicture().ConvertToImage();
    struct Case { int x, y; std::string colour; const char* what; };
    // Raised parts are light at the top and left and dark at the right; sunken parts are dark at
    // the top and light at the bottom. The rate box is 50 wide, so its last column by wxRect is
    // box.x + 50 - 1, yet its right edge is drawn on box.x + 50.
    const Case cases[] = {
        {200, 0, Rgb(0, 0, 0), "black top line"},
        {0, 20, Rgb(246, 246, 255), "raised outline, left"},
        {399, 20, Rgb(140, 140, 160), "raised outline, right"},
        {200, 6, Rgb(140, 140, 160), "field 0 sunken, top"},
        {200, 23, Rgb(246, 246, 255), "field 0 sunken, bottom"},
        {200, 15, Rgb(220, 220, 220), "inside field 0"},
        {box.x + 45, box.y, Rgb(246, 246, 255), "rate box raised, top"},
        {box.x + 50, box.y + 10, Rgb(140, 140, 160), "rate box raised, right"},
        {box.x + 100, 29, Rgb(140, 140, 160), "field 1 sunken, top"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(picture, c.x, c.y), c.colour) << c.what;

    // A rate that no item has exactly checks "Other...".
    m_status->SetRate(44100.4);
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(CheckedItems(), std::vector<int>{AStatus::ID_RATE_OTHER});
    // Going back to a listed rate must also clear the mark on "Other...".
    m_status->SetRate(8000);
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(CheckedItems(), std::vector<int>{AStatus::ID_RATE_8000});
}

TEST_F(StatusWindowTest, FieldsAndRateRepaintOnlyOnAChange)
{
    ASSERT_TRUE(PaintNow());
    // Uses up the paints left over from showing the frame. Otherwise they would be counted as the
    // result of the first SetField.
    SettlePaints();

    m_status->SetField("Playing", 0);
    EXPECT_GT(SettlePaints(), 0);
    EXPECT_EQ(m_status->GetField(0), "Playing");
    EXPECT_EQ(m_status->GetShownText(0), "Playing");
    m_status->SetField("Playing", 0);
    EXPECT_EQ(SettlePaints(), 0) << "the same text again";

    // 10 and -1 are the nearest indexes outside the valid 0 to 9. Both calls must be ignored
    // without a repaint, and reading such a field gives an empty text.
    m_status->SetField("x", 10);
    m_status->SetField("x", -1);
    EXPECT_EQ(SettlePaints(), 0);
    EXPECT_EQ(m_status->GetField(10), "");
    EXPECT_EQ(m_status->GetField(-1), "");

    // Fields 2 to 9 are stored (and repainted for) but not shown.
    m_status->SetField("stored", 9);
    EXPECT_EQ(m_status->GetField(9), "stored");
    // Drains the repaint caused by field 9, so that the 0 expected next is about SetRate alone.
    SettlePaints();

    m_status->SetRate(44100);
    EXPECT_EQ(SettlePaints(), 0) << "the same rate";
    m_status->SetRate(48000);
    EXPECT_GT(SettlePaints(), 0);
    EXPECT_EQ(m_status->GetRate(), 48000);
    EXPECT_TRUE(m_listener.rates.empty()) << "SetRate does not tell the listener";
    m_status->UpdateRates();
    EXPECT_EQ(m_status->GetRate(), 48000);
}

TEST_F(StatusWindowTest, LongFieldTextsAreCutToTheirBoxes)
{
    // Wide enough to overflow both boxes, and made of one letter so that the fit can be tested by
    // adding one more.
    const wxString longText = wxString('W', 200);
    m_status->SetField(longText, 0);
    m_status->SetField(longText, 1);
    ASSERT_TRUE(PaintNow());

    // A memory DC needs a bitmap before it can measure text; the bitmap's size does not matter.
    // The font has to match the one the bar draws with, or the widths would not be comparable.
    wxBitmap scratch(10, 10);
    wxMemoryDC dc(scratch);
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    const wxRect box = m_status->GetRateBox();
    // The room for text in each field. Field 0 has 400 - 8 = 392 pixels. Field 1 starts after the
    // rate box: with box.x at 80 it would have 400 - 80 - 60 - 19 = 241.
    const int widths[2] = {400 - 8, 400 - box.x - 60 - 19};
    for (int field = 0; field < 2; ++field) {
        const wxString shown = m_status->GetShownText(field);
        EXPECT_FALSE(shown.empty()) << field;
        EXPECT_LT(shown.length(), longText.length()) << field;
        EXPECT_TRUE(longText.StartsWith(shown)) << field;
        // Together with the next check this pins the cut exactly: the shown text fits, and one
        // more letter would not.
        EXPECT_LE(dc.GetTextExtent(shown).x, widths[field]) << field;
        EXPECT_GT(dc.GetTextExtent(shown + "W").x, widths[field]) << field;
    }
    EXPECT_EQ(m_status->GetField(0), longText) << "the stored text stays whole";
}

TEST_F(StatusWindowTest, ResizingMakesANewPictureAtTheNextPaint)
{
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(m_status->GetPicture().GetWidth(), 400);
    m_status->SetSize(300, 55);
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(m_status->GetPicture().GetSize(), wxSize(300, 55));

    // A bar squeezed to nothing paints nothing and still survives.
    m_status->SetSize(0, 0);
    // PaintNow would be wrong here, since it waits for a paint that a window without area does not
    // get.
    SettlePaints();
    m_status->SetSize(60, 55);
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(m_status->GetPicture().GetSize(), wxSize(60, 55));
    // By the width formula of the long text test, 60 - box.x - 60 - 19 is negative wherever the
    // box stands.
    EXPECT_EQ(m_status->GetShownText(1), "") << "field 1 has no room left";
}

TEST_F(StatusWindowTest, FixedRatesFromTheMenuTellTheListener)
{
    struct Case { int id; double rate; };
    const Case cases[] = {{2701, 8000}, {2702, 11025}, {2703, 16000}, {2704, 22050},
                          {2705, 44100}, {2706, 48000}, {2707, 96000}};
    // The listener is checked after each command, not just at the end, so a rate reported late or
    // for the wrong item is caught at its own case. The assertion guards back() against an empty
    // vector.
    for (const Case& c : cases) {
        Command(c.id);
        EXPECT_EQ(m_status->GetRate(), c.rate);
        ASSERT_FALSE(m_listener.rates.empty());
        EXPECT_EQ(m_listener.rates.back(), c.rate);
    }
    EXPECT_EQ(m_listener.rates.size(), 7u) << "picking the same rate again is still told";
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(CheckedItems(), std::vector<int>{AStatus::ID_RATE_96000});
}

TEST_F(StatusWindowTest, OtherRateAsksAndChecksTheAnswer)
{
    DialogAnswers answers;
    m_status->SetRate(22050.7);

    struct Case { const char* typed; bool cancel; double rateAfter; bool told; bool complaint; };
    // The accepted range is 1 to 100000 with both ends included: 0.5 and 100001 bring a complaint,
    // 1 and 100000 do not. An empty answer is dropped silently, like Cancel. The first case
    // confirms the current rate and is still told. The order matters, because a refused answer
    // must leave the rate of the case before it.
    const Case cases[] = {
        {"22050.7", false, 22050.7, true, false},
        {"0.5", false, 22050.7, false, true},
        {"100001", false, 22050.7, false, true},
        {"lots", false, 22050.7, false, true},
        {"", false, 22050.7, false, false},
        {"1000", true, 22050.7, false, false},   // Cancel
        {"100000", false, 100000, true, false},
        {"1", false, 1, true, false},
    };
    for (const Case& c : cases) {
        // Both lists grow over the whole loop, so each case is judged by what it added.
        const size_t told = m_listener.rates.size(), complaints = answers.messages.size();
        answers.answer = c.typed;
        answers.cancel = c.cancel;
        Command(AStatus::ID_RATE_OTHER);
        EXPECT_DOUBLE_EQ(m_status->GetRate(), c.rateAfter) << c.typed;
        EXPECT_EQ(m_listener.rates.size(), told + (c.told ? 1 : 0)) << c.typed;
        if (c.told) {
            EXPECT_DOUBLE_EQ(m_listener.rates.back(), c.rateAfter);
        }
        EXPECT_EQ(answers.messages.size(), complaints + (c.complaint ? 1 : 0)) << c.typed;
    }
    // The question offers the current rate in whole hertz.
    ASSERT_GE(answers.offered.size(), 2u);
    EXPECT_EQ(answers.offered[0], "22051");
    // The last question was the one answered with "1". It opened with the rate accepted just
    // before, 100000.
    EXPECT_EQ(answers.offered.back(), "100000");
    EXPECT_EQ(answers.captions[0], "Set Rate");
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_EQ(answers.messages[0], "Invalid rate.");
    EXPECT_EQ(answers.messageCaptions[0], "Message");
}

TEST_F(StatusWindowTest, WithoutAListenerRatesStillChange)
{
    // The frame owns this second bar and deletes it in TearDown. With a null listener both ways of
    // picking a rate, the fixed item and the dialog, must change the rate and skip the call.
    auto* lonely = new AStatus(m_frame, wxID_ANY, wxPoint(0, 60), wxSize(300, 55), 8000, nullptr);
    wxCommandEvent event(wxEVT_MENU, AStatus::ID_RATE_48000);
    lonely->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(lonely->GetRate(), 48000);

    DialogAnswers answers;
    answers.answer = "12345";
    wxCommandEvent other(wxEVT_MENU, AStatus::ID_RATE_OTHER);
    lonely->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(lonely->GetRate(), 12345);
}

TEST_F(StatusWindowTest, PressesOutsideTheRateBoxOrBeforeThePaintDoNothing)
{
    // Before the first paint the box is unknown: a press anywhere opens no menu (a menu would
    // hold this test until it closed).
    Press(wxPoint(100, 35));
    Press(wxPoint(0, 0));
    EXPECT_FALSE(m_status->IsRateMenuOpen());

    ASSERT_TRUE(PaintNow());
    const wxRect box = m_status->GetRateBox();
    // The points lie just outside: one column left of the box, then the first row below it (a
    // wxRect covers y to y + height - 1), then inside field 0. A wrong hit would show as a test
    // that hangs in the menu.
    Press(wxPoint(box.x - 1, box.y + 5));
    Press(wxPoint(box.x + 5, box.y + box.height));
    Press(wxPoint(5, 10));
    // Releases, motion and double clicks inside the box do nothing either.
    Press(wxPoint(box.x + 5, box.y + 5), wxEVT_LEFT_UP);
    Press(wxPoint(box.x + 5, box.y + 5), wxEVT_MOTION);
    EXPECT_TRUE(m_listener.rates.empty());
}

TEST_F(StatusWindowTest, PressOnTheRateBoxOpensTheMenuWithTheBoxPressed)
{
    ASSERT_TRUE(PaintNow());
    const wxRect box = m_status->GetRateBox();

    // While the menu is open: look at the bar, then pick the first item with the keyboard (the
    // open menu holds the keyboard). Escape follows in case the pick went astray.
    bool sawOpen = false;
    std::string topEdgeWhileOpen;
    // The press further down does not return while the menu is open. Timer events still arrive in
    // the menu's own event loop, which lets this handler look at the bar and send keys meanwhile.
    wxTimer picker;
    int ticks = 0;
    picker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        // Ticks before the menu opens do nothing but count.
        if (!m_status->IsRateMenuOpen())
            return;
        if (!sawOpen) {
            sawOpen = true;
            // The same pixel that the paint test finds light on the raised box. It is read before
            // the keys are sent, because they close the menu.
            topEdgeWhileOpen = At(m_status->GetPicture().ConvertToImage(), box.x + 45, box.y);
            wxUIActionSimulator keys;
            // Down selects the first item, 8000 Hz, and Return picks it. The sawOpen flag keeps
            // the keys from being sent twice.
            keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        } else if (ticks > 20) {
            // Reached from tick 21 on, roughly two seconds after the start at 100 ms a tick.
            // Escape is repeated on each tick until the menu closes and the press can return.
            wxUIActionSimulator keys;
            keys.Char(WXK_ESCAPE);
        }
    });
    picker.Start(100);
    // Uses the right button, which opens the menu as well.
    Press(wxPoint(box.x + 10, box.y + 5), wxEVT_RIGHT_DOWN);
    // The handler holds references to locals of this test, so the timer is stopped as soon as the
    // menu has closed.
    picker.Stop();

    EXPECT_FALSE(m_status->IsRateMenuOpen());
    if (!sawOpen)
        GTEST_SKIP() << "the menu did not open on this display";
    EXPECT_EQ(topEdgeWhileOpen, Rgb(140, 140, 160)) << "sunken while the menu is open";
    ASSERT_TRUE(PaintNow());
    EXPECT_EQ(At(m_status->GetPicture().ConvertToImage(), box.x + 45, box.y), Rgb(246, 246, 255))
        << "raised again";
    // Lets a menu command that is still queued arrive before the rates are checked.
    wxYield();
    ASSERT_EQ(m_listener.rates.size(), 1u);
    EXPECT_EQ(m_listener.rates[0], 8000);
    EXPECT_EQ(m_status->GetRate(), 8000);
}

TEST(RateStatusDragHandle, DrawsAGripWhoseCornerIsThePoint)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "grip");
    AStatus* status = new AStatus(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 55), 44100, nullptr);
    wxBitmap bitmap(60, 40, 24);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        // An odd marker colour: wherever it is still found afterwards, the grip has drawn nothing.
        dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
        dc.Clear();
        status->DrawDragHandle(dc, 40, 30);
    }
    const wxImage image = bitmap.ConvertToImage();
    // The grip extends left and up from (40, 30). The point (24, 20) is on its face, while (21,
    // 30), (40, 17) and (41, 31) must be untouched.
    EXPECT_EQ(At(image, 40 - 16, 30 - 10), Rgb(220, 220, 220)) << "grip face";
    EXPECT_EQ(At(image, 40 - 19, 30), Rgb(1, 2, 3)) << "left of the grip";
    EXPECT_EQ(At(image, 40, 30 - 13), Rgb(1, 2, 3)) << "above the grip";
    EXPECT_EQ(At(image, 41, 31), Rgb(1, 2, 3)) << "beyond the corner";
    // This test has no fixture, so it deletes its frame itself.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}
