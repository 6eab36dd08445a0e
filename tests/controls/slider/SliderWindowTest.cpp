// The slider in windows: pictures from the skin's thumb, painting, the tip window and its texts,
// and dragging with synthetic mouse events.
#include "SliderTestSupport.h"
#include "controls/AColor.h"
#include "controls/ASlider.h"
#include "controls/LWSlider.h"
#include "controls/TipPanel.h"
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/weakref.h>
#include <cmath>
#include <memory>
#include <string>

using namespace slidertest;

namespace {

// Gives a pixel in the same text form as Rgb, so that the two can be compared and a mismatch is
// readable in the test output.
std::string At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

std::string Rgb(int r, int g, int b)
{
    return wxColour(r, g, b).GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

// The slider under test: 112 x 30 in a panel at (30, 40) of the frame, at (10, 20) in the panel;
// with the 11 x 9 thumb its track runs from x 5 to 105 (length 100) on line y 21.
class SliderWindowTest : public ::testing::Test {
protected:
    // Sets up the skin folder first, so that "thumb.bmp" can be found once a test calls Skin. The
    // slider itself starts without pictures.
    void SetUp() override
    {
        m_skin = MakeThumbSkin(11, 9);
        m_frame = new RecordingFrame;
        m_panel = new wxPanel(m_frame, wxID_ANY, wxPoint(30, 40), wxSize(300, 200));
        // A second child keeps the frame from stretching the panel over its whole client area.
        new wxPanel(m_frame, wxID_ANY, wxPoint(400, 0), wxSize(10, 10));
        m_slider = new ASlider(m_panel, 1234, wxPoint(10, 20), wxSize(112, 30), "Volume");
        m_frame->Show();
    }
    void TearDown() override
    {
        // A test that stops in the middle of a drag leaves the mouse captured, and the capture
        // must be gone before the window is. The pointer is null when the test has destroyed the
        // slider itself.
        if (m_slider && m_slider->HasCapture())
            m_slider->ReleaseMouse();
        m_frame->Destroy();
        // The idle pass performs the deletion that Destroy scheduled for the frame and, with it,
        // its children.
        wxTheApp->ProcessIdle();
    }

    // Only the thumb gets a name; the final true asks for the pictures to be built at once.
    // Without a thumb the track would start at x 0 instead of 5, and the x positions used in these
    // tests would mean other values.
    void Skin() { m_slider->SetSkin("", "", "thumb.bmp", "", true); }
    LWSlider* Slider() const { return m_slider->GetSlider(); }
    TipPanel* Tip() const { return Slider()->GetTip(); }
    // The height is fixed at 10, since the value follows from x alone.
    void Mouse(wxEventType type, int x, bool shift = false, bool held = false)
    {
        SendMouse(m_slider, type, wxPoint(x, 10), shift, held);
    }
    // A motion event with the left button held, which is what the slider takes as a drag step.
    void Drag(int x, bool shift = false) { Mouse(wxEVT_MOTION, x, shift, true); }

    // What the slider paints into a fresh picture of its size (filled with a marker colour).
    wxImage Painted(bool highlighted, LWSlider* slider = nullptr)
    {
        // The slider draws one pixel narrower than its 112 pixel window. Marker pixels that
        // survive show where nothing was painted. The inner block releases the bitmap from the DC
        // before the conversion.
        wxBitmap bitmap(111, 30, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
            dc.Clear();
            (slider ? slider : Slider())->OnPaint(dc, highlighted);
        }
        return bitmap.ConvertToImage();
    }

    // Kept so that a test can also name the thumb by its absolute path.
    wxString m_skin;
    RecordingFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    // Owned by the panel. A test that destroys the slider must set this to null, because TearDown
    // looks at it.
    ASlider* m_slider = nullptr;
};

} // namespace

TEST_F(SliderWindowTest, WindowHoldsAPlainSliderWithItsId)
{
    EXPECT_EQ(Slider()->GetId(), 1234);
    EXPECT_EQ(Slider()->GetStyle(), LWSlider::STYLE_PLAIN);
    EXPECT_EQ(m_slider->GetName(), "panel");
    float minValue = -1, maxValue = -1;
    m_slider->GetRange(minValue, maxValue);
    EXPECT_EQ(minValue, 0);
    EXPECT_EQ(maxValue, 1);

    m_slider->SetStep(0.25f);
    EXPECT_EQ(m_slider->GetStep(), 0.25f);
    m_slider->SetRange(-2, 2, false);
    // A value above the range is pulled to its upper end, here 2.
    m_slider->SetValue(5);
    EXPECT_EQ(m_slider->GetValue(), 2);

    auto* unnamed = new ASlider(m_panel, wxID_ANY, wxPoint(0, 100), wxDefaultSize, "");
    // With wxID_ANY the toolkit picks the id. The inner slider has to carry that real id and not
    // -1, or its notifications could not be matched to the window.
    EXPECT_EQ(unnamed->GetSlider()->GetId(), unnamed->GetId());
    // A default size gives the slider the window's real size, not a negative one.
    EXPECT_GE(unnamed->GetSlider()->GetTrackLength(), 0);
    unnamed->SetSkin("", "", "thumb.bmp", "", true);
    EXPECT_TRUE(unnamed->GetSlider()->HasPictures());
}

TEST_F(SliderWindowTest, PicturesComeFromTheThumbPicture)
{
    EXPECT_FALSE(Slider()->HasPictures());
    // Before the pictures exist painting draws nothing.
    EXPECT_EQ(At(Painted(false), 50, 21), Rgb(1, 2, 3));

    Skin();
    ASSERT_TRUE(Slider()->HasPictures());
    EXPECT_EQ(Slider()->GetSkinName(2), "thumb.bmp");
    // The track follows from these numbers: half the thumb, 11 / 2 = 5, is kept free on the left,
    // and 111 - 11 = 100 pixels remain, which puts the right end at 105.
    EXPECT_EQ(Slider()->GetThumbSize(), wxSize(11, 9));
    EXPECT_EQ(Slider()->GetTrackLeft(), 5);
    EXPECT_EQ(Slider()->GetTrackRight(), 105);
    EXPECT_EQ(Slider()->GetTrackLength(), 100);
    EXPECT_EQ(Slider()->GetLineY(), 21);

    // The thumb's top-left colour becomes the medium colour; black stays black.
    const wxImage thumb = Slider()->GetThumbPicture(false).ConvertToImage();
    const wxImage thumbLit = Slider()->GetThumbPicture(true).ConvertToImage();
    EXPECT_EQ(At(thumb, 0, 0), Rgb(220, 220, 220));
    EXPECT_EQ(At(thumbLit, 0, 0), Rgb(180, 180, 192));
    // Only the grey of the top-left pixel is exchanged. The black pixel that MakeThumbSkin puts at
    // (5, 4) must survive, because the paint test finds the thumb's centre by it.
    EXPECT_EQ(At(thumb, 5, 4), Rgb(0, 0, 0));

    const wxImage back = Slider()->GetBackgroundPicture(false).ConvertToImage();
    ASSERT_EQ(back.GetSize(), wxSize(111, 30));
    struct Case { int x, y; std::string colour; const char* what; };
    // Shadows lie below what casts them: the line is on row 21 and its shadow on row 22. The first
    // two ticks are 10 pixels apart, at x 5 and 15, a tenth of the track. The second is shorter,
    // so the background stripe is still visible at row 16.
    const Case cases[] = {
        {50, 0, Rgb(231, 231, 231), "stripe row 0"},
        {50, 1, Rgb(239, 239, 239), "stripe row 1"},
        {50, 2, Rgb(255, 255, 255), "stripe row 2"},
        {10, 21, Rgb(232, 232, 232), "track line"},
        {10, 22, Rgb(140, 140, 160), "track shadow"},
        {5, 18, Rgb(246, 246, 255), "first tick"},
        {6, 19, Rgb(140, 140, 160), "first tick's shadow"},
        {15, 19, Rgb(246, 246, 255), "second tick"},
        {15, 16, Rgb(231, 231, 231), "above the short second tick"},
        {104, 18, Rgb(246, 246, 255), "last tick"},
        {7, 11, Rgb(0, 0, 0), "minus sign"},
        {100, 11, Rgb(0, 0, 0), "plus sign across"},
        {100, 13, Rgb(0, 0, 0), "plus sign down"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(back, c.x, c.y), c.colour) << c.what;
    const wxImage backLit = Slider()->GetBackgroundPicture(true).ConvertToImage();
    // The highlighted background has its own line colour; the plain one is (232, 232, 232) at the
    // same point.
    EXPECT_EQ(At(backLit, 10, 21), Rgb(180, 180, 192));

    // Another range with redraw builds them again; a missing thumb leaves none.
    m_slider->SetRange(-1, 1, true);
    EXPECT_TRUE(Slider()->HasPictures());
    m_slider->SetSkin("", "", "missing.bmp", "", true);
    // The earlier pictures must be dropped and not kept, so painting leaves the marker colour
    // again.
    EXPECT_FALSE(Slider()->HasPictures());
    EXPECT_EQ(At(Painted(false), 50, 21), Rgb(1, 2, 3));
    // An absolute path works as well.
    m_slider->SetSkin("", "", m_skin + "/thumb.bmp", "", true);
    EXPECT_TRUE(Slider()->HasPictures());
}

TEST_F(SliderWindowTest, PaintPutsTheThumbAtTheValue)
{
    Skin();
    struct Case { float value; int centreX; };
    const Case cases[] = {{0, 5}, {0.5f, 55}, {1, 105}, {0.25f, 30}};
    for (const Case& c : cases) {
        m_slider->SetValue(c.value);
        const wxImage painted = Painted(false);
        EXPECT_EQ(At(painted, c.centreX, 21), Rgb(0, 0, 0)) << c.value;
        EXPECT_EQ(At(painted, c.centreX - 5, 17), Rgb(220, 220, 220)) << c.value;   // thumb's corner
        EXPECT_EQ(At(painted, c.centreX, 0), Rgb(231, 231, 231)) << c.value;        // background above
    }
    // The last case left the value at 0.25, so the thumb is still centred on x 30. Only its colour
    // differs now.
    EXPECT_EQ(At(Painted(true), 30 - 5, 17), Rgb(180, 180, 192));

    // A real paint of the window works too.
    m_slider->Refresh();
    // Update forces the pending paint to happen here, inside the test. No pixels are compared.
    m_slider->Update();
}

TEST_F(SliderWindowTest, PressSetsTheValueAndDragStepsNotify)
{
    Skin();
    // The track starts at 5 and is 100 long, so x 35 gives (35 - 5) / 100 = 0.3.
    Mouse(wxEVT_LEFT_DOWN, 35);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 0.3f);
    EXPECT_TRUE(Slider()->IsDragging());
    EXPECT_TRUE(m_slider->HasCapture());
    ASSERT_NE(Tip(), nullptr);
    EXPECT_TRUE(Tip()->IsShown());
    EXPECT_TRUE(m_frame->notifications.empty()) << "a press does not notify";

    Drag(45);
    // x 45 gives 0.4, which is sent as 400 because notifications carry the place in the range as 0
    // to 1000.
    ASSERT_EQ(m_frame->notifications.size(), 1u);
    EXPECT_EQ(m_frame->notifications[0].id, 1234);
    EXPECT_EQ(m_frame->notifications[0].value, 400);
    // The event names the window as its source, not the inner slider object.
    EXPECT_EQ(m_frame->notifications[0].object, m_slider);

    Drag(45);   // no change, no notification
    EXPECT_EQ(m_frame->notifications.size(), 1u);

    // Past either end: the range's ends, carried as 1000 and 0.
    Drag(500);
    EXPECT_EQ(m_slider->GetValue(), 1);
    Drag(-50);
    EXPECT_EQ(m_slider->GetValue(), 0);
    // The first step to 0.4 plus one for each end. The repeated step to 45 added none.
    ASSERT_EQ(m_frame->notifications.size(), 3u);
    EXPECT_EQ(m_frame->notifications[1].value, 1000);
    EXPECT_EQ(m_frame->notifications[2].value, 0);

    // Motion without a held button does not drag.
    Mouse(wxEVT_MOTION, 80);
    EXPECT_EQ(m_slider->GetValue(), 0);

    // Released where the thumb already is. The release ends the drag, gives the mouse back and
    // hides the tip without a notification of its own.
    Mouse(wxEVT_LEFT_UP, -50);
    EXPECT_FALSE(Slider()->IsDragging());
    EXPECT_FALSE(m_slider->HasCapture());
    EXPECT_FALSE(Tip()->IsShown());
    // A hidden tip is also moved away from the window's visible area.
    EXPECT_EQ(Tip()->GetPosition(), wxPoint(-1000, -1000));
    EXPECT_EQ(m_frame->notifications.size(), 3u);

    // Motion after the release changes nothing.
    Drag(80);
    // The button counts as held in this motion, so it is the ended drag that makes the slider
    // ignore it.
    EXPECT_EQ(m_slider->GetValue(), 0);
}

TEST_F(SliderWindowTest, DuringADragPressesAndSetValueAreIgnored)
{
    Skin();
    Mouse(wxEVT_LEFT_DOWN, 35);
    // If it were taken, a press at 85 would move the value to 0.8. Neither button may restart or
    // shift a running drag.
    Mouse(wxEVT_LEFT_DOWN, 85);
    Mouse(wxEVT_RIGHT_DOWN, 85);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 0.3f);
    // While the user holds the thumb the program cannot move it. The same call works after the
    // release below, which shows that the drag was what blocked it.
    m_slider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 0.3f);
    Mouse(wxEVT_LEFT_UP, 35);
    m_slider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 0.9f);
    // Neither the press nor SetValue sends a command; only drag steps that change the value do.
    EXPECT_TRUE(m_frame->notifications.empty());
}

