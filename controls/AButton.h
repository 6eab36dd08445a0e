#pragma once
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>
#include <array>

class wxDC;

// The skinned image button: paints one of four pictures of the current skin (up, hover, down,
// disabled) and optionally a caption over it, follows the mouse itself and, when a mouse button
// is released over it, queues a button command (wxEVT_BUTTON with the button's id, no event
// object) to its parent, to be handled after the current event.
//
// The window's size right after construction is the "face": the painted part of the picture
// and the area in which the mouse counts as inside, whatever size the pictures give the window
// later. Enable() changes only the button's own state (the native window stays enabled).
class AButton : public wxWindow {
public:
    enum State { STATE_UP = 0, STATE_HOVER = 1, STATE_DOWN = 2, STATE_DISABLED = 3 };
    enum CaptionAlign {
        CAPTION_HCENTRE = 0x100,
        CAPTION_RIGHT = 0x200,
        CAPTION_BOTTOM = 0x400,
        CAPTION_VCENTRE = 0x800
    };

    AButton(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
            bool processDownEvents = false);
    ~AButton() override;

    // Four pictures of the current skin: name + "_normal.bmp" (up; "_down.bmp" when `down`),
    // "_hover.bmp", "_down.bmp", "_disable.bmp"; then SetImages with `extra`.
    void LoadButtonSkin(const wxString& name, bool down, const wxSize& extra);
    // Page-button pictures: name + ".bmp" and name + "_sel.bmp". Up, hover and disabled show
    // "_sel.bmp" when `selected`, else ".bmp"; down always shows "_sel.bmp". Extra size 0 x 0.
    void Load2Button(const wxString& name, bool selected);
    // Loads four picture files and resizes the window (position kept) to the up picture's size
    // plus `extra`. The face size does not change. A file that cannot be loaded leaves that state
    // without a picture (a neutral placeholder is painted); without an up picture the window
    // becomes the face size plus `extra`.
    void SetImages(const wxString& up, const wxString& hover, const wxString& down,
                   const wxString& disabled, const wxSize& extra);
    // As LoadButtonSkin with PNG pictures and no extra size.
    void LoadPNGButton(const wxString& name, bool down);
    // Four PNG files; the window takes the up picture's size.
    void SetPNGImages(const wxString& up, const wxString& hover, const wxString& down, const wxString& disabled);
    // Four images; the window takes the up picture's size.
    void SetImages(const wxImage& up, const wxImage& hover, const wxImage& down, const wxImage& disabled);

    // The button's own enabled state; leaves the native window enabled; always true.
    bool Enable(bool enable = true) override;

    // The alternate picture set, shown while Shift is held (or SetAlternate(true)).
    virtual void SetAlternateImages(const wxImage& up, const wxImage& hover, const wxImage& down,
                                    const wxImage& disabled);
    virtual void SetAlternate(bool useAlternate);
    // Latch the button down / release the latch, from code.
    virtual void PushDown();
    virtual void PopUp();
    virtual void OnPaint(wxPaintEvent& event);
    virtual void OnMouseEvent(wxMouseEvent& event);
    // Whether Shift was held at the last click.
    virtual bool WasShiftDown();

    // A latching button toggles between down-and-latched and hover on each click.
    void SetProcessDownEvent(bool latching) { m_latching = latching; }

    int GetState() const { return m_state; }
    bool IsButtonEnabled() const { return m_enabled; }
    bool IsLatched() const { return m_latched; }
    bool IsPressed() const { return m_pressed; }
    bool IsAlternate() const { return m_alternate; }
    wxSize GetFaceSize() const { return m_faceSize; }
    wxSize GetExtraSize() const { return m_extraSize; }
    // The picture that a paint would show now (may be invalid).
    const wxBitmap& GetCurrentPicture() const;

    // Where a caption of `text` size goes in a window of `window` size for the placement bits.
    static wxPoint CaptionPosition(int align, const wxSize& window, const wxSize& text);
    // The caption font: the system font at 11 points.
    static wxFont CaptionFont();
    // The font a caption is drawn in on a button `width` pixels wide: the caption font, made
    // smaller point by point (to 8 points at the least) while the caption would not fit between
    // one-pixel margins, so that a long word of some language is drawn whole rather than cut.
    // `dc` measures (its font changes).
    static wxFont FittedCaptionFont(wxDC& dc, const wxString& caption, int width);

    // Text drawn over the picture when not empty, and its placement bits; owners assign both
    // directly after loading the pictures.
    wxString m_caption;
    int m_captionAlign = CAPTION_HCENTRE | CAPTION_VCENTRE;

private:
    bool IsInside(const wxPoint& point) const;
    void ReleaseMouseIfCaptured();
    void QueueClick();
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void SetPicturesFromFiles(const std::array<wxString, 4>& files, wxBitmapType type);
    void ResizeToPicture(const wxSize& extra);
    void LoadCaptionColour();

    wxSize m_faceSize;
    wxSize m_extraSize;
    bool m_alternate = false;
    bool m_shiftAtClick = false;
    bool m_latched = false;
    bool m_pressed = false;
    bool m_enabled = true;
    bool m_latching = false;
    int m_state = STATE_UP;
    std::array<wxBitmap, 4> m_pictures;
    std::array<wxBitmap, 4> m_alternatePictures;
    wxColour m_captionColour;

    wxDECLARE_EVENT_TABLE();
};
