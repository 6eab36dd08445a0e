/*
 * Prepares device contexts for drawing in one shared colour scheme and computes colours for MIDI
 * channels and a value gradient. The pens and brushes are static and empty until Init fills them,
 * and the operations that take a device context trigger that themselves. They leave their pen and
 * brush selected in the context, so a caller that needs the earlier ones must save them. The
 * channel colour functions and the gradient work from constant tables and touch none of the shared
 * objects.
 */
#include "controls/AColor.h"
#include <cmath>

// Set at the very end of Init. It is a plain flag without a lock, so first use must not happen on
// two threads at once.
bool AColor::inited = false;

// Default-constructed pens and brushes are not valid for drawing, so code that reads these members
// directly has to call Init beforehand.
wxBrush AColor::lightBrush[2];
wxBrush AColor::mediumBrush[2];
wxBrush AColor::darkBrush[2];
wxPen AColor::lightPen[2];
wxPen AColor::mediumPen[2];
wxPen AColor::darkPen[2];
wxPen AColor::cursorPen;
wxPen AColor::indicatorPen[2];
wxBrush AColor::indicatorBrush[2];
// The index here is the soloing state, not the selection as in the light, medium and dark pairs.
wxBrush AColor::muteBrush[2];
wxBrush AColor::soloBrush;
wxBrush AColor::envelopeBrush;
wxPen AColor::envelopePen;
wxPen AColor::WideEnvelopePen;
wxBrush AColor::tooltipBrush;

namespace {

struct Rgb {
    unsigned char red, green, blue;
};

// Indexed by channel number minus one: channel 1 is entry 0 and channel 16 is entry 15.
constexpr Rgb kMidiChannels[16] = {
    {255, 102, 102}, {204, 0, 0},     {255, 117, 23},  {255, 255, 0},
    {0, 204, 0},     {0, 204, 204},   {0, 0, 204},     {153, 0, 255},
    {140, 97, 54},   {120, 120, 120}, {255, 175, 40},  {102, 255, 102},
    {153, 255, 255}, {153, 153, 255}, {204, 102, 255}, {255, 51, 204},
};

// Guards the table lookups below; without it channel 0 would read index -1.
bool IsMidiChannel(int channel)
{
    return channel >= 1 && channel <= 16;
}

// Builds a new pen and brush on each call instead of using the shared ones. Pen and brush get the
// same colour, so a shape drawn afterwards has no visible outline.
void SetSolid(wxDC* dc, const wxColour& colour)
{
    dc->SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    dc->SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
}

// Taking the array by reference fixes its length at two, so a single brush or an array of another
// size does not compile.
void Pair(wxBrush (&brushes)[2], const wxColour& normal, const wxColour& selected)
{
    brushes[0] = wxBrush(normal, wxBRUSHSTYLE_SOLID);
    brushes[1] = wxBrush(selected, wxBRUSHSTYLE_SOLID);
}

void Pair(wxPen (&pens)[2], const wxColour& normal, const wxColour& selected)
{
    pens[0] = wxPen(normal, 1, wxPENSTYLE_SOLID);
    pens[1] = wxPen(selected, 1, wxPENSTYLE_SOLID);
}

} // namespace