TEST_F(SliderWindowTest, LosingTheCaptureEndsTheDrag)
{
    Skin();
    Mouse(wxEVT_LEFT_DOWN, 35);
    ASSERT_TRUE(Slider()->IsDragging());
    // The toolkit reports the loss after the capture is gone.
    m_slider->ReleaseMouse();
    // The capture has already been released at this point, so the handler has to end the drag
    // without releasing the mouse a second time.
    wxMouseCaptureLostEvent lost(m_slider->GetId());
    lost.SetEventObject(m_slider);
    m_slider->GetEventHandler()->ProcessEvent(lost);
    EXPECT_FALSE(Slider()->IsDragging());
    EXPECT_FALSE(Tip()->IsShown());
    // A new press starts a new drag.
    Mouse(wxEVT_LEFT_DOWN, 55);
    EXPECT_TRUE(Slider()->IsDragging());
    // (55 - 5) / 100 = 0.5, so the new press is handled in full and not swallowed by a leftover
    // drag state.
    EXPECT_FLOAT_EQ(m_slider->GetValue(), 0.5f);
    Mouse(wxEVT_LEFT_UP, 55);
}

TEST_F(SliderWindowTest, TipTexts)
{
    struct Case { int style; const char* name; float value; const char* text; };
    // For the decibel style the value column is in decibels. A positive value gets a plus sign,
    // zero gets none, and whole numbers lose their decimals. Pan shows the size as a percentage
    // and the side as a word. The plain style leaves the text empty.
    const Case cases[] = {
        {LWSlider::STYLE_FRACTION, "Gain", 0.5f, "Gain: 0.5"},
        {LWSlider::STYLE_FRACTION, "Gain", 0, "Gain: 0.0"},
        {LWSlider::STYLE_FRACTION, "Gain", 1, "Gain: 1.0"},
        {LWSlider::STYLE_DB, "Gain", 3, "Gain: +3 dB"},
        {LWSlider::STYLE_DB, "Gain", -4.5f, "Gain: -4.5 dB"},
        {LWSlider::STYLE_DB, "Gain", 0, "Gain: 0 dB"},
        {LWSlider::STYLE_DB, "Gain", 10, "Gain: +10 dB"},
        {LWSlider::STYLE_DB, "Gain", 1.5f, "Gain: +1.5 dB"},
        {LWSlider::STYLE_DB, "Gain", -36, "Gain: -36 dB"},
        {LWSlider::STYLE_DB, "Gain", 36, "Gain: +36 dB"},
        {LWSlider::STYLE_PAN, "Pan", 0.25f, "Pan: 25% Right"},
        {LWSlider::STYLE_PAN, "Pan", -1, "Pan: 100% Left"},
        {LWSlider::STYLE_PAN, "Pan", 0, "Pan: Center"},
        {LWSlider::STYLE_PAN, "Pan", 1, "Pan: 100% Right"},
        {LWSlider::STYLE_PAN, "Pan", -0.3f, "Pan: 30% Left"},
        {LWSlider::STYLE_PLAIN, "Plain", 0.5f, ""},
    };
    for (const Case& c : cases) {
        const bool decibels = c.style == LWSlider::STYLE_DB;
        LWSlider slider(m_panel, wxPoint(0, 0), wxSize(102, 20), c.name, "", "", "", "",
                        decibels ? -36.0f : (c.style == LWSlider::STYLE_PAN ? -1.0f : 0.0f),
                        decibels ? 36.0f : 1.0f, 0, false, c.style, false);
        // SetValue takes an amplitude for the decibel style, so the wanted decibels are converted
        // first: 3 dB becomes 10^(3 / 20), about 1.41, which the slider stores as 3 again.
        slider.SetValue(decibels ? std::pow(10.0f, c.value / 20) : c.value);
        // Writes the text for the current value into the tip without a mouse event.
        slider.FormatPopWin();
        ASSERT_NE(slider.GetTip(), nullptr);
        EXPECT_EQ(slider.GetTip()->GetText(), c.text) << c.style << " " << c.value;
    }
}

