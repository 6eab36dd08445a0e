/*
 * Resolves the folder for snapshots and shows it in a read-only field above two buttons. The
 * constructor makes the controls, which fills the field through GetSnapPath and so may create the
 * folder on disk, then lays them out. Later changes reach the field only through SetFolder, which
 * neither stores the path nor creates a folder.
 */
#include "ui/CSnapPanel.h"
#include "app/CAppPref.h"
#include "app/DesktopFolders.h"
#include "app/ZunLanguage.h"
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <algorithm>

namespace {

constexpr unsigned int kFolderLabel = 716;
constexpr unsigned int kBrowseText = 717;
constexpr unsigned int kOpenText = 1023;
constexpr int kFieldWidth = 440;

} // namespace

CSnapPanel::CSnapPanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    // Must run before PlaceChildren, which puts the control pointers into sizers.
    CreateChildren();
    PlaceChildren();
}

wxString CSnapPanel::GetDefaultSnapPath()
{
    wxString name = g_pref.GetAppName();
    // With an empty name the path would end in "/" and mean the pictures folder itself.
    if (name.empty())
        name = FW_APP_NAME;
    return fw::GetDesktopPicturesFolder() + "/" + name;
}

wxString CSnapPanel::GetSnapPath()
{
    const wxString folder = g_pref.GetString("SnapPath", "Preferences", GetDefaultSnapPath());
    if (!folder.empty() && !wxFileName::DirExists(folder)) {
        // Silences wxWidgets' own error message for a failed Mkdir, until the end of this block.
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    return folder;
}

void CSnapPanel::CreateChildren()
{
    m_pFolder = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                               wxSize(kFieldWidth, -1), wxTE_READONLY);
    // ChangeValue, unlike SetValue, sends no text event.
    m_pFolder->ChangeValue(GetSnapPath());
    m_pBrowse = new wxButton(this, ID_BROWSE, g_language.GetString(kBrowseText));
    m_pOpen = new wxButton(this, ID_OPEN, g_language.GetDialogString(kOpenText));
    m_pLabel = new wxStaticText(this, wxID_ANY, g_language.GetString(kFolderLabel));
    // Before it is on the screen a GTK text field reports less height than it then needs; the
    // buttons below it know theirs, which is the same.
    m_pFolder->SetInitialSize(wxSize(kFieldWidth, std::max(m_pFolder->GetBestSize().GetHeight(),
                                                           m_pBrowse->GetBestSize().GetHeight())));
}

void CSnapPanel::PlaceChildren()
{
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(10, 10);
    buttons->Add(m_pBrowse);
    buttons->Add(3, 3);
    buttons->Add(m_pOpen);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(40, 40);
    column->Add(m_pLabel);
    column->Add(15, 15);
    column->Add(m_pFolder);
    column->Add(15, 15);
    // Aligned to the column's right edge, which lies beyond the field's when the panel is wider
    // than the field.
    column->Add(buttons, 0, wxALIGN_RIGHT);
    column->Add(70, 70);
    // The panel takes ownership of the column, and the column of the nested button row.
    SetSizer(column);
    Layout();
}

wxString CSnapPanel::GetFolder() const
{
    return m_pFolder->GetValue();
}

void CSnapPanel::SetFolder(const wxString& folder)
{
    m_pFolder->ChangeValue(folder);
}
