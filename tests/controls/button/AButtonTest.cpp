// The image button's pictures, state machine and click, driven by synthetic mouse events.
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <vector>

namespace {

// Each picture gets a grey of its own, so one pixel is enough to tell which picture a button
// currently shows.
const wxColour kUp(10, 10, 10), kHover(20, 20, 20), kDown(30, 30, 30), kDisabled(40, 40, 40);
const wxColour kPage(50, 50, 50), kPageSel(60, 60, 60);

// Fills the whole picture with one colour. BMP stores the pixels without loss, so a test may
// compare the colour it reads back for exact equality.
void WritePicture(const wxString& path, int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    image.SaveFile(path, wxBITMAP_TYPE_BMP);
}

// Samples only the top left pixel, which is enough because the pictures here are a single flat
// colour. An invalid bitmap gives wxNullColour, which equals none of the expected colours, so a
// missing picture fails a comparison rather than crashing the test.
wxColour PictureColour(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return wxNullColour;
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

// Builds an alternate picture in memory, without a file. It is 70 pixels wide where the skin
// pictures are 65; the tests look only at its colour.
wxImage Plain(const wxColour& colour)
{
    wxImage image(70, 75);
    image.SetRGB(wxRect(0, 0, 70, 75), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

// The parent window: records the ids of the button commands it receives.
class ClickFrame : public wxFrame {
public:
    ClickFrame() : wxFrame(nullptr, wxID_ANY, "button test", wxPoint(0, 0), wxSize(300, 200))
    {
        // Command events travel up from a child window to its parent, so this one handler sees the
        // clicks of all buttons created on the frame. The ids tell them apart. The object pointers
        // are only compared, not followed.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            m_clicks.push_back(event.GetId());
            m_objects.push_back(event.GetEventObject());
        });
    }
    std::vector<int> m_clicks;
    std::vector<wxObject*> m_objects;
};

class AButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the pictures must exist and the skin path must be set before
        // LoadButtonSkin looks up "add", and the frame must exist before the button that is its
        // child.
        m_skin = fwtest::ScratchDir("button-skin");
        WritePicture(m_skin + "/add_normal.bmp", 65, 75, kUp);
        WritePicture(m_skin + "/add_hover.bmp", 65, 75, kHover);
        WritePicture(m_skin + "/add_down.bmp", 65, 75, kDown);
        WritePicture(m_skin + "/add_disable.bmp", 65, 75, kDisabled);
        WritePicture(m_skin + "/page.bmp", 112, 30, kPage);
        WritePicture(m_skin + "/page_sel.bmp", 112, 30, kPageSel);
        g_skinMgr.SetSkinPath(m_skin);
        m_frame = new ClickFrame;
        m_frame->Show();
        m_button = new AButton(m_frame, 1002, wxPoint(10, 10), wxSize(65, 75), false);
        // The extra width of 10 makes the window 75 wide while the face stays 65. Columns 0 to 64
        // are the face and 65 to 74 the extra strip, a difference that the release tests rely on.
        m_button->LoadButtonSkin("add", false, wxSize(10, 0));
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion. The idle pass carries it out,
        // and the button goes with its parent, so no window is left over for the next test.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // Hands the event straight to the button's handler chain, so the handler has finished when
    // Send returns and the state can be checked at once. A null button means the fixture's own
    // m_button.
    void Send(wxEventType type, int x, int y, bool shift = false, AButton* button = nullptr)
    {
        AButton* target = button ? button : m_button;
        wxMouseEvent event(type);
        // The position is relative to the button, not to the frame or the screen. A negative x or
        // one past the width therefore stands for a pointer outside it.
        event.SetPosition(wxPoint(x, y));
        event.SetShiftDown(shift);
        event.SetEventObject(target);
        event.SetId(target->GetId());
        target->GetEventHandler()->ProcessEvent(event);
    }
    void Click(int x, int y, bool shift = false, AButton* button = nullptr)
    {
        Send(wxEVT_LEFT_DOWN, x, y, shift, button);
        Send(wxEVT_LEFT_UP, x, y, shift, button);
    }
    // Clicks are queued: they arrive only once pending events are processed.
    std::vector<int> DeliveredClicks()
    {
        // Returns a copy of everything recorded so far and does not empty the list. A test that
        // counts a second time has to clear m_clicks first.
        wxTheApp->ProcessPendingEvents();
        return m_frame->m_clicks;
    }

    wxString m_skin;
    ClickFrame* m_frame = nullptr;
    AButton* m_button = nullptr;
};

} // namespace