TEST_F(SliderWindowTest, TipSizingTextAndParent)
{
    struct Case { int style; const char* name; const char* sizing; };
    // The sizing text is the name followed by zeros as a placeholder for the value. It sets the
    // tip's size, so the size does not depend on the value shown. An empty name leaves it empty.
    const Case cases[] = {
        {LWSlider::STYLE_FRACTION, "Gain", "Gain: 000000"},
        {LWSlider::STYLE_PLAIN, "Gain", "Gain: 000000"},
        {LWSlider::STYLE_DB, "Gain", "Gain: 000000000"},
        {LWSlider::STYLE_PAN, "Pan", "Pan: 000000000"},
        {LWSlider::STYLE_DB, "", ""},
    };
    for (const Case& c : cases) {
        LWSlider slider(m_panel, wxPoint(0, 0), wxSize(102, 20), c.name, c.style, false);
        TipPanel* tip = slider.GetTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->GetSizingText(), c.sizing);
        // Until the first value is formatted, the tip holds the sizing text itself.
        EXPECT_EQ(tip->GetText(), c.sizing);
        EXPECT_EQ(tip->GetParent(), m_frame) << "the tip belongs to the top-level window";
        EXPECT_FALSE(tip->IsShown());
        EXPECT_EQ(tip->GetName(), "panel");
    }
}

