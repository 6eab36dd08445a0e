#include "ui/CStatusBarWnd.h"
#include "app/skin/CSkinMgr.h"
#include <wx/dc.h>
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
    if (wxThread::IsMain()) {
        {
            wxMutexLocker lock(m_pendingLock);
            m_hasPending = false;   // an older line from a reader must not come back over this
        }
        m_text = text;
        Refresh();
        return;
    }
    bool post = false;
    {
        wxMutexLocker lock(m_pendingLock);
        m_pendingText = text;
        m_hasPending = true;
        post = !m_takePosted;
        m_takePosted = true;
    }
    // Repeated lines merge: one queued call takes whatever text is newest when it runs. The
    // call is dropped with the window's pending events if the window goes first.
    if (post)
        CallAfter(&CStatusBarWnd::TakePendingText);
}

void CStatusBarWnd::TakePendingText()
{
    wxString text;
    {
        wxMutexLocker lock(m_pendingLock);
        m_takePosted = false;
        if (!m_hasPending)
            return;
        text = m_pendingText;
        m_hasPending = false;
    }
    m_text = text;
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