// Loads three skins in a row into the same button, so each step also shows that nothing of the
// previous load remains.
TEST_F(AButtonTest, PicturesSizeTheWindowButNotTheFace)
{
    EXPECT_EQ(m_button->GetFaceSize(), wxSize(65, 75));
    EXPECT_EQ(m_button->GetSize(), wxSize(75, 75));   // picture width + extra width 10
    EXPECT_EQ(m_button->GetExtraSize(), wxSize(10, 0));
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), kUp);

    // With `down` the up picture is the down picture.
    m_button->LoadButtonSkin("add", true, wxSize(0, 0));
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), kDown);
    EXPECT_EQ(m_button->GetSize(), wxSize(65, 75));

    // Missing pictures: no picture for any state, the window takes face size plus extra.
    m_button->LoadButtonSkin("nothing", false, wxSize(4, 2));
    // The last load left valid pictures behind, so an invalid bitmap here shows that a failed
    // lookup drops them. The size is then 65 + 4 by 75 + 2, which is 69 by 77.
    EXPECT_FALSE(m_button->GetCurrentPicture().IsOk());
    EXPECT_EQ(m_button->GetSize(), wxSize(69, 77));
    EXPECT_EQ(m_button->GetFaceSize(), wxSize(65, 75));
}

// A page button has only two pictures: up and hover share the plain one, while a press or the
// selected flag brings up the other.
TEST_F(AButtonTest, PageButtonShowsSelectedPictureWhenPressedOrSelected)
{
    auto* page = new AButton(m_frame, 1064, wxPoint(0, 100), wxSize(112, 30));
    struct Case { bool selected; int state; wxColour expected; };
    const Case cases[] = {
        {false, AButton::STATE_UP, kPage}, {false, AButton::STATE_HOVER, kPage},
        {false, AButton::STATE_DOWN, kPageSel}, {true, AButton::STATE_UP, kPageSel},
        {true, AButton::STATE_DOWN, kPageSel},
    };
    for (const Case& c : cases) {
        page->Load2Button("page", c.selected);
        // The same button runs through all the cases, so the state of the previous one has to be
        // undone. The third case leaves it down, for instance, and the fourth expects it up.
        page->PopUp();
        if (c.state == AButton::STATE_DOWN)
            page->PushDown();
        else if (c.state == AButton::STATE_HOVER)
            Send(wxEVT_ENTER_WINDOW, 5, 5, false, page);
        // The colour says nothing if the button is in the wrong state, so a mismatch here ends the
        // test.
        ASSERT_EQ(page->GetState(), c.state);
        EXPECT_EQ(PictureColour(page->GetCurrentPicture()), c.expected) << c.selected << " " << c.state;
    }
    EXPECT_EQ(page->GetSize(), wxSize(112, 30));
}

TEST_F(AButtonTest, HoverPressDragAndReleaseInside)
{
    Send(wxEVT_ENTER_WINDOW, 5, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_HOVER);
    Send(wxEVT_LEFT_DOWN, 5, 5);
    EXPECT_TRUE(m_button->IsPressed());
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DOWN);
    // Dragging off the face shows the up picture but does not end the press: the motion back to
    // 30, 30 shows it down again without another button press.
    Send(wxEVT_MOTION, 200, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
    Send(wxEVT_MOTION, 30, 30);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DOWN);
    EXPECT_TRUE(m_frame->m_clicks.empty());
    Send(wxEVT_LEFT_UP, 30, 30);
    EXPECT_FALSE(m_button->IsPressed());
    EXPECT_FALSE(m_button->HasCapture());
    // A button that does not latch goes to up after a release inside, not to hover. The latching
    // button further down ends in hover when a click releases it.
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
    // Queued, not sent: nothing arrived during the handler.
    EXPECT_TRUE(m_frame->m_clicks.empty());
    EXPECT_EQ(DeliveredClicks(), std::vector<int>{1002});
    // The command carries no event object, so a receiver has to identify the button by its id.
    EXPECT_EQ(m_frame->m_objects.front(), nullptr);
    Send(wxEVT_LEAVE_WINDOW, 200, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
}

