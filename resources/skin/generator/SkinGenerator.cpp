// Draws every picture of the shipped skins, and the about box's background, into a folder:
//   skin_generator <output folder>
// writes <output>/skin/<skin>/*.bmp|png|gif and <output>/bg_about.png.
// The skins share one set of shapes and differ by palette, so restyling means editing a palette.
#include "Canvas.h"
#include "Icons.h"
#include "Wordmark.h"
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <cstdio>
#include <string>
#include <vector>

using namespace skingen;

namespace {

// The colours of one skin, read by the drawing functions through Writer::P(). Both palette
// functions must set each field; one left out stays opaque black, the default of Colour.
struct Palette {
    // Folder name below <output>/skin. It must differ between palettes, or the second skin
    // overwrites the pictures of the first.
    std::string folder;
    Colour frame;          // the window colour around the panels
    Colour barTop;         // toolbar gradient
    Colour barBottom;
    Colour card;           // panel surfaces
    Colour cardBorder;
    Colour field;          // text fields (status line)
    Colour ink;            // icons
    Colour inkMuted;       // disabled icons
    Colour badge;          // round button faces
    Colour badgeBorder;
    // Faces of primary buttons, pressed faces of the others, and marks of selection.
    Colour accent;
    // Pressed primary faces, the rings around accent-coloured buttons, and the stems of the trim
    // markers.
    Colour accentDark;
    Colour accentSoft;     // hover tint
    Colour accentSofter;   // pressed tint
    Colour onAccent;       // icons on the accent colour
    // Top colour of an unselected page tab.
    Colour tabIdle;
    Colour note;           // description box
    // The video area in the small preview picture.
    Colour video;
};

// Also supplies the accent and border colours of the about box's background, so a change here
// restyles bg_about.png too.
Palette LightPalette()
{
    Palette p;
    p.folder = "default";
    p.frame = Rgb(246, 245, 244);
    p.barTop = Rgb(255, 255, 255);
    p.barBottom = Rgb(238, 241, 245);
    p.card = Rgb(251, 251, 252);
    p.cardBorder = Rgb(212, 216, 222);
    p.field = Rgb(255, 255, 255);
    p.ink = Rgb(52, 60, 72);
    p.inkMuted = Rgb(178, 184, 192);
    p.badge = Rgb(255, 255, 255);
    p.badgeBorder = Rgb(208, 213, 220);
    p.accent = Rgb(37, 110, 222);
    p.accentDark = Rgb(24, 84, 180);
    p.accentSoft = Rgb(229, 238, 252);
    p.accentSofter = Rgb(208, 224, 249);
    p.onAccent = Rgb(255, 255, 255);
    p.tabIdle = Rgb(236, 239, 243);
    p.note = Rgb(250, 250, 251);
    p.video = Rgb(0, 0, 0);
    return p;
}

Palette DarkPalette()
{
    Palette p;
    p.folder = "dark";
    // The same window colour as in the light skin. It shows in the corners outside the rounded
    // cards.
    p.frame = Rgb(246, 245, 244);
    p.barTop = Rgb(58, 63, 71);
    p.barBottom = Rgb(43, 47, 54);
    p.card = Rgb(38, 42, 48);
    p.cardBorder = Rgb(24, 27, 31);
    p.field = Rgb(30, 33, 38);
    p.ink = Rgb(222, 227, 234);
    p.inkMuted = Rgb(98, 106, 117);
    p.badge = Rgb(66, 72, 81);
    p.badgeBorder = Rgb(82, 89, 99);
    p.accent = Rgb(20, 170, 150);
    p.accentDark = Rgb(14, 132, 117);
    // The tints are dark here, because hovered buttons draw their icon in the accent colour on top
    // of accentSoft and it has to stand out.
    p.accentSoft = Rgb(55, 72, 74);
    p.accentSofter = Rgb(44, 84, 80);
    p.onAccent = Rgb(255, 255, 255);
    p.tabIdle = Rgb(48, 53, 60);
    p.note = Rgb(34, 37, 43);
    p.video = Rgb(0, 0, 0);
    return p;
}

// The states a button is drawn in. A new one needs an entry in kLooks, which the button functions
// loop over, and a case in Suffix.
enum class Look { Normal, Hover, Down, Disabled };
const Look kLooks[] = {Look::Normal, Look::Hover, Look::Down, Look::Disabled};
// Gives the ending that tells a button's pictures apart: "add" in the Hover state becomes
// "add_hover.bmp". The return after the switch is reached only by a value outside the enumerators.
const char* Suffix(Look look)
{
    switch (look) {
    case Look::Normal: return "_normal";
    case Look::Hover: return "_hover";
    case Look::Down: return "_down";
    case Look::Disabled: return "_disable";
    }
    return "";
}

// Saves the pictures of one skin into its folder and remembers whether any save failed. A failure
// does not stop the run: the remaining pictures are still written, and WriteSkin asks Failed() at
// the end.
class Writer {
public:
    Writer(const std::string& root, const Palette& palette) : m_dir(root + "/skin/" + palette.folder), m_p(palette)
    {
        // Creates missing parent folders as well, including the output folder itself, which
        // WriteAboutBackground later relies on. A folder that could not be made shows up as failed
        // saves.
        wxFileName::Mkdir(m_dir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    const Palette& P() const { return m_p; }
    void Bmp(const Canvas& c, const std::string& name) { Check(c.SaveBmp(m_dir + "/" + name), name); }
    void Png(const Canvas& c, const std::string& name) { Check(c.SavePng(m_dir + "/" + name), name); }
    void Gif(const Canvas& c, const std::string& name) { Check(c.SaveGif(m_dir + "/" + name), name); }
    bool Failed() const { return m_failed; }

private:
    // The flag is only ever set, so a later successful save does not hide an earlier failure.
    void Check(bool ok, const std::string& name)
    {
        if (!ok) {
            std::fprintf(stderr, "skin_generator: cannot write %s/%s\n", m_dir.c_str(), name.c_str());
            m_failed = true;
        }
    }
    std::string m_dir;
    Palette m_p;
    bool m_failed = false;
};

// The toolbar of the conversion list: one gradient, 78 pixels high, its last row a border line.
const int kBarHeight = 78;
Paint BarPaint(const Palette& p, int offsetY)
{
    // The palette is captured by value, so the returned paint does not depend on the caller's
    // reference staying alive.
    return [p, offsetY](float x, float y) {
        // offsetY is the bar row on which the picture's top row lies. Rows are sampled at their
        // centres: in the bar itself the last row is 77.5 and gets the border colour, the one
        // before is 76.5 and still belongs to the gradient.
        const float row = y + offsetY;
        if (row >= kBarHeight - 1)
            return p.cardBorder;
        return VerticalGradient(0, kBarHeight - 1, p.barTop, p.barBottom)(x, row);
    };
}

// A 65 x 75 toolbar button, drawn over the bar at the row where the panel puts it (y = 1).
void ToolbarButton(Writer& w, const std::string& name, const std::string& icon, bool primary)
{
    const Palette& p = w.P();
    const int width = 65, height = 75;
    // The circle covers rows 7 to 45, which leaves the lower 30 rows of the button free.
    const float cx = width / 2.0f, cy = 26.0f, r = 19.0f;
    for (Look look : kLooks) {
        Canvas c(width, height, p.barTop);
        // BMP keeps no alpha, so the button must carry the bar's own pixels. The offset of 1
        // continues the gradient without a step. The button's last row samples the bar at 75.5, so
        // the border line does not appear in it.
        c.Clear(BarPaint(p, 1));
        if (look == Look::Hover || look == Look::Down) {
            Sdf tile = RoundRect(2.5f, 1.5f, width - 5.0f, height - 3.0f, 9);
            c.Fill(tile, look == Look::Hover ? p.accentSoft : p.accentSofter);
            // The tile's edge runs through pixel centres: at 2.5 the stroke covers 2 to 3, exactly
            // one pixel column, and stays crisp.
            c.Fill(Outline(tile, 0.5f), WithAlpha(p.accent, look == Look::Hover ? 0.25f : 0.4f));
        }
        Sdf badge = Circle(cx, cy, r);
        Colour face = p.badge, ink = p.ink, ring = p.badgeBorder;
        if (primary) {
            // A primary button keeps its face on hover; only the tile behind it changes.
            face = look == Look::Down ? p.accentDark : p.accent;
            ink = p.onAccent;
            ring = p.accentDark;
            // Overrides the accent face and ring chosen above; the icon stays in onAccent.
            if (look == Look::Disabled) {
                face = p.inkMuted;
                ring = p.inkMuted;
            }
        } else if (look == Look::Hover) {
            ink = p.accent;
            ring = WithAlpha(p.accent, 0.6f);
        } else if (look == Look::Down) {
            face = p.accent;
            ink = p.onAccent;
            ring = p.accentDark;
        } else if (look == Look::Disabled) {
            ink = p.inkMuted;
            // Moves the face towards the bar's colour, so a disabled button recedes.
            face = Mix(p.badge, p.barBottom, 0.6f);
        }
        // Drawn before the badge, which covers all but the rim that shows below. Without it,
        // pressed and disabled buttons look flat.
        if (look != Look::Disabled && look != Look::Down)
            c.Shadow(Circle(cx, cy + 1.5f, r - 1), WithAlpha(Rgb(0, 0, 0), 0.18f), 2.5f);
        // Starts slightly lighter at the top and ends in the plain face colour, so it follows the
        // pressed face too.
        if (primary && look != Look::Disabled)
            c.Fill(badge, VerticalGradient(cy - r, cy + r, Mix(face, Rgb(255, 255, 255), 0.12f), face));
        else
            c.Fill(badge, face);
        // Radius r - 0.5 with half width 0.5 makes a ring from 18 to 19, which ends flush with the
        // badge's edge.
        c.Fill(Outline(Circle(cx, cy, r - 0.5f), 0.5f), ring);
        DrawIcon(c, icon, cx, cy, 22, ink);
        w.Bmp(c, name + Suffix(look) + ".bmp");
    }
}

// A 48 x 48 round transport button on the preview panel's surface.
void RoundButton(Writer& w, const std::string& name, const std::string& icon, bool primary, float iconSize = 20)
{
    const Palette& p = w.P();
    const int size = 48;
    const float cx = 24, cy = 24, r = 20;
    for (Look look : kLooks) {
        // The corners outside the circle keep the panel's surface colour, since the BMP cannot be
        // transparent there.
        Canvas c(size, size, p.card);
        Colour face = p.badge, ink = p.ink, ring = p.badgeBorder;
        if (primary) {
            // There is no tile behind this button, so hover has to show in the face itself,
            // lightened by 12 percent.
            face = look == Look::Down ? p.accentDark : (look == Look::Hover ? Mix(p.accent, Rgb(255, 255, 255), 0.12f) : p.accent);
            ink = p.onAccent;
            ring = p.accentDark;
            if (look == Look::Disabled) {
                // Blended into the card colour; the ring takes the same tone and disappears into
                // the face.
                face = Mix(p.inkMuted, p.card, 0.3f);
                ring = face;
            }
        } else if (look == Look::Hover) {
            face = p.accentSoft;
            ink = p.accent;
            ring = WithAlpha(p.accent, 0.6f);
        } else if (look == Look::Down) {
            face = p.accent;
            ink = p.onAccent;
            ring = p.accentDark;
        } else if (look == Look::Disabled) {
            face = p.card;
            ink = p.inkMuted;
            ring = Mix(p.badgeBorder, p.card, 0.5f);
        }
        if (look == Look::Normal || look == Look::Hover)
            c.Shadow(Circle(cx, cy + 1.5f, r - 1), WithAlpha(Rgb(0, 0, 0), 0.16f), 2.5f);
        c.Fill(Circle(cx, cy, r), face);
        c.Fill(Outline(Circle(cx, cy, r - 0.5f), 0.5f), ring);
        // Only the play triangle is moved, one pixel to the right; the test is on the icon's name,
        // not on the file name.
        DrawIcon(c, icon, cx + (icon == "play" ? 1.0f : 0.0f), cy, iconSize, ink);
        w.Bmp(c, name + Suffix(look) + ".bmp");
    }
}

// The 37 x 20 log button beside the status line.
void LogButton(Writer& w)
{
    const Palette& p = w.P();
    for (Look look : kLooks) {
        Canvas c(37, 20, p.frame);
        Sdf body = RoundRect(0.5f, 0.5f, 36, 19, 5);
        Colour face = p.badge, ink = p.ink, ring = p.badgeBorder;
        // look holds one value, so at most one of these three lines applies and Normal keeps the
        // colours above. Disabled changes face and icon but leaves the ring.
        if (look == Look::Hover) { face = p.accentSoft; ink = p.accent; ring = WithAlpha(p.accent, 0.6f); }
        if (look == Look::Down) { face = p.accent; ink = p.onAccent; ring = p.accentDark; }
        if (look == Look::Disabled) { face = p.card; ink = p.inkMuted; }
        c.Fill(body, face);
        // The stroke reaches half a pixel out from this rectangle, to 0.5 and 36.5 across, which
        // is just where the body ends.
        c.Fill(Outline(RoundRect(1, 1, 35, 18, 4.5f), 0.5f), ring);
        DrawIcon(c, "log", 18.5f, 10, 12, ink);
        w.Bmp(c, std::string("log") + Suffix(look) + ".bmp");
    }
}

// Page tabs of the side bar (112 x 30): name.bmp idle, name_sel.bmp selected.
void PageTab(Writer& w, const std::string& name)
{
    const Palette& p = w.P();
    for (bool selected : {false, true}) {
        Canvas c(112, 30, p.card);
        if (selected) {
            // Fades into the card colour and has no line at the bottom, so the selected tab runs
            // into the panel below it.
            c.Clear(VerticalGradient(0, 30, p.barTop, p.card));
            c.Fill(RoundRect(14, 26, 84, 3, 1.5f), p.accent);
        } else {
            c.Clear(VerticalGradient(0, 30, p.tabIdle, Mix(p.tabIdle, p.barBottom, 0.5f)));
            // Whole-number edges fill exactly the last pixel row, where the idle tab is closed off
            // by a border.
            c.Fill(RoundRect(0, 29, 112, 1, 0), p.cardBorder);
        }
        w.Bmp(c, name + (selected ? "_sel.bmp" : ".bmp"));
    }
}

// Page buttons of the preferences dialog (80 x 60, caption at the bottom), over its header band.
Paint BandPaint(const Palette& p)
{
    return [p](float x, float y) {
        // Only the last of the 60 rows qualifies, with its centre at 59.5. Buttons and band are
        // equally high, so no row offset is needed as in BarPaint.
        if (y >= 59)
            return p.cardBorder;
        return VerticalGradient(0, 59, p.barTop, p.barBottom)(x, y);
    };
}

// Draws over the same band as preferences-bg.bmp, so an unselected button blends into the header.
// The icon is centred on row 20 to leave the bottom to the caption.
void PreferencesButton(Writer& w, const std::string& name, const std::string& icon)
{
    const Palette& p = w.P();
    for (bool selected : {false, true}) {
        Canvas c(80, 60, p.barTop);
        c.Clear(BandPaint(p));
        if (selected) {
            // The tile ends at row 56.5 and so leaves the border line in row 59 uncovered.
            Sdf tile = RoundRect(3.5f, 3.5f, 73, 53, 8);
            c.Fill(tile, p.accentSoft);
            c.Fill(Outline(tile, 0.5f), WithAlpha(p.accent, 0.35f));
        }
        DrawIcon(c, icon, 40, 20, 24, selected ? p.accent : p.ink);
        w.Bmp(c, name + (selected ? "_sel.bmp" : ".bmp"));
    }
}

// A flat card with a one-pixel border and rounded corners on the window colour, for the
// nine-part backgrounds (its centre is one colour, so tiling shows no seams).
Canvas Card(const Palette& p, int width, int height, float radius, const Colour& fill)
{
    Canvas c(width, height, p.frame);
    // The border is what remains visible of the larger shape once the fill is laid one pixel
    // inside it. The inner radius is one smaller, which keeps the border equally thick around the
    // corners.
    c.Fill(RoundRect(0, 0, width, height, radius), p.cardBorder);
    c.Fill(RoundRect(1, 1, width - 2, height - 2, radius - 1), fill);
    return c;
}

// Writes the surfaces that the buttons and panels lie on. The toolbar and the preferences header
// use the same paints as their buttons, so a change to BarPaint or BandPaint reaches both sides.
void Backgrounds(Writer& w)
{
    const Palette& p = w.P();
    // The gradient varies only from top to bottom, so a narrow strip is enough.
    Canvas bar(40, kBarHeight, p.barTop);
    bar.Clear(BarPaint(p, 0));
    w.Bmp(bar, "medialist-bg.bmp");
    w.Bmp(Card(p, 60, 46, 5, p.card), "outputpanel-bg.bmp");
    w.Bmp(Card(p, 60, 24, 4, p.field), "statusbar-bg.bmp");
    w.Bmp(Card(p, 40, 40, 5, p.card), "sidebar-bg.bmp");
    w.Bmp(Card(p, 40, 40, 7, p.card), "preview-bg.bmp");
    // A plain area in the window colour, saved under two names.
    Canvas title(40, 10, p.frame);
    w.Bmp(title, "titlebar-bg.bmp");
    w.Bmp(title, "background.bmp");

    Canvas band(800, 60, p.barTop);
    band.Clear(BandPaint(p));
    w.Bmp(band, "preferences-bg.bmp");

    // Description box: a wide body (the box copies its full width from the picture) and a
    // drag bar whose columns 20..39 repeat and whose middle 20 columns hold the grip.
    Canvas note(1600, 40, p.note);
    w.Bmp(note, "notebg.bmp");
    Canvas drag(200, 10, p.barTop);
    drag.Clear(VerticalGradient(0, 10, p.barTop, p.barBottom));
    drag.Fill(RoundRect(0, 0, 200, 1, 0), p.cardBorder);
    drag.Fill(RoundRect(0, 9, 200, 1, 0), p.cardBorder);
    // The dots reach from 93.2 to 106.8 and so stay within the middle columns 90 to 109, clear of
    // the part that repeats.
    for (float x : {94.5f, 100.0f, 105.5f})
        drag.Fill(Circle(x, 5, 1.3f), p.inkMuted);
    w.Bmp(drag, "dragbar.bmp");
}

// Draws the small list and slider pictures on a transparent ground. They are saved as PNG because
// that keeps the alpha, so the rounded corners show whatever lies behind them.
void ListPictures(Writer& w)
{
    const Palette& p = w.P();
    const Colour clear{0, 0, 0, 0};
    for (bool disabled : {false, true}) {
        const std::string tail = disabled ? "_dis.png" : ".png";
        Canvas unchecked(16, 16, clear);
        Sdf box = RoundRect(2, 2, 12, 12, 3);
        unchecked.Fill(box, disabled ? p.card : p.badge);
        // The box starts at 2 and the stroke's centre at 2.5, so the one-pixel line lies just
        // inside the box's edge.
        unchecked.Fill(Outline(RoundRect(2.5f, 2.5f, 11, 11, 2.5f), 0.5f), disabled ? p.inkMuted : Mix(p.badgeBorder, p.ink, 0.25f));
        w.Png(unchecked, "unchecked" + tail);
        Canvas checked(16, 16, clear);
        // A checked box has no ring; its solid face is enough, and the disabled one differs only
        // in that face.
        checked.Fill(box, disabled ? p.inkMuted : p.accent);
        DrawIcon(checked, "check", 8, 8, 11, p.onAccent);
        w.Png(checked, "checked" + tail);
    }
    Canvas trimmed(16, 16, clear);
    trimmed.Fill(RoundRect(1, 1, 14, 14, 4), p.accent);
    DrawIcon(trimmed, "scissors", 8, 8, 12, p.onAccent);
    w.Png(trimmed, "trimed.png");

    for (bool plus : {true, false}) {
        // An odd size gives the sign a true middle pixel: the bars lie on row 4 and column 4, with
        // four pixels on each side.
        Canvas sign(9, 9, clear);
        sign.Fill(RoundRect(0, 0, 9, 9, 2), Mix(p.badgeBorder, p.ink, 0.3f));
        sign.Fill(RoundRect(1, 1, 7, 7, 1.5f), p.badge);
        sign.Fill(RoundRect(2, 4, 5, 1, 0), p.ink);
        if (plus)
            sign.Fill(RoundRect(4, 2, 1, 5, 0), p.ink);
        w.Png(sign, plus ? "plus.png" : "minus.png");
    }

    // Trim markers: a pin above the slider, pointing into the kept range.
    for (bool start : {true, false}) {
        Canvas marker(11, 26, clear);
        // The two markers mirror each other across the 11 pixel width: stem 2.5 against 8.5, tip
        // 10.5 against 0.5.
        const float stem = start ? 2.5f : 8.5f;
        marker.Fill(Segment(stem, 3, stem, 24, 1.2f), p.accentDark);
        const float tip = start ? 10.5f : 0.5f;
        // Drawn after the stem, so the flag covers its upper part. The negative inset grows the
        // triangle by half a pixel.
        marker.Fill(Inset(Polygon({{stem, 1}, {tip, 5.5f}, {stem, 10}}), -0.5f), p.accent);
        w.Png(marker, start ? "startnode.png" : "endnode.png");
    }
}

// A small picture of the main window in this skin, for the skin chooser.
void PreviewPicture(Writer& w)
{
    // Coordinates are fixed for a 200 x 150 picture. Frames are made as in Card, a border-coloured
    // shape with the fill one pixel inside it, so the order of the fills matters.
    const Palette& p = w.P();
    Canvas c(200, 150, p.frame);
    c.Fill(RoundRect(4, 4, 124, 118, 3), p.cardBorder);
    c.Fill(RoundRect(5, 5, 122, 22, 2), VerticalGradient(5, 27, p.barTop, p.barBottom));
    // The first button is solid in the accent colour. The other two become rings, because a
    // smaller disc in the badge colour is laid over the border-coloured one.
    for (int i = 0; i < 3; ++i) {
        c.Fill(Circle(14 + i * 13, 14, 4.5f), i == 0 ? p.accent : p.badgeBorder);
        if (i > 0)
            c.Fill(Circle(14 + i * 13, 14, 3.6f), p.badge);
    }
    c.Fill(Circle(117, 14, 4.5f), p.accent);
    c.Fill(RoundRect(5, 28, 122, 93, 0), p.field);
    for (int row = 0; row < 6; ++row) {
        const float y = 33 + row * 14.0f;
        if (row % 2 == 1)
            c.Fill(RoundRect(5, y - 4, 122, 14, 0), Mix(p.field, p.accentSoft, 0.6f));
        // Varies the length so the rows look like different file names: 40, 47, 54, 61, 68 and 45
        // pixels. The longest ends at 78, before the second column at 95.
        c.Fill(RoundRect(10, y + 1, 40 + (row * 7) % 30, 3, 1.5f), Mix(p.ink, p.field, 0.55f));
        c.Fill(RoundRect(95, y + 1, 26, 3, 1.5f), row == 1 ? p.accent : Mix(p.ink, p.field, 0.7f));
    }
    c.Fill(RoundRect(4, 126, 124, 12, 3), p.cardBorder);
    c.Fill(RoundRect(5, 127, 122, 10, 2), p.field);
    c.Fill(RoundRect(134, 4, 62, 62, 3), p.cardBorder);
    c.Fill(RoundRect(135, 5, 60, 60, 2), p.card);
    c.Fill(RoundRect(135, 5, 30, 9, 0), p.barTop);
    c.Fill(RoundRect(141, 12, 18, 1.5f, 0), p.accent);
    // Three input fields at rows 22, 35 and 48; the last ends at 56, inside the panel that ends at
    // 65.
    for (int row = 0; row < 3; ++row) {
        c.Fill(RoundRect(140, 22 + row * 13.0f, 50, 8, 2), p.badgeBorder);
        c.Fill(RoundRect(141, 23 + row * 13.0f, 48, 6, 1.5f), p.field);
    }
    c.Fill(RoundRect(134, 70, 62, 68, 3), p.cardBorder);
    c.Fill(RoundRect(135, 71, 60, 66, 2), p.card);
    c.Fill(RoundRect(139, 75, 52, 36, 1), p.video);
    c.Fill(RoundRect(139, 116, 52, 2, 1), Mix(p.ink, p.card, 0.6f));
    c.Fill(Circle(146, 128, 5), p.accent);
    for (float x : {159.0f, 184.0f}) {
        c.Fill(Circle(x, 128, 5), p.badgeBorder);
        c.Fill(Circle(x, 128, 4.1f), p.badge);
    }
    w.Gif(c, "preview.gif");
}

// Writes one complete skin. failed is only ever raised, so the same variable can collect the
// result of several skins.
void WriteSkin(const std::string& root, const Palette& palette, bool& failed)
{
    // Creates the skin's folder, so it has to come before the first picture.
    Writer w(root, palette);
    // The first string is the start of the file name, the second an icon name that DrawIcon must
    // know; with an unknown one the button would come out bare.
    ToolbarButton(w, "add", "add", false);
    ToolbarButton(w, "remove", "remove", false);
    ToolbarButton(w, "clear", "clear", false);
    ToolbarButton(w, "encode", "encode", true);
    ToolbarButton(w, "pause", "pause", true);
    ToolbarButton(w, "stop", "stop", false);
    ToolbarButton(w, "trim", "trim", false);
    RoundButton(w, "play", "play", true);
    // The file names differ from those of the toolbar's pause and stop, because both kinds of
    // button share a folder and the same suffixes; equal names would overwrite each other.
    RoundButton(w, "playpause", "pause", false);
    RoundButton(w, "playstop", "stop", false);
    RoundButton(w, "playprevious", "previous", false, 18);
    RoundButton(w, "playnext", "next", false, 18);
    RoundButton(w, "snap", "snap", false, 22);
    RoundButton(w, "folder", "folder", false, 22);
    LogButton(w);
    PageTab(w, "general");
    PageTab(w, "advance");
    // The "s_" keeps s_general_sel.bmp apart from the page tab's general_sel.bmp.
    PreferencesButton(w, "s_general", "gear");
    PreferencesButton(w, "s_snap", "snap");
    PreferencesButton(w, "s_advance", "sliders");
    Backgrounds(w);
    ListPictures(w);
    PreviewPicture(w);
    failed = failed || w.Failed();
}

// The about box's background (440 x 285): a band in the accent colour with the product mark and
// its name; the dialog writes its texts from y = 150 on the light lower part.
bool WriteAboutBackground(const std::string& root)
{
    const Palette p = LightPalette();
    Canvas c(440, 285, Rgb(255, 255, 255));
    c.Fill(RoundRect(0, 0, 440, 132, 0), VerticalGradient(0, 132, Mix(p.accent, Rgb(255, 255, 255), 0.15f), p.accentDark));
    // Faint discs that run over the edge of the picture. White leaves no trace on the white lower
    // part, so these two need no cutting where they pass the band.
    c.Fill(Circle(380, 10, 120), WithAlpha(Rgb(255, 255, 255), 0.07f));
    c.Fill(Circle(420, 140, 70), WithAlpha(Rgb(255, 255, 255), 0.06f));
    // This disc is black and reaches down to row 200, so the part below the band is cut away;
    // otherwise it would tint the light area where the texts go.
    c.Fill(Subtract(Circle(-10, 120, 80), RoundRect(0, 132, 440, 200, 0)), WithAlpha(Rgb(0, 0, 0), 0.06f));
    // The mark: a white rounded square holding a frame with sprocket holes and a play sign.
    c.Shadow(RoundRect(34, 34, 64, 64, 16), WithAlpha(Rgb(0, 0, 0), 0.25f), 5);
    c.Fill(RoundRect(32, 30, 64, 64, 16), Rgb(255, 255, 255));
    c.Fill(RoundRect(44, 44, 40, 36, 5), p.accent);
    // Holes start at 47, 56.5, 66 and 75.5. The upper and lower rows both keep 2.5 pixels from the
    // edge of the frame, which spans rows 44 to 80.
    for (int i = 0; i < 4; ++i) {
        c.Fill(RoundRect(47 + i * 9.5f, 46.5f, 5, 3.5f, 1), Rgb(255, 255, 255));
        c.Fill(RoundRect(47 + i * 9.5f, 74, 5, 3.5f, 1), Rgb(255, 255, 255));
    }
    DrawIcon(c, "play", 65, 62, 22, Rgb(255, 255, 255));
    // The name beside the mark, centred on it.
    DrawWordmark(c, 120, 77, 21, Rgb(255, 255, 255));
    c.Fill(RoundRect(0, 132, 440, 1, 0), p.cardBorder);
    // Does not create the folder, so WriteSkin has to run first.
    return c.SavePng(root + "/bg_about.png");
}

} // namespace

// Exit codes: 0 when all was written, 1 when the toolkit did not start or a picture could not be
// saved, 2 for a wrong number of arguments.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: skin_generator <output folder>\n");
        return 2;
    }
    // Keeps wxWidgets initialised until main returns, so it must outlive all the drawing and
    // saving below.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "skin_generator: cannot initialise the toolkit\n");
        return 1;
    }
    // Registers the wxImage format handlers, before the first picture is saved.
    wxInitAllImageHandlers();
    const std::string root = argv[1];
    bool failed = false;
    // Both skins and the about picture are attempted even after a failure, so one run reports all
    // the files that could not be written.
    WriteSkin(root, LightPalette(), failed);
    WriteSkin(root, DarkPalette(), failed);
    if (!WriteAboutBackground(root)) {
        std::fprintf(stderr, "skin_generator: cannot write %s/bg_about.png\n", root.c_str());
        failed = true;
    }
    return failed ? 1 : 0;
}