TEST_F(SliderWindowTest, TipSitsCentredBelowTheSliderInTopLevelCoordinates)
{
    Skin();
    Mouse(wxEVT_LEFT_DOWN, 35);
    // (111 / 2, 30 + 1) in the slider, plus the slider's (10, 20) and the panel's (30, 40).
    const wxSize size = Tip()->GetSize();
    // Measured in the tip's own font; the tip is 4 pixels larger than the text both ways.
    int width = 0, height = 0;
    const wxFont font = TipPanel::TipFont();
    Tip()->GetTextExtent("Volume: 000000", &width, &height, nullptr, nullptr, &font);
    EXPECT_EQ(size, wxSize(width + 4, height + 4));
    // Worked out: x is 30 + 10 + 55 = 95, less half the tip's width, and y is 40 + 20 + 31 = 91.
    EXPECT_EQ(Tip()->GetPosition(), wxPoint(95 - size.x / 2, 91));
    Mouse(wxEVT_LEFT_UP, 35);

    // A tip that would start left of the window starts at 0.
    LWSlider slider(m_panel, wxPoint(0, 0), wxSize(40, 20), "A rather long name for a small slider",
                    LWSlider::STYLE_FRACTION, false);
    // This slider has no window of its own, so the events go to it directly, and the panel that
    // owns it takes the capture.
    wxMouseEvent press = MouseEvent(wxEVT_LEFT_DOWN, wxPoint(10, 5));
    slider.OnMouseEvent(press);
    // Makes sure the case is the intended one. The slider's centre is at 39 / 2 + 30 = 49 in the
    // frame, so the tip has to reach more than 49 pixels to the left before it is held at 0.
    ASSERT_GT(slider.GetTip()->GetSize().x / 2, 19 + 30);
    EXPECT_EQ(slider.GetTip()->GetPosition(), wxPoint(0, 20 + 1 + 40));
    wxMouseEvent release = MouseEvent(wxEVT_LEFT_UP, wxPoint(10, 5));
    // Ends the drag before the slider goes out of scope, so that the panel gives the mouse back.
    slider.OnMouseEvent(release);
    EXPECT_FALSE(m_panel->HasCapture());
}

