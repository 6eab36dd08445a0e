#include "ui/CStatusBarWnd.h"
#include "app/skin/CSkinMgr.h"
#include "convert/runner/StatusLineText.h"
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
    // The engine's own status words are English; the panel speaks the user's language.
    m_text = fw::ShownStatusLine(text);
    Refresh();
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
    dc->DrawText(m_text, m_textX, y);
}
