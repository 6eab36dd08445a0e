#pragma once
#include "app/skin/CSkinPanel.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

// The output-folder strip of the main window: shows the folder converted files go to
// ("Preferences"/"OutputDir"), with a button to choose another folder and one to open it in the
// desktop's file manager. Skin section "OutputPanel".
class COutputPanel : public CSkinPanel {
public:
    explicit COutputPanel(wxWindow* parent);
    ~COutputPanel() override;

    virtual void CreateChildren();
    void PlaceChildren() override;
    void DrawBackGround(wxDC* dc) override;
    void RefreshLanguage() override;
    bool LoadSkin(const wxString& folder) override;
    wxString GetIniSection() override { return "OutputPanel"; }

    // Stores the path field's text as "Preferences"/"OutputDir".
    void SaveOutputDir();
    // The folder shown.
    wxString GetOutputDir() const;
    // Shows `folder` and stores it, unchecked.
    void SetOutputDir(const wxString& folder);
    // What choosing a folder in the chooser does: a folder in which files can be created is
    // shown and stored; any other is refused with a message and the previous folder stays.
    // True when it was taken.
    bool ApplyOutputDir(const wxString& folder);

    // Makes the folder with its missing parents (mode 0775); true when it exists afterwards.
    static bool EnsureFolder(const wxString& folder);

private:
    void ReadMargins();
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateBrowse(wxUpdateUIEvent& event);
    void OnOpen(wxCommandEvent& event);

    wxButton* m_pBrowse = nullptr;
    wxButton* m_pOpen = nullptr;
    wxStaticText* m_pCaption = nullptr;
    wxTextCtrl* m_pStatusText = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    int m_border = 4;
    int m_leftMargin = -1;
    int m_topMargin = -1;
    int m_hSpacing = -1;
    int m_rightMargin = -1;

    wxDECLARE_EVENT_TABLE();
};