TEST_F(SliderWindowTest, ShiftGivesFineStepsOnlyWhenAllowed)
{
    for (const bool fine : {true, false}) {
        // Both rounds report to the same frame, so the count starts again for each.
        m_frame->notifications.clear();
        LWSlider slider(m_panel, wxPoint(0, 0), wxSize(102, 20), "Gain", "", "", "", "", -36, 36, 3, fine,
                        LWSlider::STYLE_DB, false);
        // A slider without its own window has to be given an id by hand. It is what the
        // notifications carry, with the owning panel as their object.
        slider.SetId(77);
        wxMouseEvent press = MouseEvent(wxEVT_LEFT_DOWN, wxPoint(50, 5));
        slider.OnMouseEvent(press);
        EXPECT_EQ(slider.GetStoredValue(), 0);
        wxMouseEvent shiftDrag = MouseEvent(wxEVT_MOTION, wxPoint(52, 5), true, true);
        slider.OnMouseEvent(shiftDrag);
        wxMouseEvent drag = MouseEvent(wxEVT_MOTION, wxPoint(53, 5), false, true);
        slider.OnMouseEvent(drag);
        wxMouseEvent release = MouseEvent(wxEVT_LEFT_UP, wxPoint(53, 5));
        slider.OnMouseEvent(release);

        // On this track x 52 means -36 + 72 * 0.52 = 1.44 dB, sent as 37.44 / 72 * 1000 = 520. x
        // 53 means 2.16 dB, which rounds to the step at 3 dB and is sent as 39 / 72 * 1000 =
        // 541.67, cut to 541.
        if (fine) {
            ASSERT_EQ(m_frame->notifications.size(), 2u);
            EXPECT_EQ(m_frame->notifications[0].id, 77);
            EXPECT_EQ(m_frame->notifications[0].value, 520);   // 1.44 dB
            EXPECT_EQ(m_frame->notifications[0].object, m_panel);
            EXPECT_EQ(m_frame->notifications[1].value, 541);   // 3 dB
        } else {
            // Shift is ignored: 52 rounds to 0 dB, no change; 53 gives 3 dB.
            ASSERT_EQ(m_frame->notifications.size(), 1u);
            EXPECT_EQ(m_frame->notifications[0].value, 541);
        }
        EXPECT_EQ(slider.GetTip()->GetText(), "Gain: +3 dB");
    }
}

