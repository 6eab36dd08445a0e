#pragma once
#include "app/skin/CSkinPanel.h"
#include "controls/OptionEvents.h"
#include "convert/probe/ProbeQueue.h"
#include "convert/profile/ProfileList.h"
#include "preview/PreviewRows.h"
#include <wx/event.h>
#include <wx/treebase.h>
#include <memory>
#include <vector>

class AButton;
class CInfoDlg;
class CMediaListCtrl;
class CProfile;
class MediaItemData;
struct _ZunFileInfo;
class wxTimer;
class wxTimerEvent;

namespace fw {
class ConversionScheduler;
class MediaListJobHost;
} // namespace fw
class wxTreeEvent;

// Posted (queued) to the side bar when conversions become active (integer 1) or end (0); paused
// jobs count as active (see HasActiveJobs).
wxDECLARE_EVENT(wxEVT_ENCODING_STATE_CHANGED, wxCommandEvent);

// The conversion list panel: six skinned buttons (Add, Remove, Clear on the left; Encode, Stop,
// Trim on the right) above the conversion list. Skin section "MediaList".
//
// The class is split by concern:
//   CMediaListWnd.cpp           construction, skin, layout, language, columns
//   CMediaListWndFiles.cpp      adding files (dialog, drop), Remove, Clear
//   CMediaListWndState.cpp      queries, activity predicates, enable rules, status column,
//                               ending every job at exit
//   CMediaListWndSchedule.cpp   Encode, Pause, Stop and the poll timer
//   CMediaListWndSelection.cpp  trim, profile change and selection handling
// Main thread only, except where a member says otherwise.
class CMediaListWnd : public CSkinPanel, public fw::PreviewRows {
public:
    explicit CMediaListWnd(wxWindow* parent);
    ~CMediaListWnd() override;

    // --- Skinned panel -------------------------------------------------------------------
    void PlaceChildren() override;
    bool LoadSkin(const wxString& folder) override;
    void RefreshLanguage() override;
    void DrawBackGround(wxDC* dc) override;
    wxString GetIniSection() override { return "MediaList"; }
    virtual void CreateChildren();

    // --- Columns -------------------------------------------------------------------------
    void InitListCtrl(CMediaListCtrl& list);
    // Column widths for the panel's width: (W - 540) / 5 more than each column's base width,
    // but never below a usable minimum.
    void AdjustWidth();
    static int ColumnWidthFor(int panelWidth, int column);
    void RefreshItemTargetName(wxTreeItemId item);
    void RefreshItemBackgroundColor();

    // --- Queries -------------------------------------------------------------------------
    wxTreeItemId GetCurSel() const override;
    // The row's record; null for a null row id or a row without one.
    MediaItemData* GetMediaItemData(const wxTreeItemId& item) const override;
    size_t GetSelectedCount() const;
    size_t GetItemCount() const;
    wxTreeItemId GetNextItem(const wxTreeItemId& item) const;
    // The rows in list order.
    std::vector<wxTreeItemId> GetRows() const;
    CMediaListCtrl* GetListCtrl() const { return m_pListCtrl; }
    AButton* GetButton(int id) const;
    CProfile* GetProfile() const { return m_pCurProfile; }

    // true: some row converting, resume requested or queued; false: some row converting,
    // resume requested or paused.
    bool IsEncoding(bool includeQueued) const override;
    // The same over the selected rows: true counts converting and resume requested; false
    // adds paused.
    bool IsSelectedEncoding(bool onlyRunning) const;
    // Some row converting, resume requested, queued or paused: a job exists that closing the
    // window would end and whose profile and output folder must not change under it.
    bool HasActiveJobs() const;

