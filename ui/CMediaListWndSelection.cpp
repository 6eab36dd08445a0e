// The conversion list panel: the trim command and trim markers, profile change, the selection
// handling (log window, status panel, side bar) and the file-information text.
#include "ui/CMediaListWnd.h"
#include "app/Utils.h"
#include "app/ZunLanguage.h"
#include "convert/jobs/ConversionScheduler.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/probe/ProbeFailure.h"
#include "convert/runner/ZunRedir.h"
#include "preview/CPlayerWnd.h"
#include "preview/CTrimDlg.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CPropfileSet.h"
#include "ui/CStatusBarWnd.h"
#include <wx/treebase.h>
#include <utility>

namespace {

constexpr int kTrimMarker = 4;
constexpr int kNoMarker = -1;
const wxString kIndent = "        ";

// Rows whose runner has something of their own to show: not idle, queued or unusable.
bool ShowsItsRunner(const MediaItemData& data)
{
    return data.m_pRedir && data.m_nState != MEDIA_IDLE && data.m_nState != MEDIA_QUEUED &&
           data.m_nState != MEDIA_UNUSABLE;
}

// Why an unusable row cannot be converted, as the probe found it; empty for other rows.
wxString UnusableReason(const MediaItemData& data)
{
    if (data.m_nState != MEDIA_UNUSABLE)
        return wxString();
    return fw::ProbeFailureText(data.m_fileInfo.failure, data.m_strSrcPath);
}

// The file-information text of an unusable row: where the file is and why it cannot be used,
// in place of a length and streams that it does not have.
void DumpUnusable(CInfoDlg& out, const _ZunFileInfo& info, const wxString& reason)
{
    const wxString& path = info.path;
    const int slash = path.Find('/', true);
    out.AppendText("\n");
    out.AppendText(g_language.GetString(735));
    out.AppendText(slash == wxNOT_FOUND ? wxString() : path.Left(slash));
    out.AppendText("\n");
    out.AppendText(g_language.GetString(736));
    out.AppendText(slash == wxNOT_FOUND ? path : path.Mid(slash + 1));
    out.AppendText("\n\n");
    out.AppendText(reason + "\n");
    out.ShowText();
}

// The leading decimal number of a text, 0 when it does not begin with one.
long LeadingNumber(const wxString& text)
{
    long value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        if (value > 100000000)
            break;
    }
    return value;
}

} // namespace

void CMediaListWnd::OnBnClickedTrim(wxCommandEvent&)
{
    // The click may have waited in the queue while the rows changed.
    if (!CanTrim())
        return;
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    const wxTreeItemId row = selected[0];
    MediaItemData* data = GetMediaItemData(row);
    CProfile* profile = data->m_pProfile;
    const long start = static_cast<long>(profile->GetStartTime() / Utils::kMicrosecondsPerSecond);
    const long duration = static_cast<long>(profile->GetDuration() / Utils::kMicrosecondsPerSecond);
    // The dialog stops the main window's preview: there is one player.
    CMainFrame* frame = GetMainFrm();
    CTrimDlg dialog(start, duration, data, this, frame ? frame->GetPlayerWnd() : nullptr);
    if (dialog.ShowModal() != CTrimDlg::ID_OK)
        return;
    // The dialog ran an event loop: the row must still be the one trimmed.
    if (GetMediaItemData(row) != data || data->m_pProfile != profile)
        return;
    profile->SetVal("ss", wxString::FromUTF8(Utils::ToTimeEx(static_cast<int>(dialog.GetStartTime()))));
    profile->SetVal("t", wxString::Format("%ld", dialog.GetDuration()));
    // The side bar and the option grid show the new values.
    MediaListItemChangedHandler(row);
    RefreshTrimMarker(row);
    m_pListCtrl->Refresh();
}

void CMediaListWnd::RefreshTrimMarker(const wxTreeItemId& row)
{
    MediaItemData* data = GetMediaItemData(row);
    if (!data || !data->m_pProfile)
        return;
    const long duration = LeadingNumber(data->m_pProfile->GetVal("t"));
    const bool trimmed = data->m_pProfile->GetVal("ss") != "00:00:00" ||
                         (duration > 0 && duration < data->m_nDuration);
    m_pListCtrl->SetImageFlag(row, trimmed ? kTrimMarker : kNoMarker);
}

void CMediaListWnd::OnTrimStateChanged(wxCommandEvent&)
{
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    for (wxTreeItemId row : selected)
        RefreshTrimMarker(row);
    m_pListCtrl->Refresh();
}