TEST_F(SliderWindowTest, DegenerateSlidersDragWithoutHarm)
{
    // Equal minimum and maximum: dragging never changes the value, so nothing is sent.
    LWSlider flat(m_panel, wxPoint(0, 0), wxSize(102, 20), "Flat", "", "", "", "", 5, 5, 1, false,
                  LWSlider::STYLE_FRACTION, false);
    // A full drag: press, one step to the right, one past the left end, release.
    for (const auto& [type, x, held] : {std::tuple{wxEVT_LEFT_DOWN, 50, false}, {wxEVT_MOTION, 90, true},
                                        {wxEVT_MOTION, -10, true}, {wxEVT_LEFT_UP, 0, false}}) {
        wxMouseEvent event = MouseEvent(type, wxPoint(x, 5), false, held);
        flat.OnMouseEvent(event);
    }
    EXPECT_EQ(flat.GetValue(), 5);
    EXPECT_TRUE(m_frame->notifications.empty());

    // A slider two pixels wide, narrower than its thumb: pictures of its size, ends at once.
    auto* narrow = new ASlider(m_panel, 99, wxPoint(0, 150), wxSize(2, 30), "Narrow");
    narrow->SetSkin("", "", "thumb.bmp", "", true);
    EXPECT_TRUE(narrow->GetSlider()->HasPictures());
    // The width left is 2 - 1 = 1, less than the 11 of the thumb, so the length is held at 0 and
    // does not become negative.
    EXPECT_EQ(narrow->GetSlider()->GetTrackLength(), 0);
    // The track's one point is at x 5 (half the thumb): left of it the minimum, from it the maximum.
    SendMouse(narrow, wxEVT_LEFT_DOWN, wxPoint(0, 5));
    EXPECT_EQ(narrow->GetValue(), 0);
    SendMouse(narrow, wxEVT_MOTION, wxPoint(6, 5), false, true);
    SendMouse(narrow, wxEVT_MOTION, wxPoint(-1, 5), false, true);
    SendMouse(narrow, wxEVT_LEFT_UP, wxPoint(-1, 5));
    // The press at x 0 set the minimum without notifying. The step to 6 is right of the point and
    // gives the maximum, the step to -1 goes back to the minimum.
    ASSERT_EQ(m_frame->notifications.size(), 2u);
    EXPECT_EQ(m_frame->notifications[0].value, 1000);
    EXPECT_EQ(m_frame->notifications[1].value, 0);
    Painted(false, narrow->GetSlider());
    narrow->Refresh();
    narrow->Update();

    // A one-pixel ASlider: no width left at all.
    auto* sliver = new ASlider(m_panel, 98, wxPoint(10, 150), wxSize(1, 30), "Sliver");
    // Painting and a full click only have to run through here; no result is compared.
    sliver->SetSkin("", "", "thumb.bmp", "", true);
    Painted(false, sliver->GetSlider());
    SendMouse(sliver, wxEVT_LEFT_DOWN, wxPoint(0, 5));
    SendMouse(sliver, wxEVT_LEFT_UP, wxPoint(0, 5));
}

