// The conversion list panel: queries, activity predicates, enable rules, the status column and
// the ending of every job when the window closes.
#include "ui/CMediaListWnd.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "ui/CMediaListCtrl.h"

namespace {

bool IsActiveState(int state, bool includeQueued)
{
    return state == MEDIA_CONVERTING || state == MEDIA_RESUME_REQUESTED ||
           state == (includeQueued ? MEDIA_QUEUED : MEDIA_PAUSED);
}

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
        if (data && IsActiveState(data->m_nState, includeQueued))
            return true;
    }
    return false;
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

void CMediaListWnd::OnUpdateFileAdd(wxUpdateUIEvent& event)
{
    event.Enable(!IsEncoding(false));
}

void CMediaListWnd::OnUpdateFileRemove(wxUpdateUIEvent& event)
{
    event.Enable(!IsEncoding(false) && GetSelectedCount() > 0);
}

void CMediaListWnd::OnUpdateFileClear(wxUpdateUIEvent& event)
{
    event.Enable(!IsEncoding(false) && GetItemCount() > 0);
}

void CMediaListWnd::OnUpdateFileEncode(wxUpdateUIEvent& event)
{
    event.Enable(GetItemCount() > 0);
}

void CMediaListWnd::OnUpdateFileStop(wxUpdateUIEvent& event)
{
    event.Enable(GetItemCount() > 0 && IsEncoding(false));
}

void CMediaListWnd::OnUpdateFileProperties(wxUpdateUIEvent& event)
{
    event.Enable(GetSelectedCount() == 1);
}

void CMediaListWnd::OnUpdateFileEncodeSelected(wxUpdateUIEvent& event)
{
    event.Enable(GetSelectedCount() > 0 && !IsSelectedEncoding(true));
}

void CMediaListWnd::OnUpdateFilePauseSelected(wxUpdateUIEvent& event)
{
    event.Enable(IsSelectedEncoding(true));
}

void CMediaListWnd::OnUpdateFileStopSelected(wxUpdateUIEvent& event)
{
    event.Enable(IsSelectedEncoding(true));
}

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
    const double encoded = data->m_pRedir ? data->m_pRedir->GetSecondsEncoded() : 0.0;
    if (state == MEDIA_CONVERTING) {
        double duration = data->m_pProfile ? data->m_pProfile->GetDuration() / 1000000.0 : 0.0;
        if (duration < 0.0001)
            duration = data->m_nDuration;
        const long percent = encoded >= 0.01 && duration > 0 ? static_cast<long>(encoded * 100 / duration) : 0;
        UpdateProgress(item, percent);
    } else if (state == MEDIA_RESUME_REQUESTED && data->m_pRedir) {
        const double duration = data->m_nDuration;
        long percent = duration < 0.001 ? 0 : static_cast<long>(encoded * 100 / duration);
        if (percent > 100)
            percent = 0;
        UpdateProgress(item, percent);
    }
}

void CMediaListWnd::UpdateProgress(wxTreeItemId item, long percent)
{
    MediaItemData* data = GetMediaItemData(item);
    if (!data)
        return;
    percent = std::min(percent, 100L);
    data->m_nPercent = static_cast<int>(percent);
    m_pListCtrl->SetItemText(item, 4, wxString::Format("%ld%%", percent));
    m_pListCtrl->Refresh();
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
    if (m_pThumbRedir)
        runners.push_back(m_pThumbRedir);
    // Detach first: once these return, no reader thread calls the status panel or the log
    // window again; then end the engines, paused ones included.
    for (ZunRedir* runner : runners) {
        runner->SetLogWnd(nullptr);
        runner->SetStatusWnd(nullptr);
    }
    for (ZunRedir* runner : runners) {
        if (runner->IsChildRunning())
            runner->TerminateChildProcess();
    }
}