void CMediaListWnd::SetProfile(CProfile* profile)
{
    m_pCurProfile = profile;
    if (!profile || !m_pListCtrl)
        return;
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    const wxString name = profile->GetProfileName(false);
    for (wxTreeItemId row : selected) {
        MediaItemData* data = GetMediaItemData(row);
        if (!data || !data->m_pProfile)
            break;
        if (data->m_pProfile->GetProfileName(false) == name)
            continue;   // same profile: the row keeps its copy, edits and trim
        // A queued, converting or paused job keeps the profile it was queued with: its engine
        // (running or to be resumed) converts with that copy, and its progress is measured by it.
        if (fw::ConversionScheduler::IsActiveState(data->m_nState, true) || data->m_nState == MEDIA_PAUSED)
            continue;
        std::unique_ptr<CProfile> copy = profile->CloneOwned();
        copy->SetOutputBaseName(data->m_pProfile->GetOutputBaseName());
        data->SetProfile(std::move(copy));
        RefreshItemTargetName(row);
        m_pListCtrl->SetImageFlag(row, kNoMarker);
    }
}

void CMediaListWnd::GetProfileList(ProfileList& list) const
{
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    for (wxTreeItemId row : selected) {
        MediaItemData* data = GetMediaItemData(row);
        if (data && data->m_pProfile)
            list.push_back(data->m_pProfile);
    }
}

void CMediaListWnd::OnItemSelectedMediaList(wxTreeEvent& event)
{
    MediaListItemChangedHandler(event.GetItem());
}

void CMediaListWnd::MediaListItemChangedHandler(wxTreeItemId item)
{
    m_pShownRecord = GetMediaItemData(item);
    // A preview of another row stops; the row being previewed goes on playing.
    CMainFrame* frame = GetMainFrm();
    const CPlayerWnd* preview = frame ? frame->GetPlayerWnd() : nullptr;
    if (!preview || !item.IsOk() || preview->GetPlayingItem() != m_pShownRecord)
        StopPreview();
    RefreshListItemLog(item);
    RefreshListItemStatus(item);
    if (frame && frame->GetPropfileSet()) {
        ProfileList profiles;
        GetProfileList(profiles);
        frame->GetPropfileSet()->RefreshProfileList(&profiles);
    }
}

void CMediaListWnd::RefreshListItemLog(wxTreeItemId item)
{
    CMainFrame* frame = GetMainFrm();
    m_pInfoDlg = frame ? frame->GetInfoDlg() : nullptr;
    if (m_pInfoDlg)
        ShowFileInfo(item);
    CLogWnd* log = frame ? frame->GetLogWnd() : nullptr;
    MediaItemData* data = GetMediaItemData(item);
    if (data && log) {
        for (MediaItemData* other : GetRowRecords()) {
            if (other && other->m_pRedir)
                other->m_pRedir->SetLogWnd(nullptr);
        }
        if (ShowsItsRunner(*data))
            data->m_pRedir->SetLogWnd(log);
        else
            log->Clear();
        if (data->m_pRedir) {
            log->Clear();
            data->m_pRedir->PrintLog();
        }
        // An unusable row never runs: its log tells why the file cannot be converted.
        const wxString reason = UnusableReason(*data);
        if (!reason.empty())
            log->AddLog(reason + "\n");
    }
    if (log)
        log->ShowLog();
}

void CMediaListWnd::RefreshListItemStatus(wxTreeItemId item)
{
    CMainFrame* frame = GetMainFrm();
    CStatusBarWnd* status = frame ? frame->GetStatusWnd() : nullptr;
    MediaItemData* data = GetMediaItemData(item);
    if (!data || !status)
        return;
    for (MediaItemData* other : GetRowRecords()) {
        if (other && other->m_pRedir)
            other->m_pRedir->SetStatusWnd(nullptr);
    }
    if (ShowsItsRunner(*data)) {
        data->m_pRedir->SetStatusWnd(status);
        // The row's last status line shows at once, not only with the engine's next line.
        status->WriteText(data->m_pRedir->GetLastStatusLine());
    } else {
        status->WriteText(wxEmptyString);
    }
}

wxTreeItemId CMediaListWnd::ShownRow() const
{
    if (!m_pShownRecord)
        return wxTreeItemId();
    std::vector<wxTreeItemId> rows;
    const std::vector<MediaItemData*> records = GetRowRecords(&rows);
    for (size_t index = 0; index < records.size(); ++index) {
        if (records[index] == m_pShownRecord)
            return rows[index];
    }
    return wxTreeItemId();
}

