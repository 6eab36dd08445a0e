#pragma once
#include "app/skin/CSkinPanel.h"
#include "convert/profile/ProfileList.h"

#include <wx/arrstr.h>

#include <array>
#include <memory>
#include <vector>

class AButton;
class CAdvPropCtrl;
class CProfile;
class CProfileFromFile;
class wxComboBox;
class wxFlyWord;
class wxTextCtrl;

// The profile side bar at the top of the main window's right column (skin section "SideBar").
//
// The general page chooses the output profile (the template of new rows, given to the selected
// rows as well), the video and audio quality (options "b" and "ab") of the profiles in hand and
// the output base name of a single selected row. The advanced page holds the option panel, the
// full option grid of the same profiles. While conversions run the general page and the option
// grid's editors are locked.
//
// The profiles of the profile folder belong to the side bar; rows hold clones of them. Values
// the program puts into the controls are never taken as the user's edits. Main thread only.
class CPropfileSet : public CSkinPanel {
public:
    explicit CPropfileSet(wxWindow* parent);
    ~CPropfileSet() override;

    // Reads the profile folder (and "preferences.ini", the names that may be offered) again,
    // chooses "Preferences"/"last_profile" (else the first profile whose name contains "ipod",
    // else the first) and applies it.
    void InitProfile();
    // Shows the profiles in hand: null for none given, an empty list for no selected row (the
    // chosen profile is then in hand), or the selected rows' copies.
    void RefreshProfileList(ProfileList* list);
    CProfile* GetCurProfile() const { return m_pCurProfile; }
    bool IsLocked() const { return m_locked; }
    bool IsAdvancedPage() const { return m_page; }

    // The first loaded profile whose own name, lower-cased, contains `name` lower-cased (or,
    // with `exact`, equals it); -1 when none does.
    int FindProfile(const wxString& name, bool exact = false) const;

    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "SideBar"; }
    virtual void CreateChildren();

    // The controls, for the main frame's tests.
    wxComboBox* GetProfileChoice() const { return m_pProfileChoice; }
    wxComboBox* GetVideoQuality() const { return m_pVideoQuality; }
    wxComboBox* GetAudioQuality() const { return m_pAudioQuality; }
    wxTextCtrl* GetBaseNameField() const { return m_pBaseName; }
    const ProfileList& GetWorkingList() const { return m_workList; }
    CAdvPropCtrl* GetOptionPanel() const { return m_pOptionPanel; }

    // Event handlers (public for the tests that drive them).
    void OnCbnSelchangeProfile(wxCommandEvent& event);
    void OnVideoQualityChange(wxCommandEvent& event);
    void OnAudioQualityChange(wxCommandEvent& event);
    void OnChangePath(wxCommandEvent& event);
    void OnGeneral(wxCommandEvent& event);
    void OnAdvance(wxCommandEvent& event);
    void OnEncodingStateChanged(wxCommandEvent& event);

private:
    static wxString EntryText(const CProfile& profile);
    void ReadAllowedNames();
    void FillProfile();
    // Orders the loaded profiles as the user reads them and appends their entries.
    void AppendProfileEntries();
    void ChooseProfile(int index);
    // Fills a quality drop-down from the working list; returns whether it may be used (rows in
    // hand and values to offer), which it is unless the side bar is locked.
    bool FillQuality(wxComboBox* combo, const wxString& option, int& rememberedIndex, bool rowsInHand);
    void QualityChosen(wxComboBox* combo, const wxString& option, int& rememberedIndex,
                       unsigned int label, unsigned int note);
    void ShowPage(bool advanced);
    void OnMove(wxMoveEvent& event);

    bool m_page = false;             // false: general page
    int m_leftMargin = 20;
    int m_topGap = 20;
    int m_border = 5;
    int m_profileIndex = 0;
    bool m_locked = false;
    wxArrayString m_allowedNames;
    ProfileList m_workList;          // owns nothing
    CProfile* m_pCurProfile = nullptr;
    ProfileArray m_profiles;         // one per profile entry of the choice, in its order
    std::vector<std::unique_ptr<CProfileFromFile>> m_ownedProfiles;   // owns m_profiles' profiles
    AButton* m_pBtnGeneral = nullptr;
    AButton* m_pBtnAdvanced = nullptr;
    wxComboBox* m_pProfileChoice = nullptr;
    wxComboBox* m_pAudioQuality = nullptr;
    wxComboBox* m_pVideoQuality = nullptr;
    wxTextCtrl* m_pBaseName = nullptr;
    CAdvPropCtrl* m_pOptionPanel = nullptr;   // the advanced page
    std::array<wxWindow*, 10> m_generalControls{};
    std::array<wxWindow*, 10> m_advancedControls{};
    std::array<wxFlyWord*, 4> m_labels{};
    int m_videoIndex = 0;
    int m_audioIndex = 0;
    // Whether the quality drop-downs and the name field serve the profiles in hand (set by
    // RefreshProfileList); while locked they are disabled whatever these say.
    bool m_videoUsable = false;
    bool m_audioUsable = false;
    bool m_nameUsable = false;
    bool m_rowsInHand = false;   // the working list holds selected rows' copies

    wxDECLARE_EVENT_TABLE();
};
