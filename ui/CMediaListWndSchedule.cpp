// The conversion list panel: Encode, Pause, Stop, the poll timer and the Encode button's form.
// The decisions are the scheduler's (fw::ConversionScheduler); this file hands it the rows and
// shows what it did.
#include "ui/CMediaListWnd.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "convert/jobs/ConversionScheduler.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/MediaListJobHost.h"
#include "ui/CPropfileSet.h"
#include "ui/CStatusBarWnd.h"
#include "ui/MainWindowIds.h"
#include <wx/gauge.h>
#include <wx/timer.h>

namespace {

constexpr unsigned int kPauseCaption = 1009;
constexpr int kCaptionAlign = AButton::CAPTION_HCENTRE | AButton::CAPTION_BOTTOM | AButton::CAPTION_VCENTRE;

} // namespace

fw::ConversionScheduler& CMediaListWnd::GetScheduler()
{
    if (!m_pScheduler) {
        m_pJobHost = std::make_unique<fw::MediaListJobHost>(*this);
        const int jobs = fw::ConversionScheduler::ParseJobCount(
            g_pref.GetString("ProgressNum", "Preferences", "2"));
        m_pScheduler = std::make_unique<fw::ConversionScheduler>(*m_pJobHost, jobs);
        AfterSchedulerCall();
    }
    return *m_pScheduler;
}

std::vector<MediaItemData*> CMediaListWnd::GetRowRecords(std::vector<wxTreeItemId>* rows) const
{
    std::vector<MediaItemData*> records;
    if (!m_pListCtrl)
        return records;
    const wxTreeItemId root = m_pListCtrl->GetRootItem();
    if (!root.IsOk())
        return records;
    records.reserve(m_pListCtrl->GetChildrenCount(root, false));
    if (rows)
        rows->reserve(records.capacity());
    long cookie = 0;
    for (wxTreeItemId row = m_pListCtrl->GetFirstChild(root, cookie); row.IsOk();
         row = m_pListCtrl->GetNextChild(root, cookie)) {
        // Every record the panel attaches is a MediaItemData (or none): no checked cast needed
        // on this path, which the poll timer runs for every row.
        records.push_back(static_cast<MediaItemData*>(m_pListCtrl->GetItemData(row)));
        if (rows)
            rows->push_back(row);
    }
    return records;
}

std::vector<MediaItemData*> CMediaListWnd::GetSelectedRecords() const
{
    std::vector<MediaItemData*> records;
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    for (wxTreeItemId row : selected)
        records.push_back(GetMediaItemData(row));
    return records;
}

void CMediaListWnd::AfterSchedulerCall()
{
    FollowSelectedRowsRunner();
}

void CMediaListWnd::RefreshAllItemStatus()
{
    for (const wxTreeItemId& row : GetRows())
        RefreshItemStatus(row);
}

void CMediaListWnd::OnBnClickedEncode(wxCommandEvent&)
{
    if (!CanEncode())
        return;
    GetScheduler().Encode(GetRowRecords());
    AfterSchedulerCall();
    RefreshAllItemStatus();
}

void CMediaListWnd::OnBnClickedStop(wxCommandEvent&)
{
    if (!CanStop())
        return;
    StopEncoding();
}

bool CMediaListWnd::StopEncoding()
{
    const bool stopped = GetScheduler().Stop(GetRowRecords());
    AfterSchedulerCall();
    RefreshAllItemStatus();
    return stopped;
}

void CMediaListWnd::OnFileEncodeSelected(wxCommandEvent&)
{
    if (!CanEncodeSelected())
        return;
    GetScheduler().EncodeSelected(GetRowRecords(), GetSelectedRecords());
    AfterSchedulerCall();
    RefreshAllItemStatus();
}

void CMediaListWnd::OnFilePauseSelected(wxCommandEvent&)
{
    if (!CanPauseSelected())
        return;
    GetScheduler().PauseSelected(GetRowRecords(), GetSelectedRecords());
    AfterSchedulerCall();
    RefreshAllItemStatus();
}

