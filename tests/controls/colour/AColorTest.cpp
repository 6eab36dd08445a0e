// The shared pens and brushes, what each operation puts on a device context, the MIDI channel
// colours, the bevel and the colour gradient.
#include "controls/AColor.h"
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Compares AColor's shared pens and brushes, and the colours it computes, with fixed expected
// values. Colours are turned into CSS text first, so a failed comparison prints readable values.
// The scheme test reads the static objects directly, while the DcTest cases run one operation on a
// memory device context and read back the pen and brush it selected. The bevel is judged by the
// pixels it leaves on a bitmap, the gradient by the three bytes it returns. The pens and brushes
// are static and shared by the tests in the process, so a test that changes one has to put it
// back.
std::string Text(const wxColour& colour)
{
    return colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

// A memory device context on a small bitmap, with pen and brush reset.
class DcTest : public ::testing::Test {
protected:
    DcTest() : m_bitmap(40, 40, 24), m_dc(m_bitmap) {}
    // Starts each check from pure red, a colour that no table here expects, so an operation that
    // forgets to set its pen or brush fails instead of passing on a leftover. Resetting the
    // logical function undoes the wxINVERT that CursorColor leaves behind.
    void Reset()
    {
        m_dc.SetPen(*wxRED_PEN);
        m_dc.SetBrush(*wxRED_BRUSH);
        m_dc.SetLogicalFunction(wxCOPY);
    }
    std::string Pen() { return Text(m_dc.GetPen().GetColour()); }
    std::string Brush() { return Text(m_dc.GetBrush().GetColour()); }

    // The bitmap must stay declared before the device context: members are built in declaration
    // order and destroyed in reverse, so the bitmap exists before it is selected and outlives the
    // context that draws on it.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

} // namespace

TEST(AColorScheme, InitGivesEveryPenAndBrushItsColourOnce)
{
    AColor::Init();
    ASSERT_TRUE(AColor::inited);
    struct Case { const char* name; wxColour actual; wxColour expected; };
    const Case cases[] = {
        {"lightBrush0", AColor::lightBrush[0].GetColour(), wxColour(236, 236, 236)},
        {"lightBrush1", AColor::lightBrush[1].GetColour(), wxColour(204, 204, 255)},
        {"mediumBrush0", AColor::mediumBrush[0].GetColour(), wxColour(220, 220, 220)},
        {"mediumBrush1", AColor::mediumBrush[1].GetColour(), wxColour(180, 180, 192)},
        {"darkBrush0", AColor::darkBrush[0].GetColour(), wxColour(140, 140, 160)},
        {"darkBrush1", AColor::darkBrush[1].GetColour(), wxColour(148, 148, 170)},
        {"lightPen0", AColor::lightPen[0].GetColour(), wxColour(246, 246, 255)},
        {"lightPen1", AColor::lightPen[1].GetColour(), wxColour(204, 204, 255)},
        {"mediumPen0", AColor::mediumPen[0].GetColour(), wxColour(232, 232, 232)},
        {"mediumPen1", AColor::mediumPen[1].GetColour(), wxColour(180, 180, 192)},
        {"darkPen0", AColor::darkPen[0].GetColour(), wxColour(140, 140, 160)},
        {"darkPen1", AColor::darkPen[1].GetColour(), wxColour(0, 0, 0)},
        {"cursorPen", AColor::cursorPen.GetColour(), wxColour(0, 0, 0)},
        {"indicatorPen0", AColor::indicatorPen[0].GetColour(), wxColour(176, 0, 28)},
        {"indicatorPen1", AColor::indicatorPen[1].GetColour(), wxColour(36, 96, 46)},
        {"indicatorBrush0", AColor::indicatorBrush[0].GetColour(), wxColour(190, 129, 129)},
        {"indicatorBrush1", AColor::indicatorBrush[1].GetColour(), wxColour(28, 171, 51)},
        {"muteBrush0", AColor::muteBrush[0].GetColour(), wxColour(160, 170, 210)},
        {"muteBrush1", AColor::muteBrush[1].GetColour(), wxColour(160, 170, 190)},
        {"soloBrush", AColor::soloBrush.GetColour(), wxColour(160, 170, 210)},
        {"envelopeBrush", AColor::envelopeBrush.GetColour(), wxColour(110, 110, 220)},
        {"envelopePen", AColor::envelopePen.GetColour(), wxColour(110, 110, 220)},
        {"WideEnvelopePen", AColor::WideEnvelopePen.GetColour(), wxColour(110, 110, 220)},
        {"tooltipBrush", AColor::tooltipBrush.GetColour(), wxColour(250, 250, 215)},
    };
    // EXPECT, not ASSERT, lets the loop go on after a mismatch, so one run lists all wrong entries
    // by name.
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.actual), Text(c.expected)) << c.name;
    // envelopePen and WideEnvelopePen have the same colour, 110, 110, 220, so only the width tells
    // them apart.
    EXPECT_EQ(AColor::WideEnvelopePen.GetWidth(), 3);
    EXPECT_EQ(AColor::envelopePen.GetWidth(), 1);
    EXPECT_EQ(AColor::darkPen[0].GetStyle(), wxPENSTYLE_SOLID);

    // A second Init keeps what is there, even a colour changed since.
    AColor::soloBrush.SetColour(wxColour(1, 2, 3));
    // If Init built the scheme again, soloBrush would be back at 160, 170, 210 and the next
    // comparison would fail.
    AColor::Init();
    EXPECT_EQ(Text(AColor::soloBrush.GetColour()), Text(wxColour(1, 2, 3)));
    // Puts the shared brush back, because the "Solo on" row of the operations test expects 160,
    // 170, 210 from the same static object.
    AColor::soloBrush.SetColour(wxColour(160, 170, 210));
}

