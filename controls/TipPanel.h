#pragma once
#include <wx/panel.h>

// The small window that shows a slider's value while it is dragged: a pale box with one line of
// text centred in it. Its size comes from a separate sizing text, so that the box keeps its size
// while the value changes.
class TipPanel : public wxPanel {
public:
    // `text` becomes both the shown and the sizing text; the box is then placed at `pos`.
    TipPanel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos);

    // Sizes the box to the sizing text (plus 4 pixels each way) and places it with its top centre
    // at `p`, never left of x = 0.
    void SetPos(const wxPoint& p);

    // The shown text; the owner repaints the tip after changing it.
    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetText() const { return m_text; }
    const wxString& GetSizingText() const { return m_sizingText; }

    // The tip's font: 12-point sans-serif.
    static wxFont TipFont();

private:
    void OnPaint(wxPaintEvent& event);

    wxString m_text;
    wxString m_sizingText;

    wxDECLARE_EVENT_TABLE();
};
