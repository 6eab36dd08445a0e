// The conversion list panel: queries, activity predicates, enable rules, the status column and
// the ending of every job when the window closes.
#include "ui/CMediaListWnd.h"
#include "app/Utils.h"
#include "app/ZunLanguage.h"
#include "convert/jobs/ConversionScheduler.h"
#include "convert/profile/CArgOption.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "ui/CMediaListCtrl.h"

namespace {

// Language texts of the states that show a word rather than a percentage.
unsigned int StateText(int state)
{
    switch (state) {
    case MEDIA_QUEUED: return 104;
    case MEDIA_PAUSED: return 105;
    case MEDIA_FINISHED: return 122;
    case MEDIA_STOPPED: return 124;
    case MEDIA_UNUSABLE: return 125;
    case MEDIA_FAILED: return 123;
    default: return 0;
    }
}

} // namespace

wxTreeItemId CMediaListWnd::GetCurSel() const
{
    return m_pListCtrl->GetSelection();
}

MediaItemData* CMediaListWnd::GetMediaItemData(const wxTreeItemId& item) const
{
    if (!item.IsOk() || !m_pListCtrl)
        return nullptr;
    return dynamic_cast<MediaItemData*>(m_pListCtrl->GetItemData(item));
}

size_t CMediaListWnd::GetSelectedCount() const
{
    wxArrayTreeItemIds selected;
    return m_pListCtrl->GetSelections(selected);
}

size_t CMediaListWnd::GetItemCount() const
{
    return m_pListCtrl ? m_pListCtrl->GetCount() : 0;
}

wxTreeItemId CMediaListWnd::GetNextItem(const wxTreeItemId& item) const
{
    return m_pListCtrl->GetNext(item);
}

std::vector<wxTreeItemId> CMediaListWnd::GetRows() const
{
    std::vector<wxTreeItemId> rows;
    if (!m_pListCtrl)
        return rows;
    const wxTreeItemId root = m_pListCtrl->GetRootItem();
    if (!root.IsOk())
        return rows;
    long cookie = 0;
    for (wxTreeItemId row = m_pListCtrl->GetFirstChild(root, cookie); row.IsOk();
         row = m_pListCtrl->GetNextChild(root, cookie))
        rows.push_back(row);
    return rows;
}

bool CMediaListWnd::IsEncoding(bool includeQueued) const
{
    if (!m_pListCtrl)
        return false;
    const wxTreeItemId root = m_pListCtrl->GetRootItem();
    if (!root.IsOk())
        return false;
    long cookie = 0;
    for (wxTreeItemId row = m_pListCtrl->GetFirstChild(root, cookie); row.IsOk();
         row = m_pListCtrl->GetNextChild(root, cookie)) {
        const MediaItemData* data = GetMediaItemData(row);
        if (data && fw::ConversionScheduler::IsActiveState(data->m_nState, includeQueued))
            return true;
    }
    return false;
}

bool CMediaListWnd::HasActiveJobs() const
{
    return IsEncoding(true) || IsEncoding(false);
}

bool CMediaListWnd::IsSelectedEncoding(bool onlyRunning) const
{
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    for (wxTreeItemId row : selected) {
        const MediaItemData* data = GetMediaItemData(row);
        if (!data)
            continue;
        const int state = data->m_nState;
        if (state == MEDIA_CONVERTING || state == MEDIA_RESUME_REQUESTED ||
            (!onlyRunning && state == MEDIA_PAUSED))
            return true;
    }
    return false;
}

bool CMediaListWnd::CanAdd() const { return !IsEncoding(false); }
bool CMediaListWnd::CanRemove() const { return !IsEncoding(false) && GetSelectedCount() > 0; }
bool CMediaListWnd::CanClear() const { return !IsEncoding(false) && GetItemCount() > 0; }
bool CMediaListWnd::CanEncode() const { return GetItemCount() > 0; }
bool CMediaListWnd::CanStop() const { return GetItemCount() > 0 && IsEncoding(false); }
bool CMediaListWnd::CanEncodeSelected() const { return GetSelectedCount() > 0 && !IsSelectedEncoding(true); }
bool CMediaListWnd::CanPauseSelected() const { return IsSelectedEncoding(true); }
bool CMediaListWnd::CanStopSelected() const { return IsSelectedEncoding(true); }