// Shows that where the press began does not matter. A click counts when the release is on the
// face, x 0 to 64 here; x 66 is still inside the 75 wide window but gives no click.
TEST_F(AButtonTest, ReleaseAloneDecidesTheClick)
{
    struct Case { const char* what; int pressX; int releaseX; bool clicks; };
    const Case cases[] = {
        {"press outside, release inside", -20, 10, true},
        {"press inside, release outside", 10, 120, false},
        {"press inside, release in the extra width", 10, 66, false},
        {"release at the face's last column", 10, 64, true},
        {"release at x 65 (one past the face)", 10, 65, false},
    };
    for (const Case& c : cases) {
        // The recorded clicks add up over the rows, so without this the count of a later row would
        // include earlier ones.
        m_frame->m_clicks.clear();
        Send(wxEVT_LEFT_DOWN, c.pressX, 10);
        Send(wxEVT_LEFT_UP, c.releaseX, 10);
        EXPECT_EQ(DeliveredClicks().size(), c.clicks ? 1u : 0u) << c.what;
        EXPECT_EQ(m_button->GetState(), AButton::STATE_UP) << c.what;
        EXPECT_FALSE(m_button->HasCapture()) << c.what;
    }
}

TEST_F(AButtonTest, EveryMouseButtonClicksAndDoubleClickGivesTwoClicks)
{
    // The middle and the right button each make a full press and release, which gives the two
    // clicks expected below.
    Send(wxEVT_MIDDLE_DOWN, 5, 5);
    Send(wxEVT_MIDDLE_UP, 5, 5);
    Send(wxEVT_RIGHT_DOWN, 5, 5);
    Send(wxEVT_RIGHT_UP, 5, 5);
    EXPECT_EQ(DeliveredClicks().size(), 2u);

    m_frame->m_clicks.clear();
    Send(wxEVT_LEFT_DOWN, 5, 5);
    Send(wxEVT_LEFT_UP, 5, 5);
    // The toolkit reports the second press of a double click as DCLICK in place of a second DOWN.
    // The button has to treat it as a press, or the release after it would have no down state to
    // end.
    Send(wxEVT_LEFT_DCLICK, 5, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DOWN);
    Send(wxEVT_LEFT_UP, 5, 5);
    EXPECT_EQ(DeliveredClicks().size(), 2u);
    EXPECT_FALSE(m_button->HasCapture());
}

TEST_F(AButtonTest, DisabledButtonNeverClicks)
{
    // Enable returns true even when nothing changes, as the repeated calls below show. Disabling
    // is a state of the button itself: IsEnabled still reports the native window as enabled, so
    // callers need IsButtonEnabled.
    EXPECT_TRUE(m_button->Enable(false));
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DISABLED);
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), kDisabled);
    EXPECT_TRUE(m_button->IsEnabled()) << "the native window stays enabled";
    EXPECT_FALSE(m_button->IsButtonEnabled());
    Send(wxEVT_ENTER_WINDOW, 5, 5);
    Click(5, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DISABLED);
    EXPECT_TRUE(DeliveredClicks().empty());
    EXPECT_FALSE(m_button->HasCapture());

    EXPECT_TRUE(m_button->Enable(false));
    EXPECT_TRUE(m_button->Enable(true));
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
    EXPECT_TRUE(m_button->Enable(true));

    // Disabling mid-press drops the press and the capture.
    Send(wxEVT_LEFT_DOWN, 5, 5);
    // The release that follows arrives at a disabled button without a press in progress and must
    // not queue a click.
    m_button->Enable(false);
    EXPECT_FALSE(m_button->HasCapture());
    Send(wxEVT_LEFT_UP, 5, 5);
    EXPECT_TRUE(DeliveredClicks().empty());

    // A latched button returns to down.
    m_button->PushDown();
    // PushDown was called while the button was still disabled from the step above. The latch is
    // remembered through that and decides the state on enabling: down here, up in the earlier case
    // without a latch.
    m_button->Enable(true);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_DOWN);
}

