#include "ui/CStatusBarWnd.h"
#include "app/skin/CSkinMgr.h"
#include "convert/runner/StatusLineText.h"
#include <wx/control.h>
#include <wx/dc.h>
#include <wx/thread.h>
#include <algorithm>

CStatusBarWnd::CStatusBarWnd(wxWindow* parent) : CSkinPanel(parent, wxID_ANY)
{
    CreateChildren();
    PlaceChildren();
    g_skinMgr.AddItem(this);
}

CStatusBarWnd::~CStatusBarWnd() = default;

void CStatusBarWnd::WriteText(const wxString& text)
{
    if (!wxThread::IsMain()) {
        m_textFromReader.Set(text);
        return;
    }
    // An older line from a reader must not come back over this one.
    m_textFromReader.Discard();
    ShowText(text);
}

void CStatusBarWnd::ShowText(const wxString& text)
{
    m_written = text;
    // The engine's own status words are English; the panel speaks the user's language.
    m_text = fw::ShownStatusLine(text);
    Refresh();
}

int CStatusBarWnd::GetTextRoom() const
{
    // The same margin on the right as on the left.
    return std::max(0, GetClientSize().GetWidth() - 2 * m_textX);
}

void CStatusBarWnd::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    Refresh();
}

bool CStatusBarWnd::LoadSkin(const wxString& folder)
{
    return CSkinPanel::LoadSkin(folder);
}

void CStatusBarWnd::RefreshLanguage()
{
    // A line of the engine's words shows in the new language at once, not only with the next.
    m_text = fw::ShownStatusLine(m_written);
    Refresh();
}

void CStatusBarWnd::DrawBackGround(wxDC* dc)
{
    if (!dc || !GetBitmap() || GetBgMode() != 0)
        return;
    const wxSize size = GetClientSize();
    DrawNinePart(*dc, *GetBitmap(), m_border, wxRect(wxPoint(0, 0), size));
    dc->SetFont(GetFont());
    dc->SetTextForeground(GetForegroundColour());
    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // Centre the line vertically when the panel is taller than the text (GTK's fonts are
    // taller than the skin's row expects, so a fixed y would cut the text).
    const int textHeight = dc->GetCharHeight();
    const int y = std::max(m_textY, (size.GetHeight() - textHeight) / 2);
    // A line cut at the panel's edge would read as a whole, wrong line: a line too wide is
    // shortened where the user sees it is. A path's end names the file; a sentence reads from
    // its start.
    const int room = GetTextRoom();
    m_drawnText = m_text;
    if (dc->GetTextExtent(m_text).GetWidth() > room) {
        const wxEllipsizeMode mode = m_text.Contains("/") ? wxELLIPSIZE_MIDDLE : wxELLIPSIZE_END;
        m_drawnText = wxControl::Ellipsize(m_text, *dc, mode, room, wxELLIPSIZE_FLAGS_NONE);
    }
    dc->DrawText(m_drawnText, m_textX, y);
    UpdateToolTip();
}

void CStatusBarWnd::UpdateToolTip()
{
    const wxString wanted = m_drawnText == m_text ? wxString() : m_text;
    if (GetToolTipText() == wanted)
        return;
    if (wanted.empty())
        UnsetToolTip();
    else
        SetToolTip(wanted);
}
