#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/font.h>

#include <functional>

// The box under the option grid that shows the selected row's title and description. It paints
// everything itself: a header strip from the skin's "dragbar.bmp" (the grip by which the option
// panel's divider is dragged), a body from "notebg.bmp" repeated downwards, the title in 12 pt
// and the description wrapped into lines in 11 pt. Without the pictures the header and the body
// are plain rectangles. The pictures are read when the box is created and again when the skin
// changes (LoadPictures).
//
// The box handles no mouse input: every mouse event goes on to the parent with its y moved into
// the parent's space, so that the parent can run the divider drag.
//
// Wrapping works on characters and breaks between words. The lines are computed once per description, box width and
// language rule and kept until one of them changes, so repaints and divider moves cost no
// measuring. Main thread only.
class wxCommentCtrl : public wxControl {
public:
    // Width in pixels of a piece of text in the text font.
    using TextMeasurer = std::function<int(const wxString&)>;

    wxCommentCtrl();
    wxCommentCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0,
                  const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = "commentctrl");
    ~wxCommentCtrl() override;

    // False when the window cannot be created; missing pictures are no failure.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "commentctrl");

    // The drag-bar picture's height wins over `height` when the picture exists. Returns the
    // height in effect; never negative.
    int SetHeaderHeight(int height);
    // Reads "notebg.bmp" and "dragbar.bmp" of a skin folder (missing ones draw as rectangles)
    // and applies the header height asked for last by the new picture's rule.
    void LoadPictures(const wxString& folder);
    int GetHeaderHeight() const { return m_headerHeight; }
    // The header strip in the parent's coordinates: the box's top edge, its width and the
    // header height.
    wxRect GetHeaderRect() const;

    void SetComment(const wxString& title, const wxString& text);
    const wxString& GetTitle() const { return m_title; }
    const wxString& GetText() const { return m_text; }
    // Empties title and text.
    void RefreshLanguage();

    // Paints the whole box on a device context (the paint handler's, or a memory context).
    void PaintOn(wxDC& dc);

    bool HasDragBarPicture() const { return m_dragBar.IsOk(); }
    bool HasBackgroundPicture() const { return m_background.IsOk(); }

    // The description's lines for a box `boxWidth` pixels wide: one line when the whole text is
    // narrower than boxWidth - 20, else wrapped to boxWidth - 20 by the rule of the current
    // language. Kept until the text, the width or the rule changes. Empty for an empty text.
    const wxArrayString& GetLines(int boxWidth, const TextMeasurer& measure);
    // How many times the lines were computed (for tests of the cache).
    int GetWrapCount() const { return m_wrapCount; }
    // Whether the current language wraps by the English rule (no language, or "enu").
    static bool UsesEnglishRule();

    // Both rules append the lines of `text` to `lines` for an available width; the limit of a
    // line is availableWidth - 10. A line grows one character at a time until its width
    // reaches the limit (the character that reached it stays) or the text ends; a limit of zero
    // or less leaves the rest of the text as one line. Lines break between words: a line that
    // would end inside a word ends at the last blank before that word, which starts the next
    // line; no line starts or ends with a blank. Both return 0.
    //
    // English: a word longer than a whole line is cut where the line is full, its last letter
    // moving on and a hyphen taking its place.
    static int SplitStringFitCommentWidthEnglish(const wxString& text, wxArrayString& lines,
                                                 int availableWidth, const TextMeasurer& measure);
    // Any other language: a word longer than a whole line is cut at the width, without hyphen.
    static int SplitStringFitCommentWidth(const wxString& text, wxArrayString& lines,
                                          int availableWidth, const TextMeasurer& measure);

private:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void DrawHeader(wxDC& dc, int width);
    void DrawBody(wxDC& dc, int width, int height);
    wxColour TextColour() const;
    void ForgetLines();

    int m_headerHeight = 0;
    int m_askedHeaderHeight = 0;   // the height given to SetHeaderHeight last
    wxString m_title;
    wxString m_text;
    wxBitmap m_dragBar;
    wxBitmap m_background;
    wxFont m_titleFont;
    wxFont m_textFont;

    // The cached lines and what they were computed for.
    wxArrayString m_lines;
    bool m_linesValid = false;
    int m_linesWidth = 0;
    bool m_linesEnglish = true;
    int m_wrapCount = 0;

    wxDECLARE_DYNAMIC_CLASS(wxCommentCtrl);
    wxDECLARE_EVENT_TABLE();
};