TEST_F(DcTest, OperationsSetPenAndBrush)
{
    using Op = void (*)(wxDC*);
    // The operations are captureless lambdas, which convert to a plain function pointer. Each one
    // fixes the flags for its row.
    struct Case { const char* name; Op op; wxColour pen; wxColour brush; };
    // A default-constructed wxColour is not IsOk, and the loop uses that as the mark for rows
    // whose pen colour is not compared.
    const wxColour none;   // the transparent pen: checked below
    // The flags pick the brush. Mute switched on takes 160, 170, 210 normally but 160, 170, 190
    // while soloing; switched off, it falls back to the medium brush, 220, 220, 220 when
    // unselected.
    const Case cases[] = {
        {"Light", [](wxDC* dc) { AColor::Light(dc, false); }, {246, 246, 255}, {236, 236, 236}},
        {"Light selected", [](wxDC* dc) { AColor::Light(dc, true); }, {204, 204, 255}, {204, 204, 255}},
        {"Medium", [](wxDC* dc) { AColor::Medium(dc, false); }, {232, 232, 232}, {220, 220, 220}},
        {"Medium selected", [](wxDC* dc) { AColor::Medium(dc, true); }, {180, 180, 192}, {180, 180, 192}},
        {"Dark", [](wxDC* dc) { AColor::Dark(dc, false); }, {140, 140, 160}, {140, 140, 160}},
        {"Dark selected", [](wxDC* dc) { AColor::Dark(dc, true); }, {0, 0, 0}, {148, 148, 170}},
        {"Solo on", [](wxDC* dc) { AColor::Solo(dc, true, true); }, {0, 0, 0}, {160, 170, 210}},
        {"Solo off", [](wxDC* dc) { AColor::Solo(dc, false, true); }, none, {180, 180, 192}},
        {"Mute on", [](wxDC* dc) { AColor::Mute(dc, true, false, false); }, {0, 0, 0}, {160, 170, 210}},
        {"Mute on soloing", [](wxDC* dc) { AColor::Mute(dc, true, false, true); }, {0, 0, 0}, {160, 170, 190}},
        {"Mute off", [](wxDC* dc) { AColor::Mute(dc, false, false, true); }, none, {220, 220, 220}},
        {"Indicator", [](wxDC* dc) { AColor::IndicatorColor(dc, false); }, {176, 0, 28}, {190, 129, 129}},
        {"Indicator which", [](wxDC* dc) { AColor::IndicatorColor(dc, true); }, {36, 96, 46}, {28, 171, 51}},
    };
    for (const Case& c : cases) {
        Reset();
        c.op(&m_dc);
        if (c.pen.IsOk()) {
            EXPECT_EQ(Pen(), Text(c.pen)) << c.name;
        }
        EXPECT_EQ(Brush(), Text(c.brush)) << c.name;
    }

    // Off: no outline at all.
    Reset();
    AColor::Solo(&m_dc, false, false);
    EXPECT_EQ(m_dc.GetPen().GetStyle(), wxPENSTYLE_TRANSPARENT);
    Reset();
    // Here the track is selected, unlike in the "Mute off" row, so the brush must be the selected
    // medium one, 180, 180, 192, and not 220, 220, 220.
    AColor::Mute(&m_dc, false, true, false);
    EXPECT_EQ(m_dc.GetPen().GetStyle(), wxPENSTYLE_TRANSPARENT);
    EXPECT_EQ(Brush(), Text(wxColour(180, 180, 192)));

    Reset();
    AColor::CursorColor(&m_dc);
    // wxINVERT flips the pixels already there, so drawing the same line a second time restores
    // them. The pen's black does not show in the result.
    EXPECT_EQ(m_dc.GetLogicalFunction(), wxINVERT);
    EXPECT_EQ(Pen(), Text(*wxBLACK));
}