    // --- Adding and removing -------------------------------------------------------------
    // Appends one row under `parent` (the list's root): 1 when added, -1 when refused (null
    // parent, no current profile, or a path inside an application bundle).
    int AddFile(const wxTreeItemId& parent, const wxString& path);
    // Adds many files (the open dialog and drops) without holding up the window: they are
    // probed on worker threads and listed in the given order as their probes finish, with the
    // progress in the status panel. Returns how many files were taken to be added (those inside
    // an application bundle, or all without a current profile, are refused).
    size_t AddFileList(const wxArrayString& paths);
    // Whether files of an earlier AddFileList are still waiting for their rows.
    bool IsAdding() const;
    // Whether the poll timer runs: from the window's start until its first tick has found
    // nothing to do, and while conversions are active.
    bool IsPolling() const;
    // The drop entry, which follows the Add command's rule: while Add is disabled (some row
    // converting, resume requested or paused) nothing is added and the status panel says why;
    // otherwise adds the paths whose extension is a supported one, and says in the status panel
    // which dropped files were refused. Always true.
    bool AddFiles(const wxArrayString& paths);
    void OnBnClickedAdd(wxCommandEvent& event);
    void OnFileAdd(wxCommandEvent& event);
    void OnBnClickedRemove(wxCommandEvent& event);
    void OnBnClickedClear(wxCommandEvent& event);
    // The folder the open dialog starts in: the one files were last added from.
    static wxString GetLastOpenPath();

    // --- Enable rules (buttons and the forwarded menu commands) ---------------------------
    // The rules of the commands. The buttons and menu items show them, and each command checks
    // its rule again when it runs: a click waits in the queue while a tick may change the rows.
    bool CanAdd() const;
    bool CanRemove() const;
    bool CanClear() const;
    bool CanEncode() const;
    bool CanStop() const;
    bool CanEncodeSelected() const;
    bool CanPauseSelected() const;
    bool CanStopSelected() const;
    // Exactly one row selected, a usable row of at least a second whose profile copy has
    // editable start and duration options, and no row converting, resume requested or paused.
    bool CanTrim() const;

    void OnUpdateFileAdd(wxUpdateUIEvent& event);
    void OnUpdateFileRemove(wxUpdateUIEvent& event);
    void OnUpdateFileClear(wxUpdateUIEvent& event);
    void OnUpdateFileEncode(wxUpdateUIEvent& event);
    void OnUpdateFileStop(wxUpdateUIEvent& event);
    void OnUpdateFileTrim(wxUpdateUIEvent& event);
    void OnUpdateFileProperties(wxUpdateUIEvent& event);
    void OnUpdateFileEncodeSelected(wxUpdateUIEvent& event);
    void OnUpdateFilePauseSelected(wxUpdateUIEvent& event);
    void OnUpdateFileStopSelected(wxUpdateUIEvent& event);

    // --- Status column -------------------------------------------------------------------
    void RefreshItemStatus(const wxTreeItemId& item);
    // Main thread: the progress of a converting or resume-requested row into its status column:
    // its percentage (also kept in the record) or, for a source of unknown length, the time
    // converted; a row in another state gets its state word.
    void ShowProgress(const wxTreeItemId& item, MediaItemData& data);

    // --- Scheduling ----------------------------------------------------------------------
    void OnBnClickedEncode(wxCommandEvent& event);
    void OnBnClickedStop(wxCommandEvent& event);
    bool StopEncoding();
    void OnTimer(wxTimerEvent& event);
    double GetSessionEncodingTime() const;
    double GetSessionLeftTime() const;
    void SetButtonStateImage(bool encoding);
    int SetMaxProgressNum(int count);
    void OnFileEncodeSelected(wxCommandEvent& event);
    void OnFilePauseSelected(wxCommandEvent& event);
    void OnFileStopSelected(wxCommandEvent& event);
    // At exit: detaches the status panel and the log window from every runner and ends every
    // engine that still runs or is paused, so nothing outlives the window.
    void EndAllJobs();

