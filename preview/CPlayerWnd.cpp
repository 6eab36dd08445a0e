#include "preview/CPlayerWnd.h"
#include "app/skin/CSkinMgr.h"
#include <wx/dc.h>
#include <algorithm>

wxBEGIN_EVENT_TABLE(CPlayerWnd, CSkinPanel)
    EVT_SIZE(CPlayerWnd::OnSize)
    EVT_ERASE_BACKGROUND(CPlayerWnd::OnErase)
wxEND_EVENT_TABLE()

CPlayerWnd::CPlayerWnd(wxWindow* parent, wxWindowID id) : CSkinPanel(parent, id)
{
    g_skinMgr.AddItem(this);
}

void CPlayerWnd::StopPreview() {}

void CPlayerWnd::PlaceChildren()
{
    CSkinPanel::PlaceChildren();
    Refresh();
}

bool CPlayerWnd::LoadSkin(const wxString& folder)
{
    return CSkinPanel::LoadSkin(folder);
}

void CPlayerWnd::RefreshLanguage()
{
    Refresh();
}

void CPlayerWnd::DrawBackGround(wxDC* dc)
{
    if (!dc)
        return;
    const wxRect whole(wxPoint(0, 0), GetClientSize());
    if (GetBgMode() == 0 && GetBitmap() && GetBitmap()->IsOk())
        DrawNinePart(*dc, *GetBitmap(), m_border, whole);
    // The video area: black while nothing plays, with room below for the player's controls.
    const int margin = 10;
    const int controls = std::min(90, whole.height / 3);
    const wxRect video(margin, margin, std::max(1, whole.width - 2 * margin),
                       std::max(1, whole.height - 2 * margin - controls));
    dc->SetPen(*wxBLACK_PEN);
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->DrawRectangle(video);
}
