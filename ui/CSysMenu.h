#pragma once
#include "app/skin/CSkinItem.h"
#include <wx/window.h>

// A skinned system-menu window. The main window uses the toolkit's own window menu, so no
// window of this class is created; it keeps the skin-item interface of the other skinned parts.
class CSysMenu : public wxWindow, public CSkinItem {
public:
    CSysMenu() = default;

    // Nothing to load: no picture of its own.
    bool LoadSkin(const wxString& folder) override;

private:
    void OnMouse(wxMouseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxDECLARE_EVENT_TABLE();
};