void CMediaListWnd::OnFileStopSelected(wxCommandEvent&)
{
    if (!CanStopSelected())
        return;
    GetScheduler().StopSelected(GetRowRecords(), GetSelectedRecords());
    AfterSchedulerCall();
    RefreshAllItemStatus();
}

bool CMediaListWnd::IsPolling() const
{
    return m_pTimer && m_pTimer->IsRunning();
}

void CMediaListWnd::OnTimer(wxTimerEvent&)
{
    std::vector<wxTreeItemId> rows;
    const std::vector<MediaItemData*> records = GetRowRecords(&rows);
    const fw::ConversionScheduler::TickResult result = GetScheduler().Tick(records);
    AfterSchedulerCall();
    // Only rows whose state changed or whose percentage may have moved get a new text; the
    // list repaints the lines whose text differs.
    for (size_t index : result.changed)
        RefreshTickStatus(rows[index], records[index]);
    ShowOverallProgress(result.active, result.overallPercent);
}

void CMediaListWnd::RefreshTickStatus(const wxTreeItemId& row, MediaItemData* data)
{
    if (!data)
        return;
    ShowProgress(row, *data);
}

void CMediaListWnd::ShowOverallProgress(bool active, long percent)
{
    CMainFrame* frame = GetMainFrm();
    wxGauge* gauge = frame ? frame->GetGauge() : nullptr;
    if (!active) {
        // The conversions just ended: the gauge goes, and so does the last job's status line. The
        // tick keeps running while nothing converts; those idle ticks leave the status panel
        // alone, or a notice (the files a drop refused) would vanish within a second.
        if (gauge && gauge->IsShown()) {
            gauge->Hide();
            gauge->SetValue(0);
            frame->PlaceChildren();
            if (frame->GetStatusWnd())
                frame->GetStatusWnd()->WriteText(wxEmptyString);
        }
        return;
    }
    if (!gauge)
        return;
    if (gauge->GetValue() != percent)
        gauge->SetValue(static_cast<int>(percent));
    if (!gauge->IsShown()) {
        gauge->Show();
        frame->PlaceChildren();
    }
}

double CMediaListWnd::GetSessionEncodingTime() const
{
    if (!m_pScheduler)
        return 0.0;
    return m_pScheduler->GetSessionEncodingTime(GetRowRecords());
}

double CMediaListWnd::GetSessionLeftTime() const
{
    return fw::ConversionScheduler::GetSessionLeftTime(GetRowRecords());
}

void CMediaListWnd::SetButtonStateImage(bool encoding)
{
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetPropfileSet()) {
        // The side bar stays locked while jobs are paused as well: a paused job resumes with the
        // profile it was started with, so its row's profile must not change meanwhile. Only the
        // Encode button's form follows `encoding` (a paused list offers to resume).
        wxCommandEvent notice(wxEVT_ENCODING_STATE_CHANGED, 0);
        notice.SetInt(encoding || HasActiveJobs() ? 1 : 0);
        frame->GetPropfileSet()->GetEventHandler()->AddPendingEvent(notice);
    }
    if (!m_pBtnEncode)
        return;
    const int extra = m_skinInfo.GetInt("BtnExtraWidth", 0, GetIniSection());
    m_pBtnEncode->LoadButtonSkin(encoding ? "pause" : "encode", false, wxSize(extra, 0));
    m_pBtnEncode->m_caption = g_language.GetDialogString(encoding ? kPauseCaption : static_cast<unsigned int>(ID_BTN_ENCODE));
    m_pBtnEncode->m_captionAlign = kCaptionAlign;
    m_pBtnEncode->Refresh();
    Refresh();
}

int CMediaListWnd::SetMaxProgressNum(int count)
{
    const int now = GetScheduler().SetMaxProgressNum(count);
    AfterSchedulerCall();
    return now;
}
