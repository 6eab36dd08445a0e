#pragma once
#include "app/skin/CSkinPanel.h"

// The skinned title strip of the main window (section "TitleBar"). The main frame places it
// across the top and hides it again at every layout, so it never shows.
class CTitleBar : public CSkinPanel {
public:
    explicit CTitleBar(wxWindow* parent);

    bool LoadSkin(const wxString& folder) override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "TitleBar"; }

private:
    // Mouse events and sizes change nothing here.
    void OnMouse(wxMouseEvent& event);
    void OnSizeIgnored(wxSizeEvent& event);

    wxDECLARE_EVENT_TABLE();
};