TEST_F(SliderWindowTest, TipWindowIsReplacedAndReleased)
{
    // A weak reference turns null when its window is destroyed, so it can be tested afterwards
    // without touching freed memory.
    wxWeakRef<TipPanel> first(Tip());
    ASSERT_TRUE(first);
    m_slider->RecreateTipWin();
    EXPECT_FALSE(first) << "the old tip is destroyed";
    wxWeakRef<TipPanel> second(Tip());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsShown());

    // Destroying the slider in the middle of a drag releases the mouse and the tip.
    Skin();
    Mouse(wxEVT_LEFT_DOWN, 35);
    ASSERT_TRUE(m_slider->HasCapture());
    // Destroying a child window deletes it at once, unlike a top-level one, so the checks below
    // need no idle pass. The pointer is cleared for TearDown.
    m_slider->Destroy();
    m_slider = nullptr;
    EXPECT_FALSE(second);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(SliderWindowTest, TopLevelWindowMayGoFirst)
{
    // The frame destroys the tip (its child) and the slider in whatever order it likes.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "second", wxPoint(0, 0), wxSize(200, 100));
    auto* slider = new ASlider(frame, 5, wxPoint(0, 0), wxSize(112, 30), "Other");
    // The tip is a child of the frame although the slider uses it, so it can disappear while the
    // slider still exists. The slider's own cleanup has to cope with that.
    wxWeakRef<TipPanel> tip(slider->GetSlider()->GetTip());
    frame->Show();
    frame->Destroy();
    // The frame and its children are really deleted here, not in Destroy.
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(tip);
}