TEST_F(AButtonTest, ShiftShowsTheAlternatePictures)
{
    // Without alternate pictures Shift changes nothing.
    Send(wxEVT_MOTION, 5, 5, true);
    EXPECT_FALSE(m_button->IsAlternate());

    m_button->SetAlternateImages(Plain(*wxRED), Plain(*wxGREEN), Plain(*wxBLUE), Plain(*wxCYAN));
    // The pictures switch on a mouse event that carries the Shift flag, here a plain motion; the
    // next motion without it switches back.
    Send(wxEVT_MOTION, 5, 5, true);
    EXPECT_TRUE(m_button->IsAlternate());
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), *wxRED);
    Send(wxEVT_MOTION, 5, 5, false);
    EXPECT_FALSE(m_button->IsAlternate());
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), kUp);

    // While down the set does not flip.
    Send(wxEVT_LEFT_DOWN, 5, 5, false);
    Send(wxEVT_MOTION, 6, 6, true);
    EXPECT_FALSE(m_button->IsAlternate());
    Send(wxEVT_LEFT_UP, 6, 6, true);
    // The press came without Shift, while the motion and the release had it. The reported value is
    // therefore not taken from the press, and it is true although the pictures did not flip.
    EXPECT_TRUE(m_button->WasShiftDown());
    Click(6, 6, false);
    EXPECT_FALSE(m_button->WasShiftDown());

    m_button->SetAlternate(true);
    EXPECT_EQ(PictureColour(m_button->GetCurrentPicture()), *wxRED);
}

TEST_F(AButtonTest, LatchingButtonTogglesOnEachClick)
{
    auto* latch = new AButton(m_frame, 1064, wxPoint(100, 10), wxSize(65, 75), true);
    latch->LoadButtonSkin("add", false, wxSize(0, 0));
    Send(wxEVT_ENTER_WINDOW, 5, 5, false, latch);
    EXPECT_EQ(latch->GetState(), AButton::STATE_HOVER);
    // The first click inside latches the button down, and leaving it does not release it. Only
    // another click that ends inside, or PopUp, does so below.
    Click(5, 5, false, latch);
    EXPECT_TRUE(latch->IsLatched());
    EXPECT_EQ(latch->GetState(), AButton::STATE_DOWN);
    Send(wxEVT_LEAVE_WINDOW, 200, 5, false, latch);
    EXPECT_EQ(latch->GetState(), AButton::STATE_DOWN);
    Send(wxEVT_LEFT_DOWN, 5, 5, false, latch);
    Send(wxEVT_LEFT_UP, 300, 5, false, latch);   // released outside: keeps its state
    EXPECT_EQ(latch->GetState(), AButton::STATE_DOWN);
    Click(5, 5, false, latch);
    EXPECT_FALSE(latch->IsLatched());
    EXPECT_EQ(latch->GetState(), AButton::STATE_HOVER);
    // Three presses but two commands, because the one released at x 300 sends none. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(DeliveredClicks(), (std::vector<int>{1064, 1064}));

    latch->PushDown();
    EXPECT_TRUE(latch->IsLatched());
    latch->PopUp();
    EXPECT_FALSE(latch->IsLatched());
    EXPECT_EQ(latch->GetState(), AButton::STATE_UP);
    latch->Enable(false);
    latch->PopUp();
    // PopUp on a disabled button does not bring it out of the disabled state.
    EXPECT_EQ(latch->GetState(), AButton::STATE_DISABLED);
}

