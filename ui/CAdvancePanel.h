#pragma once
#include <wx/panel.h>

#include <memory>
#include <vector>

class CProfileFromFile;
class wxButton;
class wxCheckListBox;
class wxStaticText;

// The Advanced page of the preferences dialog: one check mark per profile file of the bundle;
// the checked ones are those the side bar offers. Every change of the marks (a toggle, All,
// None) rewrites "preferences.ini" at once (format: fw::ProfileOfferFile).
//
// The list follows preferences.ini when that names at least one listed profile; otherwise
// (no file, no lines, only names of profiles that are gone) every profile is checked, which is
// what the side bar then offers.
class CAdvancePanel : public wxPanel {
public:
    enum { ID_ALL = 1080, ID_NONE = 1081 };

    explicit CAdvancePanel(wxWindow* parent);
    ~CAdvancePanel() override;

    // The dialog asks before leaving this page and before closing: when the marks were changed
    // during this run and the last rewrite stored no name, shows a message (no profile would be
    // offered) and answers true; otherwise false without a message.
    bool IsNoneProfileChecked();
    // The first listed profile whose file name without folder equals `fileName` exactly
    // (case-sensitive); -1 when none does.
    int FindProfile(const wxString& fileName) const;
    // Set by every change of the marks during this run.
    bool IsChanged() const { return m_changed; }
    // Names in preferences.ini after the last reading or rewrite.
    int GetStoredCount() const { return m_storedCount; }

    wxCheckListBox* GetProfileList() const { return m_pList; }
    // The file name (without folder) of list item `index`.
    wxString GetItemFileName(unsigned int index) const;

    // Event handlers (public for the tests that drive them).
    void OnCheckProfile(wxCommandEvent& event);
    void OnAll(wxCommandEvent& event);
    void OnNone(wxCommandEvent& event);

private:
    void CreateChildren();
    void PlaceChildren();
    void InitListBox();
    void CheckAll(bool check);
    void RewriteOfferFile();

    wxCheckListBox* m_pList = nullptr;
    wxStaticText* m_pExplanation = nullptr;
    wxButton* m_pAll = nullptr;
    wxButton* m_pNone = nullptr;
    int m_storedCount = 0;
    bool m_changed = false;
    // One profile per list item, in list order; owned by the page.
    std::vector<std::unique_ptr<CProfileFromFile>> m_profiles;

    wxDECLARE_EVENT_TABLE();
};
