/*
 * Paints the title strip from its skin bitmap; the empty mouse and size handlers never call Skip,
 * so those events end here.
 */
#include "ui/CTitleBar.h"
#include "app/skin/CSkinMgr.h"
#include <wx/dc.h>

wxBEGIN_EVENT_TABLE(CTitleBar, CSkinPanel)
    EVT_LEFT_DOWN(CTitleBar::OnMouse)
    EVT_LEFT_UP(CTitleBar::OnMouse)
    EVT_LEAVE_WINDOW(CTitleBar::OnMouse)
    EVT_SIZE(CTitleBar::OnSizeIgnored)
wxEND_EVENT_TABLE()

CTitleBar::CTitleBar(wxWindow* parent) : CSkinPanel(parent, wxID_ANY)
{
    g_skinMgr.AddItem(this);
}

bool CTitleBar::LoadSkin(const wxString& folder)
{
    return CSkinPanel::LoadSkin(folder);
}

void CTitleBar::DrawBackGround(wxDC* dc)
{
    // Only background mode 0 with a loaded bitmap is drawn; otherwise the call leaves the DC
    // untouched.
    if (!dc || !GetBitmap() || GetBgMode() != 0)
        return;
    DrawNinePart(*dc, *GetBitmap(), 0, wxRect(wxPoint(0, 0), GetClientSize()));
}

void CTitleBar::OnMouse(wxMouseEvent&) {}

void CTitleBar::OnSizeIgnored(wxSizeEvent&) {}
