/*
 * Answers left-button, leave and paint events without acting or drawing, and reports every skin
 * load as successful without reading the folder.
 */
#include "ui/CSysMenu.h"
#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(CSysMenu, wxWindow)
    EVT_LEFT_DOWN(CSysMenu::OnMouse)
    EVT_LEFT_UP(CSysMenu::OnMouse)
    EVT_LEAVE_WINDOW(CSysMenu::OnMouse)
    EVT_PAINT(CSysMenu::OnPaint)
wxEND_EVENT_TABLE()

bool CSysMenu::LoadSkin(const wxString&)
{
    return true;
}

void CSysMenu::OnMouse(wxMouseEvent&) {}

void CSysMenu::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);   // a paint handler must validate the window
}