    // --- Trim, profile and selection -----------------------------------------------------
    void OnBnClickedTrim(wxCommandEvent& event);
    void OnTrimStateChanged(wxCommandEvent& event);
    // Sets or removes the row's trim marker from its profile copy's start ("ss") and duration
    // ("t"): trimmed when the start is not "00:00:00" or the duration's leading number lies
    // between 0 and the row's duration. The one rule of the trim dialog and the option grid.
    void RefreshTrimMarker(const wxTreeItemId& row);
    // `profile` becomes the template of new rows and the new copy of every selected row that
    // bears another profile, except rows with a job (queued, converting, resume requested or
    // paused), which keep the copy their job converts with.
    void SetProfile(CProfile* profile);
    void GetProfileList(ProfileList& list) const;
    void OnItemSelectedMediaList(wxTreeEvent& event);
    void MediaListItemChangedHandler(wxTreeItemId item);

    bool m_bOverwrite = false;   // output files may be written over

protected:
    CInfoDlg* m_pInfoDlg = nullptr;
    // The record of the row whose job the log window and status panel show, as the selection
    // handling chose it; null when none. Main thread.
    const MediaItemData* m_pShownRecord = nullptr;
    wxTimer* m_pTimer = nullptr;
    CMediaListCtrl* m_pListCtrl = nullptr;
    CProfile* m_pCurProfile = nullptr;   // the side bar's; the template of new rows
    AButton* m_pBtnAdd = nullptr;
    AButton* m_pBtnRemove = nullptr;
    AButton* m_pBtnClear = nullptr;
    AButton* m_pBtnEncode = nullptr;
    AButton* m_pBtnTrim = nullptr;
    AButton* m_pBtnStop = nullptr;
    int m_nListX = 0;
    int m_nButtonY = 1;
    int m_nButtonSpacing = 0;
    int m_nListY = 78;
    int m_nLeftMargin = 0;
    int m_nRightMargin = 0;

    // --- Scheduling, selection and file information (CMediaListWndSchedule.cpp,
    //     CMediaListWndSelection.cpp) ----------------------------------------------------------
public:
    // The records of all rows (list order) and of the selected rows (selection order).
    std::vector<MediaItemData*> GetRowRecords(std::vector<wxTreeItemId>* rows = nullptr) const;
    std::vector<MediaItemData*> GetSelectedRecords() const;
    fw::ConversionScheduler& GetScheduler();
    void RefreshListItemLog(wxTreeItemId item);
    void RefreshListItemStatus(wxTreeItemId item);
    // Shows the job of the selected row in the log window and the status panel when that row
    // got its runner after it was selected (its job started or failed since).
    void FollowSelectedRowsRunner();
    // After a change of language: the file information, the log window and the status line of
    // the row the selection handling chose, rebuilt from that row's record in the new language.
    void RefreshShownRow();
    void ShowFileInfo(const wxTreeItemId& item);
    void DumpFormat(const _ZunFileInfo& info);

private:
    friend class fw::MediaListJobHost;
    void RefreshAllItemStatus();
    // The row of m_pShownRecord; not OK when none is shown or its row has gone.
    wxTreeItemId ShownRow() const;
    void AfterSchedulerCall();
    void ShowOverallProgress(bool active, long percent);
    // The status text of a row after a tick: the percentage of a converting row, else its state.
    void RefreshTickStatus(const wxTreeItemId& row, MediaItemData* data);
    std::unique_ptr<fw::MediaListJobHost> m_pJobHost;
    std::unique_ptr<fw::ConversionScheduler> m_pScheduler;
    // --- end of scheduling block -----------------------------------------------------------

private:
    void ReadMargins();
    void ApplyButtonSkin(AButton* button, const wxString& picture, const wxString& caption,
                         int extraWidth);
    // Lists one probed file (the row, its record and its columns).
    // Lists the probe results that came back, in order, and shows the progress of the add.
    void AppendProbeResults(std::vector<fw::ProbeQueue::Result>& results);
    void ShowAddProgress();
    std::unique_ptr<fw::ProbeQueue> m_pProbeQueue;
    wxString m_addNotice;   // said in the status panel once the add is over (refused drops)
    int AppendProbedFile(const wxTreeItemId& parent, const wxString& path, bool probed,
                         _ZunFileInfo& info);
    void AfterRowsRemoved();
    void StopPreview();

    wxDECLARE_EVENT_TABLE();
};