TEST_F(DcTest, MidiChannelColours)
{
    struct Case { int channel; wxColour plain, light, dark; };
    // For channels 1 to 16 the light shade is 127 + c / 2 and the dark one c / 2, in whole
    // numbers: 102 gives 127 + 51 = 178 and 51. Numbers outside that range get a grey whose shades
    // are values of their own: 153 goes with 204 and 102, not with 203 and 76.
    const Case cases[] = {
        {1, {255, 102, 102}, {254, 178, 178}, {127, 51, 51}},
        {2, {204, 0, 0}, {229, 127, 127}, {102, 0, 0}},
        {3, {255, 117, 23}, {254, 185, 138}, {127, 58, 11}},
        {4, {255, 255, 0}, {254, 254, 127}, {127, 127, 0}},
        {5, {0, 204, 0}, {127, 229, 127}, {0, 102, 0}},
        {6, {0, 204, 204}, {127, 229, 229}, {0, 102, 102}},
        {7, {0, 0, 204}, {127, 127, 229}, {0, 0, 102}},
        {8, {153, 0, 255}, {203, 127, 254}, {76, 0, 127}},
        {9, {140, 97, 54}, {197, 175, 154}, {70, 48, 27}},
        {10, {120, 120, 120}, {187, 187, 187}, {60, 60, 60}},
        {11, {255, 175, 40}, {254, 214, 147}, {127, 87, 20}},
        {12, {102, 255, 102}, {178, 254, 178}, {51, 127, 51}},
        {13, {153, 255, 255}, {203, 254, 254}, {76, 127, 127}},
        {14, {153, 153, 255}, {203, 203, 254}, {76, 76, 127}},
        {15, {204, 102, 255}, {229, 178, 254}, {102, 51, 127}},
        {16, {255, 51, 204}, {254, 152, 229}, {127, 25, 102}},
        {0, {153, 153, 153}, {204, 204, 204}, {102, 102, 102}},
        {17, {153, 153, 153}, {204, 204, 204}, {102, 102, 102}},
        {-3, {153, 153, 153}, {204, 204, 204}, {102, 102, 102}},
    };
    for (const Case& c : cases) {
        Reset();
        AColor::MIDIChannel(&m_dc, c.channel);
        EXPECT_EQ(Pen(), Text(c.plain)) << c.channel;
        EXPECT_EQ(Brush(), Text(c.plain)) << c.channel;
        EXPECT_EQ(m_dc.GetPen().GetWidth(), 1);
        // No Reset is needed between the three calls: plain, light and dark differ in each row, so
        // a shade left over from the previous call cannot pass.
        AColor::LightMIDIChannel(&m_dc, c.channel);
        EXPECT_EQ(Pen(), Text(c.light)) << c.channel;
        EXPECT_EQ(Brush(), Text(c.light)) << c.channel;
        AColor::DarkMIDIChannel(&m_dc, c.channel);
        EXPECT_EQ(Pen(), Text(c.dark)) << c.channel;
        EXPECT_EQ(Brush(), Text(c.dark)) << c.channel;
    }
}

