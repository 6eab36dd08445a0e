#pragma once
#include "app/skin/CSkinPanel.h"

// The preview panel of the main window (skin section "PreviewPanel").
//
// Stand-in until the player arrives: it takes its place and size in the main window, paints
// the skin's background with a black video area, and StopPreview has nothing to stop.
class CPlayerWnd : public CSkinPanel {
public:
    CPlayerWnd(wxWindow* parent, wxWindowID id);

    // Stops a running preview; nothing while none runs.
    void StopPreview();

    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "PreviewPanel"; }

private:
    int m_border = 7;

    wxDECLARE_EVENT_TABLE();
};
