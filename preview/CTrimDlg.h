#pragma once
#include <wx/dialog.h>

class CPlayerWnd;
class CTrimPanel;
class MediaItemData;
class wxButton;
class wxUpdateUIEvent;

// The modal trim dialog: one trim panel for a conversion-list row, with Reset, OK and Cancel.
// The caller builds it with the row's current start and duration (whole seconds; a duration
// below 1 means the rest of the row), runs it modally and, when it ends with OK (5100), reads
// the chosen start and duration: a part of the row of at least one second.
//
// There is one player per process: the dialog stops the main window's preview when it is made,
// starts playing its row when it is shown, and stops its own playback whenever it ends (OK,
// Cancel, the close box), before anything else happens.
class CTrimDlg : public wxDialog {
public:
    enum {
        ID_TRIM_PANEL = 1090,
        ID_RESET = 1091,
        ID_OK = 5100,
        ID_CANCEL = 5101,
    };

    // `row` must outlive the dialog. `preview`: the main window's preview panel, stopped here
    // (none: nothing to stop).
    CTrimDlg(long start, long duration, MediaItemData* row, wxWindow* parent, CPlayerWnd* preview = nullptr);
    ~CTrimDlg() override;

    // The start and duration chosen with OK (whole seconds); the given ones before that.
    long GetStartTime() const { return m_nStart; }
    long GetDuration() const { return m_nDuration; }
    CTrimPanel* GetTrimPanel() const { return m_pTrimPanel; }
    wxButton* GetResetButton() const { return m_pBtnReset; }
    wxButton* GetOkButton() const { return m_pBtnOk; }
    wxButton* GetCancelButton() const { return m_pBtnCancel; }

    // Stops the playback, then ends the modal run.
    void EndModal(int returnCode) override;

private:
    void PlaceChildren();
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    CTrimPanel* m_pTrimPanel = nullptr;
    wxButton* m_pBtnReset = nullptr;
    wxButton* m_pBtnOk = nullptr;
    wxButton* m_pBtnCancel = nullptr;
    long m_nStart = 0;
    long m_nDuration = 0;

    wxDECLARE_EVENT_TABLE();
};