TEST(AColorBevel, LightsTheTopLeftWhenRaisedAndTheBottomRightWhenSunken)
{
    // The edge colours are those of lightPen[0] and darkPen[0]. The ground differs from both, so
    // an edge that was not drawn is noticed.
    const wxColour light(246, 246, 255), dark(140, 140, 160), ground(10, 20, 30);
    for (const bool up : {true, false}) {
        wxBitmap bitmap(40, 40, 24);
        {
            // The inner block ends the device context's life, which releases the bitmap before it
            // is converted to an image.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(ground));
            dc.Clear();
            wxRect r(5, 6, 20, 10);
            AColor::Bevel(dc, up, r);
        }
        const wxImage image = bitmap.ConvertToImage();
        const auto at = [&image](int x, int y) {
            return Text(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
        };
        const wxColour topLeft = up ? light : dark, bottomRight = up ? dark : light;
        EXPECT_EQ(at(12, 6), Text(topLeft)) << "top edge, up " << up;
        EXPECT_EQ(at(5, 11), Text(topLeft)) << "left edge, up " << up;
        // The right and bottom lines lie at x + width and y + height, 5 + 20 = 25 and 6 + 10 = 16,
        // one pixel beyond the last column and row that belong to the rectangle. The probes sit
        // mid-edge, away from the corners where light and dark lines meet.
        EXPECT_EQ(at(25, 11), Text(bottomRight)) << "right edge, up " << up;
        EXPECT_EQ(at(12, 16), Text(bottomRight)) << "bottom edge, up " << up;
        EXPECT_EQ(at(12, 11), Text(ground)) << "inside stays, up " << up;
        EXPECT_EQ(at(27, 17), Text(ground)) << "outside stays, up " << up;
    }
}

TEST(ColorGradient, Table)
{
    // Not-a-number compares false with both ends of the range, so a plain clamp would let it
    // through to the interpolation. Its row pins the result to the start colour.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float value; bool selected, grayscale; int r, g, b; };
    // Between two stops the colour is interpolated and cut to a whole number: 0.125 is halfway
    // from 191, 191, 191 to 76, 153, 255 and gives 133, 172, 223. Selection dims red and green
    // more than blue, turning white into 196, 196, 225. The grey scale runs the other way, from
    // 214 at 0 down to black at 1.
    const Case cases[] = {
        {0.0f, false, false, 191, 191, 191},
        {1.0f, false, false, 255, 255, 255},
        {1.0f, true, false, 196, 196, 225},
        {0.25f, false, false, 76, 153, 255},
        {0.5f, false, false, 229, 25, 229},
        {0.75f, false, false, 255, 0, 0},
        {0.125f, false, false, 133, 172, 223},
        {0.25f, true, false, 58, 117, 225},
        {0.0f, false, true, 214, 214, 214},
        {1.0f, false, true, 0, 0, 0},
        {0.5f, false, true, 107, 107, 107},
        {0.0f, true, true, 164, 164, 189},
        // Outside 0..1: the nearer end; not a number: the start.
        {-0.5f, false, false, 191, 191, 191},
        {1.5f, false, false, 255, 255, 255},
        {7.0f, true, false, 196, 196, 225},
        {nan, false, false, 191, 191, 191},
        {-1.0f, false, true, 214, 214, 214},
        {2.0f, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No row expects the value 1, so an output that is never written shows up as a failure.
        unsigned char r = 1, g = 1, b = 1;
        GetColorGradient(c.value, c.selected, c.grayscale, &r, &g, &b);
        // The cast makes a failure print a number; an unsigned char would be printed as a
        // character.
        EXPECT_EQ(int(r), c.r) << c.value << " sel " << c.selected << " gray " << c.grayscale;
        EXPECT_EQ(int(g), c.g) << c.value << " sel " << c.selected << " gray " << c.grayscale;
        EXPECT_EQ(int(b), c.b) << c.value << " sel " << c.selected << " gray " << c.grayscale;
    }
}
