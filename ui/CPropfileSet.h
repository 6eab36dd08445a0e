#pragma once
#include "app/CSkinPanel.h"
#include "convert/ProfileList.h"

class wxChoice;
class wxStaticText;

// The profile side bar of the main window (skin section "SideBar").
//
// Stand-in until the full side bar arrives: it lists the bundle's profiles in a drop-down,
// makes the chosen one ("Preferences"/"last_profile", else the first) the template of new
// conversion rows, and takes its place and size in the main window.
class CPropfileSet : public CSkinPanel {
public:
    explicit CPropfileSet(wxWindow* parent);
    ~CPropfileSet() override;

    // Reads the profile folder again and applies the chosen profile.
    void InitProfile();
    // Shows the profiles in hand (the selected rows' copies); nothing to show here yet.
    void RefreshProfileList(ProfileList* list);
    CProfile* GetCurProfile() const { return m_pCurProfile; }

    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "SideBar"; }
    virtual void CreateChildren();

private:
    void ApplyProfile(int index);
    void OnProfileChosen(wxCommandEvent& event);

    ProfileArray m_profiles;   // owned
    CProfile* m_pCurProfile = nullptr;
    wxStaticText* m_pLabel = nullptr;
    wxChoice* m_pChoice = nullptr;
    int m_border = 5;

    wxDECLARE_EVENT_TABLE();
};
