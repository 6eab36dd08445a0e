/*
 * Hosts a trim panel in a modal dialog and hands the chosen part of a row back to the caller. The
 * begin and end being edited live in the panel; the dialog's own start and duration keep the
 * values it was given until OK copies the panel's over them. Playback starts once the dialog is
 * initialised and is stopped before the modal run ends.
 */
#include "preview/CTrimDlg.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "app/skin/DialogPlacement.h"
#include "preview/CPlayerWnd.h"
#include "preview/CTrimPanel.h"

#include <wx/button.h>

#include <algorithm>

namespace {

constexpr unsigned int kTitleText = 721;
constexpr unsigned int kResetText = 726;
constexpr unsigned int kOkText = 727;
constexpr unsigned int kCancelText = 728;

// Room around the panel: the dialog is 430 x 430 for the panel's 400 x 330.
const wxSize kDialogMargins(30, 100);

} // namespace

wxBEGIN_EVENT_TABLE(CTrimDlg, wxDialog)
    EVT_INIT_DIALOG(CTrimDlg::OnInitDialog)
    EVT_BUTTON(CTrimDlg::ID_OK, CTrimDlg::OnOK)
    EVT_BUTTON(CTrimDlg::ID_RESET, CTrimDlg::OnReset)
    EVT_UPDATE_UI(CTrimDlg::ID_OK, CTrimDlg::OnUpdateOK)
wxEND_EVENT_TABLE()

CTrimDlg::CTrimDlg(long start, long duration, MediaItemData* row, wxWindow* parent, CPlayerWnd* preview)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_nStart(start), m_nDuration(duration)
{
    SetTitle(g_language.GetString(kTitleText));
    m_pTrimPanel = new CTrimPanel(row, this, ID_TRIM_PANEL);
    // The panel fits these times to the row, but the dialog's own copies stay as given.
    m_pTrimPanel->SetTrimTimes(start, duration);
    m_pBtnReset = new wxButton(this, ID_RESET, g_language.GetString(kResetText), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    m_pBtnOk = new wxButton(this, ID_OK, g_language.GetString(kOkText), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    m_pBtnCancel = new wxButton(this, ID_CANCEL, g_language.GetString(kCancelText), wxDefaultPosition, wxDefaultSize,
                                0, wxDefaultValidator, "button");
    m_pBtnOk->SetDefault();
    m_pTrimPanel->LoadSkin(g_skinMgr.GetCurSkinPath());
    // PlaceChildren reads the panel's size back, so it has to be final before that call.
    m_pTrimPanel->SetSize(m_pTrimPanel->GetNeededSize());

    // One player per process: the main window's preview makes way.
    if (preview)
        preview->StopPreview();
    PlaceChildren();
    fw::CentreOverOwner(this);
}

CTrimDlg::~CTrimDlg()
{
    // The panel (a child) stops its playback when it goes; this only makes it happen first.
    if (m_pTrimPanel)
        m_pTrimPanel->StopPlayback();
}

void CTrimDlg::PlaceChildren()
{
    m_pTrimPanel->Move(15, 10);
    const wxSize panel = m_pTrimPanel->GetSize();
    const int y = panel.y + 30;
    m_pBtnReset->Move(15, y);
    const wxSize ok = m_pBtnOk->GetSize();
    const wxSize cancel = m_pBtnCancel->GetSize();
    // OK ends level with the panel's right edge: with a 400-wide panel and two 80-wide buttons,
    // Cancel starts at 250 and OK at 335, ending at 415, which is 15 + 400.
    const int cancelX = panel.x + 10 - ok.x - cancel.x;
    m_pBtnCancel->Move(cancelX, y);
    m_pBtnOk->Move(cancelX + cancel.x + 5, y);
    SetSize(panel + kDialogMargins);
    // The toolkit's buttons are taller than planned: the dialog grows to show them whole.
    const int bottom = y + std::max({m_pBtnReset->GetSize().y, ok.y, cancel.y}) + 10;
    // Compared in client coordinates, as the buttons are placed in them while SetSize above also
    // counts the title bar and borders.
    if (GetClientSize().y < bottom)
        SetClientSize(GetClientSize().x, bottom);
}

void CTrimDlg::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
    m_pTrimPanel->Play();
}

void CTrimDlg::EndModal(int returnCode)
{
    m_pTrimPanel->StopPlayback();
    wxDialog::EndModal(returnCode);
}

void CTrimDlg::OnOK(wxCommandEvent&)
{
    long start = 0;
    long duration = 0;
    m_pTrimPanel->GetTrimTimes(start, duration);
    // A row shorter than a second has no part to hand back.
    if (duration < 1)
        return;
    // Stored before the modal run ends, because the caller reads them afterwards.
    m_nStart = start;
    m_nDuration = duration;
    EndModal(ID_OK);
}

void CTrimDlg::OnReset(wxCommandEvent&)
{
    // A duration below 1 selects the whole row: for 90 seconds, begin 0 and end 90. The getters
    // change only with OK.
    m_pTrimPanel->SetTrimTimes(0, 0);
}

void CTrimDlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    long start = 0;
    long duration = 0;
    m_pTrimPanel->GetTrimTimes(start, duration);
    // The same test as in OnOK; the panel keeps at least one second selected unless the row itself
    // is shorter.
    event.Enable(duration >= 1);
}