bool CMediaListWnd::CanTrim() const
{
    wxArrayTreeItemIds selected;
    if (m_pListCtrl->GetSelections(selected) != 1 || IsEncoding(false))
        return false;
    const MediaItemData* data = GetMediaItemData(selected[0]);
    // A row that cannot be converted, or is shorter than a second, has nothing to trim; a
    // profile without start and duration, or with either read-only, cannot take a trim.
    if (!data || !data->m_pProfile || data->m_nState == MEDIA_UNUSABLE || data->m_nDuration < 1)
        return false;
    for (const char* option : {"ss", "t"}) {
        if (!data->m_pProfile->HasOption(option) || data->m_pProfile->HasFlag(option, ARGOPT_READONLY))
            return false;
    }
    return true;
}

void CMediaListWnd::OnUpdateFileAdd(wxUpdateUIEvent& event) { event.Enable(CanAdd()); }
void CMediaListWnd::OnUpdateFileRemove(wxUpdateUIEvent& event) { event.Enable(CanRemove()); }
void CMediaListWnd::OnUpdateFileClear(wxUpdateUIEvent& event) { event.Enable(CanClear()); }
void CMediaListWnd::OnUpdateFileEncode(wxUpdateUIEvent& event) { event.Enable(CanEncode()); }
void CMediaListWnd::OnUpdateFileStop(wxUpdateUIEvent& event) { event.Enable(CanStop()); }
void CMediaListWnd::OnUpdateFileTrim(wxUpdateUIEvent& event) { event.Enable(CanTrim()); }
void CMediaListWnd::OnUpdateFileProperties(wxUpdateUIEvent& event) { event.Enable(GetSelectedCount() == 1); }
void CMediaListWnd::OnUpdateFileEncodeSelected(wxUpdateUIEvent& event) { event.Enable(CanEncodeSelected()); }
void CMediaListWnd::OnUpdateFilePauseSelected(wxUpdateUIEvent& event) { event.Enable(CanPauseSelected()); }
void CMediaListWnd::OnUpdateFileStopSelected(wxUpdateUIEvent& event) { event.Enable(CanStopSelected()); }

void CMediaListWnd::RefreshItemStatus(const wxTreeItemId& item)
{
    MediaItemData* data = GetMediaItemData(item);
    if (!data)
        return;
    const int state = data->m_nState;
    if (state == MEDIA_IDLE) {
        m_pListCtrl->SetItemText(item, 4, "-");
        return;
    }
    if (const unsigned int text = StateText(state)) {
        m_pListCtrl->SetItemText(item, 4, g_language.GetString(text));
        return;
    }
    if (m_pScheduler)
        ShowProgress(item, *data);
}

void CMediaListWnd::ShowProgress(const wxTreeItemId& item, MediaItemData& data)
{
    const fw::ConversionScheduler::RowProgress progress = m_pScheduler->GetRowProgress(data);
    if (!progress.shown) {
        if (data.m_nState != MEDIA_CONVERTING && data.m_nState != MEDIA_RESUME_REQUESTED)
            RefreshItemStatus(item);
        return;
    }
    // Only the line whose text changes is repainted (the list does that in SetItemText).
    if (progress.lengthKnown) {
        data.m_nPercent = static_cast<int>(progress.percent);
        m_pListCtrl->SetItemText(item, 4, wxString::Format("%ld%%", progress.percent));
    } else {
        m_pListCtrl->SetItemText(item, 4, Utils::ToTimeEx(static_cast<int>(progress.seconds)));
    }
}

void CMediaListWnd::EndAllJobs()
{
    if (m_pTimer)
        m_pTimer->Stop();
    std::vector<ZunRedir*> runners;
    for (const wxTreeItemId& row : GetRows()) {
        MediaItemData* data = GetMediaItemData(row);
        if (data && data->m_pRedir)
            runners.push_back(data->m_pRedir);
    }
    ZunRedir* thumbnail = m_pScheduler ? m_pScheduler->GetThumbnailRunner() : nullptr;
    // Detach first: once these return, no reader thread calls the status panel or the log
    // window again.
    for (ZunRedir* runner : runners) {
        runner->SetLogWnd(nullptr);
        runner->SetStatusWnd(nullptr);
    }
    if (thumbnail) {
        thumbnail->SetLogWnd(nullptr);
        thumbnail->SetStatusWnd(nullptr);
        // A thumbnail whose job has not started is not wanted: it leaves nothing.
        thumbnail->KillChildProcess();
    }
    // Then every engine, paused ones included, is asked to finish its target with what it has
    // converted; they all finish side by side, and the runners are released (waiting for them)
    // only when the panel goes.
    for (ZunRedir* runner : runners) {
        if (runner->IsChildRunning())
            runner->TerminateChildProcess();
    }
}