void AColor::Init()
{
    if (inited)
        return;
    Pair(lightBrush, wxColour(236, 236, 236), wxColour(204, 204, 255));
    Pair(mediumBrush, wxColour(220, 220, 220), wxColour(180, 180, 192));
    Pair(darkBrush, wxColour(140, 140, 160), wxColour(148, 148, 170));
    Pair(lightPen, wxColour(246, 246, 255), wxColour(204, 204, 255));
    Pair(mediumPen, wxColour(232, 232, 232), wxColour(180, 180, 192));
    Pair(darkPen, wxColour(140, 140, 160), wxColour(0, 0, 0));
    cursorPen = wxPen(wxColour(0, 0, 0), 1, wxPENSTYLE_SOLID);
    Pair(indicatorPen, wxColour(176, 0, 28), wxColour(36, 96, 46));
    Pair(indicatorBrush, wxColour(190, 129, 129), wxColour(28, 171, 51));
    Pair(muteBrush, wxColour(160, 170, 210), wxColour(160, 170, 190));
    soloBrush = wxBrush(wxColour(160, 170, 210), wxBRUSHSTYLE_SOLID);
    envelopeBrush = wxBrush(wxColour(110, 110, 220), wxBRUSHSTYLE_SOLID);
    envelopePen = wxPen(wxColour(110, 110, 220), 1, wxPENSTYLE_SOLID);
    WideEnvelopePen = wxPen(wxColour(110, 110, 220), 3, wxPENSTYLE_SOLID);
    tooltipBrush = wxBrush(wxColour(250, 250, 215), wxBRUSHSTYLE_SOLID);
    inited = true;
}

void AColor::Light(wxDC* dc, bool selected)
{
    Init();
    // The same index picks brush and pen, which keeps fill and outline in the same look.
    const int index = selected ? 1 : 0;
    dc->SetBrush(lightBrush[index]);
    dc->SetPen(lightPen[index]);
}

void AColor::Medium(wxDC* dc, bool selected)
{
    Init();
    const int index = selected ? 1 : 0;
    dc->SetBrush(mediumBrush[index]);
    dc->SetPen(mediumPen[index]);
}

void AColor::Dark(wxDC* dc, bool selected)
{
    Init();
    const int index = selected ? 1 : 0;
    dc->SetBrush(darkBrush[index]);
    dc->SetPen(darkPen[index]);
}

// The selected look matters only while off; when on, the solo brush is used whatever `selected`
// says.
void AColor::Solo(wxDC* dc, bool on, bool selected)
{
    Init();
    if (on) {
        dc->SetPen(*wxBLACK_PEN);
        dc->SetBrush(soloBrush);
    } else {
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->SetBrush(mediumBrush[selected ? 1 : 0]);
    }
}

void AColor::Mute(wxDC* dc, bool on, bool selected, bool soloing)
{
    Init();
    if (on) {
        dc->SetPen(*wxBLACK_PEN);
        dc->SetBrush(muteBrush[soloing ? 1 : 0]);
    } else {
        dc->SetPen(*wxTRANSPARENT_PEN);
        dc->SetBrush(mediumBrush[selected ? 1 : 0]);
    }
}

void AColor::IndicatorColor(wxDC* dc, bool which)
{
    Init();
    const int index = which ? 1 : 0;
    dc->SetPen(indicatorPen[index]);
    dc->SetBrush(indicatorBrush[index]);
}

// Leaves the context in inverting mode, so the caller must set wxCOPY again before normal drawing.
// Inverting the same pixels twice restores them, so a cursor line can be erased by drawing it a
// second time. The brush is not changed.
void AColor::CursorColor(wxDC* dc)
{
    Init();
    dc->SetLogicalFunction(wxINVERT);
    dc->SetPen(cursorPen);
}

wxColour AColor::MIDIChannelColour(int channel)
{
    if (!IsMidiChannel(channel))
        return wxColour(153, 153, 153);
    const Rgb& c = kMidiChannels[channel - 1];
    return wxColour(c.red, c.green, c.blue);
}

wxColour AColor::LightMIDIChannelColour(int channel)
{
    if (!IsMidiChannel(channel))
        return wxColour(204, 204, 204);
    const Rgb& c = kMidiChannels[channel - 1];
    // Halving first keeps the sum within a byte: 255 gives 127 + 127 = 254. Channel 2 (204, 0, 0)
    // becomes (229, 127, 127).
    return wxColour(c.red / 2 + 127, c.green / 2 + 127, c.blue / 2 + 127);
}