TEST_F(AButtonTest, LosingTheMouseCaptureEndsThePress)
{
    Send(wxEVT_LEFT_DOWN, 5, 5);
    ASSERT_TRUE(m_button->IsPressed());
    wxMouseCaptureLostEvent lost(m_button->GetId());
    lost.SetEventObject(m_button);
    // The synthetic event only tells the button that the capture is gone; it does not take the
    // native capture away. The test therefore releases it below if the button still holds it,
    // checking first because ReleaseMouse requires a capture.
    m_button->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(m_button->IsPressed());
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
    if (m_button->HasCapture())
        m_button->ReleaseMouse();
    // With the press ended, a motion over the face must not show the button down again.
    Send(wxEVT_MOTION, 5, 5);
    EXPECT_EQ(m_button->GetState(), AButton::STATE_UP);
    EXPECT_TRUE(DeliveredClicks().empty());
}

TEST(AButtonCaptionTest, PlacementTable)
{
    // Bit 0x100 centres across and 0x200 aligns right; 0x800 centres down and 0x400 aligns to the
    // bottom with 4 pixels left free. For 0xD00 that gives x = (65 - 30) / 2 = 17 and y = 75 - 17
    // - 4 = 54, where centring would give y = 29. Halves are dropped: (20 - 31) / 2 is -5.
    struct Case { int align; wxSize window; wxSize text; wxPoint expected; };
    const Case cases[] = {
        {0x000, {65, 75}, {30, 13}, {0, 0}},
        {0x100, {65, 75}, {30, 13}, {17, 0}},
        {0x200, {65, 75}, {30, 13}, {35, 0}},
        {0x300, {65, 75}, {30, 13}, {17, 0}},     // centre wins over right
        {0x400, {65, 20}, {30, 13}, {0, 3}},
        {0x800, {65, 75}, {30, 14}, {0, 30}},
        {0xC00, {65, 20}, {30, 13}, {0, 3}},      // bottom wins over centre
        {0xD00, {65, 75}, {30, 17}, {17, 54}},
        {0x900, {112, 30}, {40, 17}, {36, 6}},
        {0x500, {80, 60}, {41, 17}, {19, 39}},
        {0x100, {20, 20}, {31, 13}, {-5, 0}},     // wider text: truncation toward zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(AButton::CaptionPosition(c.align, c.window, c.text), c.expected)
            << std::hex << c.align << std::dec << " window " << c.window.x << "x" << c.window.y;
}

// A caption wider than its button (a long word of some language) is drawn in the largest size
// below the caption font at which it fits between one-pixel margins, never below 8 points; one
// that fits keeps the caption font.
TEST_F(AButtonTest, ACaptionTooWideForTheButtonIsDrawnSmallerUntilItFits)
{
    wxClientDC dc(m_frame);
    const int full = AButton::CaptionFont().GetPointSize();
    // Measures with a font it sets itself on each call, so it does not matter which font the
    // previous measurement left in the DC.
    auto widthAt = [&dc](const wxString& text, int points) {
        wxFont font = AButton::CaptionFont();
        font.SetPointSize(points);
        dc.SetFont(font);
        return dc.GetTextExtent(text).GetWidth();
    };
    constexpr int kButton = 65;
    for (const char* word : {"Add", "Remove", "Entfernen", "Hinzufügen", "Zusammenführen"}) {
        // The words hold umlauts as UTF-8 bytes. Converting them explicitly keeps the measured
        // text independent of the current locale.
        const wxString caption = wxString::FromUTF8(word);
        SCOPED_TRACE(word);
        const int points = AButton::FittedCaptionFont(dc, caption, kButton).GetPointSize();
        ASSERT_LE(points, full);
        ASSERT_GE(points, 8);
        // One pixel of margin on each side leaves 65 - 2 = 63 pixels for the text.
        if (widthAt(caption, full) <= kButton - 2) {
            EXPECT_EQ(points, full);
        }
        // At 8 points the lower limit may have stopped the shrinking before the text fitted, so
        // the width is checked only above it.
        if (points > 8) {
            EXPECT_LE(widthAt(caption, points), kButton - 2);
        }
        // If the font was reduced, one point more must overflow the 63 pixels; otherwise the
        // search stopped too low.
        if (points < full) {
            EXPECT_GT(widthAt(caption, points + 1), kButton - 2) << "the largest size that fits";
        }
    }
    EXPECT_EQ(AButton::FittedCaptionFont(dc, "Ausgesprochen-lange-Beschriftung", kButton).GetPointSize(), 8);
}
