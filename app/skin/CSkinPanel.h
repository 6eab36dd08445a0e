#pragma once
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinItem.h"
#include <wx/panel.h>

class wxDC;

// Base of every skinned panel: a toolkit panel that is also a skin item. It owns a reader of
// the current skin's description, the panel's margins and spacings from its section, its
// background picture (key "Background") and its background mode (key "BgMode").
//
// Painting: the base paints in its own paint handler (background style wxBG_STYLE_PAINT) and
// calls DrawBackGround there; subclasses draw everything in DrawBackGround and bind neither
// paint nor erase events. The whole panel is repainted after a resize.
//
// Registration: the subclass constructor registers the panel (g_skinMgr.AddItem); the base
// destructor unregisters it, so a destroyed panel is never reloaded.
class CSkinPanel : public wxPanel, public CSkinItem {
public:
    // A panel without a window; its reader stays unbound.
    CSkinPanel();
    // Creates the window (tab traversal, no border) and binds the reader to the skin manager's
    // current folder. Does not load the background and does not register.
    CSkinPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~CSkinPanel() override;

    // Lay out the children; empty in the base.
    virtual void PlaceChildren();
    // Rebinds the reader to the current skin folder, reads the section's spacing, "BgMode",
    // optional "TextColour" (#rrggbb: the panel's text colour) and "Background", and loads the
    // background picture (the blank picture when it is missing). Always true. Subclasses call
    // this first, then load their own pictures.
    bool LoadSkin(const wxString& folder) override;
    // Relabel after a change of language; empty in the base.
    virtual void RefreshLanguage();
    // Paint the background on the paint handler's device context; empty in the base.
    virtual void DrawBackGround(wxDC* dc);
    // The panel's section of the skin description; "" (meaning "Main") in the base.
    virtual wxString GetIniSection();
    // Whether the user may resize the panel; true.
    virtual bool GetEnableSizing();

    // For subclasses' size handlers: the default panel size handling, then PlaceChildren.
    void OnSize(wxSizeEvent& event);
    // For subclasses' erase handlers: painting happens in the paint handler, so this only
    // swallows the event.
    void OnErase(wxEraseEvent& event);

    const _SpacingInfo& GetSpacing() const { return m_spacing; }
    // "BgMode" of the section as read by the last LoadSkin: 0 paints the background picture.
    int GetBgMode() const { return m_bgMode; }
    CSkinInfo& GetSkinInfo() { return m_skinInfo; }

    // Background picture helpers for DrawBackGround. They clip every copy to the target and
    // draw nothing for an empty source or target, so a picture no larger than its borders
    // never makes them loop.
    //
    // Lays copies of `source` (a rectangle of `bitmap`) over `target`, from its top-left corner,
    // the last row and column cut at the target's edges.
    static void TileBitmap(wxDC& dc, const wxBitmap& bitmap, const wxRect& source, const wxRect& target);
    // Nine-part tiling of the whole bitmap over `target`: corners of border x border, edges
    // tiled along the sides, the centre tiled inside. With border 0 the whole picture is tiled.
    static void DrawNinePart(wxDC& dc, const wxBitmap& bitmap, int border, const wxRect& target);

protected:
    CSkinInfo m_skinInfo;
    _SpacingInfo m_spacing;
    int m_bgMode = 0;

private:
    void OnPaint(wxPaintEvent& event);

    bool m_textColourFromSkin = false;
};

// A skinned panel variant that no window creates: no window, not resizable, never loads.
class CChildPanel : public CSkinPanel {
public:
    CChildPanel();
    bool GetEnableSizing() override { return false; }
    virtual void Init() {}

private:
    int m_nValue1 = 0;
    int m_nValue2 = 0;
};
