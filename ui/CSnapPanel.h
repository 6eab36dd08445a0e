#pragma once
#include <wx/panel.h>

class wxButton;
class wxStaticText;
class wxTextCtrl;

// The Snapshot page of the preferences dialog: the folder that receives the preview's
// snapshots, with a button to choose another folder and one to open it. Its buttons' commands
// rise to the dialog, which checks and stores the folder.
class CSnapPanel : public wxPanel {
public:
    enum { ID_BROWSE = 1109, ID_OPEN = 1113 };

    explicit CSnapPanel(wxWindow* parent);

    // The snapshot folder: "Preferences"/"SnapPath", else (also when stored empty) the default
    // folder. Creates the folder with its missing parents when it does not exist; a failure to
    // create it is not reported, the path is returned all the same.
    static wxString GetSnapPath();
    // The default snapshot folder: the desktop's pictures folder followed by '/' and the
    // application name.
    static wxString GetDefaultSnapPath();

    // The folder the field shows, and a new one for it (the setting is the dialog's business).
    wxString GetFolder() const;
    void SetFolder(const wxString& folder);

    wxTextCtrl* GetFolderField() const { return m_pFolder; }

private:
    void CreateChildren();
    void PlaceChildren();

    wxTextCtrl* m_pFolder = nullptr;
    wxButton* m_pBrowse = nullptr;
    wxButton* m_pOpen = nullptr;
    wxStaticText* m_pLabel = nullptr;
};
