#pragma once
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/pen.h>

// The light grey-blue drawing scheme of the slider and the rate status bar: shared pens and
// brushes, and operations that put a matching pen and brush on a device context.
//
// The pens and brushes exist for the whole run but receive their colours on first use: every
// operation calls Init() first. Where a member is a pair, index 0 is the normal look and index 1
// the selected (highlighted) one; a `selected` argument picks index 1 when true.
class AColor {
public:
    // Gives every pen and brush its colour; does nothing once done.
    static void Init();

    static void Light(wxDC* dc, bool selected);
    static void Medium(wxDC* dc, bool selected);
    static void Dark(wxDC* dc, bool selected);
    // On: black pen and the solo brush; off: no outline and the medium brush.
    static void Solo(wxDC* dc, bool on, bool selected);
    // On: black pen and the mute brush (index by `soloing`); off: no outline and the medium brush.
    static void Mute(wxDC* dc, bool on, bool selected, bool soloing);
    static void IndicatorColor(wxDC* dc, bool which);
    // Inverting raster operation with the cursor pen.
    static void CursorColor(wxDC* dc);
    // Pen and brush of a MIDI channel's colour (channels 1 to 16; others are grey). The light
    // form halves each component and adds 127, the dark form halves it.
    static void MIDIChannel(wxDC* dc, int channel);
    static void LightMIDIChannel(wxDC* dc, int channel);
    static void DarkMIDIChannel(wxDC* dc, int channel);
    // A raised (`up`) or sunken one-pixel outline around `r`, drawn at once into `dc`.
    static void Bevel(wxDC& dc, bool up, wxRect& r);

    // The colours of the MIDI channel forms above (grey for channels outside 1 to 16).
    static wxColour MIDIChannelColour(int channel);
    static wxColour LightMIDIChannelColour(int channel);
    static wxColour DarkMIDIChannelColour(int channel);

    static bool inited;

    static wxBrush lightBrush[2];
    static wxBrush mediumBrush[2];
    static wxBrush darkBrush[2];
    static wxPen lightPen[2];
    static wxPen mediumPen[2];
    static wxPen darkPen[2];
    static wxPen cursorPen;
    static wxPen indicatorPen[2];
    static wxBrush indicatorBrush[2];
    static wxBrush muteBrush[2];
    static wxBrush soloBrush;
    static wxBrush envelopeBrush;
    static wxPen envelopePen;
    static wxPen WideEnvelopePen;
    static wxBrush tooltipBrush;
};

// One colour of a five-step gradient (light grey, light blue, violet, red, white) for `value`
// from 0 to 1, or a grey ramp from light to black when `grayscale`; `selected` darkens it.
// A value outside 0 to 1 (or not a number) counts as the nearer end (0 for not a number).
void GetColorGradient(float value, bool selected, bool grayscale, unsigned char* red,
                      unsigned char* green, unsigned char* blue);
