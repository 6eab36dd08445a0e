/*
 * Draws a value box whose size is measured from a text kept since construction, while OnPaint
 * centres whatever text is current, so a changing value never resizes the window.
 */
#include "controls/TipPanel.h"
#include "controls/AColor.h"
#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(TipPanel, wxPanel)
    EVT_PAINT(TipPanel::OnPaint)
wxEND_EVENT_TABLE()

TipPanel::TipPanel(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos)
    : m_text(text), m_sizingText(text)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    wxPanel::Create(parent, id, pos, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    SetPos(pos);
}

wxFont TipPanel::TipFont()
{
    return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

void TipPanel::SetPos(const wxPoint& p)
{
    const wxFont font = TipFont();
    int width = 0, height = 0;
    // The font is passed explicitly so that the measurement matches the font OnPaint sets.
    GetTextExtent(m_sizingText, &width, &height, nullptr, nullptr, &font);
    width += 4;
    height += 4;
    // A 40-pixel text gives width 44: p.x = 100 puts the left edge at 78, p.x = 10 would give -12
    // and becomes 0. The flag makes a y of -1 a real coordinate.
    SetSize(wxMax(0, p.x - width / 2), p.y, width, height, wxSIZE_ALLOW_MINUS_ONE);
}

void TipPanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetPen(*wxBLACK_PEN);
    AColor::Init();
    dc.SetBrush(AColor::tooltipBrush);
    dc.DrawRectangle(0, 0, client.x, client.y);

    dc.SetFont(TipFont());
    wxCoord textWidth = 0, textHeight = 0;
    dc.GetTextExtent(m_text, &textWidth, &textHeight);
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(m_text, (client.x - textWidth) / 2, (client.y - textHeight) / 2);
}