void CMediaListWnd::FollowSelectedRowsRunner()
{
    // The row the selection handling chose, which need not be the list's current row (a
    // Ctrl- or Shift-click chooses the clicked row, while the current row stays where it was).
    const wxTreeItemId current = ShownRow();
    if (!current.IsOk() || !m_pListCtrl->IsSelected(current))
        return;
    MediaItemData* data = GetMediaItemData(current);
    CMainFrame* frame = GetMainFrm();
    CLogWnd* log = frame ? frame->GetLogWnd() : nullptr;
    CStatusBarWnd* status = frame ? frame->GetStatusWnd() : nullptr;
    if (!data || !log || !status || !ShowsItsRunner(*data))
        return;
    // Selecting a row attaches the windows to its runner; a row selected while it was still
    // idle or queued has a runner only later, which the user should see all the same.
    const ZunRedir& runner = *data->m_pRedir;
    if (runner.GetLogWnd() == log && runner.GetStatusWnd() == status)
        return;
    RefreshListItemLog(current);
    RefreshListItemStatus(current);
}

void CMediaListWnd::RefreshShownRow()
{
    const wxTreeItemId shown = ShownRow();
    if (!shown.IsOk())
        return;
    if (!m_pListCtrl->IsSelected(shown)) {
        CMainFrame* frame = GetMainFrm();
        m_pInfoDlg = frame ? frame->GetInfoDlg() : nullptr;
        ShowFileInfo(shown);
        return;
    }
    // The texts were made in the old language when the row was selected: the selection's own
    // steps make them again, from the row's state, lines and probe result.
    RefreshListItemLog(shown);
    RefreshListItemStatus(shown);
}

void CMediaListWnd::ShowFileInfo(const wxTreeItemId& item)
{
    if (!m_pInfoDlg)
        return;
    m_pInfoDlg->ClearText();
    const MediaItemData* data = GetMediaItemData(item);
    if (!data)
        return;
    const wxString reason = UnusableReason(*data);
    if (!reason.empty())
        DumpUnusable(*m_pInfoDlg, data->m_fileInfo, reason);
    else
        DumpFormat(data->m_fileInfo);
}

void CMediaListWnd::DumpFormat(const _ZunFileInfo& info)
{
    if (!m_pInfoDlg)
        return;
    CInfoDlg& out = *m_pInfoDlg;
    auto text = [](unsigned int number) { return g_language.GetString(number); };
    auto kbps = [](int bitRate) { return wxString::Format("        %dkbps\n", bitRate / 1000); };
    auto header = [&](unsigned int number, size_t count, size_t index) {
        out.AppendText(count == 1 ? text(number) + "\n" : text(number) + wxString::Format(" %d\n", int(index)));
    };
    const wxString& path = info.path;
    const int slash = path.Find('/', true);
    out.AppendText("\n");
    out.AppendText(text(735));
    out.AppendText(slash == wxNOT_FOUND ? wxString() : path.Left(slash));
    out.AppendText("\n");
    out.AppendText(text(736));
    out.AppendText(slash == wxNOT_FOUND ? path : path.Mid(slash + 1));
    out.AppendText("\n\n");
    out.AppendText(text(111) + "\n");
    out.AppendText(kIndent + text(116) +
                   wxString::Format("        %02d:%02d:%02d\n", info.hours, info.minutes, info.seconds));
    out.AppendText(kIndent + text(117) + kbps(info.bitRate));

    const size_t videos = info.videoStreams.size();
    for (size_t i = 0; i < videos; ++i) {
        const _VideoStreamInfo& video = info.videoStreams[i];
        header(112, videos, i);
        out.AppendText(kIndent + text(115) + "         " + video.codecName + "\n");
        if (video.width != 0)
            out.AppendText(kIndent + text(118) + wxString::Format("        %dx%d\n", video.width, video.height));
        if (video.bitRate != 0)
            out.AppendText(kIndent + text(117) + kbps(video.bitRate));
        out.AppendText(kIndent + text(119) + wxString::Format("        %0.2ffps\n", video.frameRate));
    }
    const size_t audios = info.audioStreams.size();
    for (size_t j = 0; j < audios; ++j) {
        const _AudioStreamInfo& audio = info.audioStreams[j];
        header(113, audios, j);
        out.AppendText(kIndent + text(115) + kIndent + audio.codecName + "\n");
        out.AppendText(kIndent + text(117) + kbps(audio.bitRate));
        out.AppendText(kIndent + text(120) + wxString::Format("        %dHz\n", audio.sampleRate));
        wxString channels;
        switch (audio.channels) {
        case 1: channels = text(142); break;
        case 2: channels = text(143); break;
        case 6: channels = text(144); break;
        default: channels = wxString::Format("%d ", audio.channels) + text(145); break;
        }
        out.AppendText(kIndent + text(141) + kIndent + channels + "\n");
    }
    const size_t datas = info.dataStreams.size();
    for (size_t k = 0; k < datas; ++k) {
        const _DataStreamInfo& data = info.dataStreams[k];
        header(114, datas, k);
        out.AppendText(kIndent + text(115) + "         " + data.codecName + "\n");
        out.AppendText(kIndent + text(117) + kbps(data.bitRate));
    }
    out.ShowText();
}