wxColour AColor::DarkMIDIChannelColour(int channel)
{
    if (!IsMidiChannel(channel))
        return wxColour(102, 102, 102);
    const Rgb& c = kMidiChannels[channel - 1];
    // Integer halves round down: channel 3 (255, 117, 23) becomes (127, 58, 11).
    return wxColour(c.red / 2, c.green / 2, c.blue / 2);
}

void AColor::MIDIChannel(wxDC* dc, int channel)
{
    Init();
    SetSolid(dc, MIDIChannelColour(channel));
}

void AColor::LightMIDIChannel(wxDC* dc, int channel)
{
    Init();
    SetSolid(dc, LightMIDIChannelColour(channel));
}

void AColor::DarkMIDIChannel(wxDC* dc, int channel)
{
    Init();
    SetSolid(dc, DarkMIDIChannelColour(channel));
}

// Draws two sides in one shade and the other two in the opposite one, leaving the interior
// untouched. The right and bottom lines lie at x + w and y + h, so the outline covers w + 1 by h +
// 1 pixels; callers that must stay inside an area pass a rectangle one pixel smaller each way.
void AColor::Bevel(wxDC& dc, bool up, wxRect& r)
{
    Init();
    const int x = r.x, y = r.y, w = r.width, h = r.height;
    if (up)
        Light(&dc, false);
    else
        Dark(&dc, false);
    dc.DrawLine(x, y, x + w, y);
    dc.DrawLine(x, y, x, y + h);

    if (up)
        Dark(&dc, false);
    else
        Light(&dc, false);
    dc.DrawLine(x + w, y, x + w, y + h);
    // DrawLine leaves out its end point, so the extra pixel is what fills the bottom-right corner.
    dc.DrawLine(x, y + h, x + w + 1, y + h);
}

void GetColorGradient(float value, bool selected, bool grayscale, unsigned char* red,
                      unsigned char* green, unsigned char* blue)
{
    // The gradient table has five points: anything outside 0..1 would index past it.
    if (!(value >= 0.0f))
        value = 0.0f;
    // The check before this one is written as a negation because comparisons with NaN are false;
    // NaN has therefore already become 0 here.
    if (value > 1.0f)
        value = 1.0f;

    float r, g, b;
    if (grayscale) {
        // Runs from 0.84 at value 0 (byte 214) down to 0 at value 1.
        r = g = b = static_cast<float>(0.84 - 0.84 * static_cast<double>(value));
    } else {
        static const float points[5][3] = {
            {0.75f, 0.75f, 0.75f},   // light grey
            {0.30f, 0.60f, 1.00f},   // light blue
            {0.90f, 0.10f, 0.90f},   // violet
            {1.00f, 0.00f, 0.00f},   // red
            {1.00f, 1.00f, 1.00f},   // white
        };
        // Four equal segments lie between the five points. For value 0.6 the scaled position is
        // 2.4, so left is 2, right is 3 and the weight is 0.4, giving (0.94, 0.06, 0.54), between
        // violet and red.
        const int left = static_cast<int>(value * 4);
        // Value 1 lands exactly on the last point; without the cap, right would be 5 and read past
        // the table.
        const int right = left == 4 ? 4 : left + 1;
        const float weight = value * 4 - static_cast<float>(left);
        r = (1 - weight) * points[left][0] + weight * points[right][0];
        g = (1 - weight) * points[left][1] + weight * points[right][1];
        b = (1 - weight) * points[left][2] + weight * points[right][2];
    }

    // Blue is reduced less than red and green, which gives a bluish tint: white becomes (196, 196,
    // 225). The factors are below 1, so the components still fit a byte.
    if (selected) {
        r *= 0.77f;
        g *= 0.77f;
        b *= 0.885f;
    }

    *red = static_cast<unsigned char>(255 * r);
    *green = static_cast<unsigned char>(255 * g);
    *blue = static_cast<unsigned char>(255 * b);
}
