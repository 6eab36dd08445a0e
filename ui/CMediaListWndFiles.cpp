// The conversion list panel: adding files (open dialog and drops), Remove and Clear.
#include "ui/CMediaListWnd.h"
#include "convert/jobs/ConversionScheduler.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "preview/CPlayerWnd.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CStatusBarWnd.h"
#include "app/DesktopFolders.h"
#include "convert/jobs/MediaFileFilter.h"
#include "media/PathName.h"
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr unsigned int kOpenTitle = 781;
const char* const kLastOpenPathKey = "last_openpath";

constexpr unsigned int kAddProgressText = 790;   // "Adding files: %d of %d"
constexpr unsigned int kRefusedOneText = 791;    // "... not a type the converter takes: %s"
constexpr unsigned int kRefusedManyText = 792;   // "%d dropped files are not of a type ..."
constexpr unsigned int kRefusedWhileActiveText = 826;   // "Files cannot be added while ..."
// Probes run side by side up to this many; more only queue up on the disk.
constexpr unsigned int kMostProbeThreads = 8;

} // namespace

int CMediaListWnd::AddFile(const wxTreeItemId& parent, const wxString& path)
{
    if (!parent.IsOk() || !m_pCurProfile || fw::IsInsideAppBundle(path))
        return -1;
    _ZunFileInfo info;
    const bool probed = GetAVFileInfo(path, info);
    return AppendProbedFile(parent, path, probed, info);
}

int CMediaListWnd::AppendProbedFile(const wxTreeItemId& parent, const wxString& path, bool probed,
                                    _ZunFileInfo& info)
{
    const wxTreeItemId row = m_pListCtrl->AppendItem(parent, "test");
    if (!row.IsOk())
        return -1;
    const wxString baseName = GetFileNameNoExt(path);
    m_pListCtrl->SetItemText(row, 0, baseName);

    auto* data = new MediaItemData;
    data->m_strSrcPath = path;
    data->SetProfile(m_pCurProfile->CloneOwned());
    if (data->m_pProfile)
        data->m_pProfile->SetOutputBaseName(baseName);
    // A file the probe opened, with a picture or sound stream, can be converted whatever its
    // length: clips shorter than a second, and streams whose length is unknown, too.
    data->m_nState = probed ? MEDIA_IDLE : MEDIA_UNUSABLE;
    data->m_nStartTime = 0;
    data->m_nDuration = info.GetWholeSeconds();
    data->m_fileInfo = info;
    m_pListCtrl->SetItemData(row, data);

    m_pListCtrl->SetItemText(row, 1, wxString::Format(" %02d:%02d:%02d", info.hours, info.minutes,
                                                      info.seconds));
    m_pListCtrl->SetItemText(row, 2, " " + GetFileExt(path).Lower());
    RefreshItemTargetName(row);
    RefreshItemStatus(row);
    return 1;
}

size_t CMediaListWnd::AddFileList(const wxArrayString& paths)
{
    if (!m_pCurProfile)
        return 0;
    wxArrayString taken;
    for (const wxString& path : paths) {
        if (!fw::IsInsideAppBundle(path))
            taken.push_back(path);
    }
    if (taken.empty())
        return 0;
    if (!m_pProbeQueue) {
        const unsigned threads = std::min(kMostProbeThreads, std::max(1u, std::thread::hardware_concurrency()));
        m_pProbeQueue = std::make_unique<fw::ProbeQueue>(
            [this](std::vector<fw::ProbeQueue::Result>& results) { AppendProbeResults(results); }, threads);
    }
    m_pProbeQueue->Add(taken);
    ShowAddProgress();
    return taken.size();
}

bool CMediaListWnd::IsAdding() const
{
    return m_pProbeQueue && m_pProbeQueue->Waiting() > 0;
}

void CMediaListWnd::AppendProbeResults(std::vector<fw::ProbeQueue::Result>& results)
{
    const wxTreeItemId root = m_pListCtrl->GetRootItem();
    m_pListCtrl->Freeze();
    for (fw::ProbeQueue::Result& result : results) {
        if (m_pCurProfile)
            AppendProbedFile(root, result.path, result.probed, result.info);
    }
    m_pListCtrl->Thaw();
    ShowAddProgress();
}

void CMediaListWnd::ShowAddProgress()
{
    CMainFrame* frame = GetMainFrm();
    CStatusBarWnd* status = frame ? frame->GetStatusWnd() : nullptr;
    if (!status)
        return;
    const size_t waiting = m_pProbeQueue ? m_pProbeQueue->Waiting() : 0;
    if (waiting == 0) {
        status->WriteText(m_addNotice);
        // A notice may be wider than the status panel shows it: the log window keeps it whole.
        CLogWnd* log = frame->GetLogWnd();
        if (log && !m_addNotice.empty()) {
            log->AddLog(m_addNotice + "\n");
            log->ShowLog();
        }
        m_addNotice.clear();
        return;
    }
    const size_t added = m_pProbeQueue->AddedSinceEmpty();
    status->WriteText(wxString::Format(g_language.GetString(kAddProgressText), int(added - waiting), int(added)));
}

bool CMediaListWnd::AddFiles(const wxArrayString& paths)
{
    // A drop adds files as the Add command does, so it is refused whenever Add is disabled: a row
    // listed beside jobs that run or are paused would not belong to their batch.
    if (!CanAdd()) {
        m_addNotice = g_language.GetString(kRefusedWhileActiveText);
        ShowAddProgress();
        return true;
    }
    wxArrayString accepted;
    wxArrayString refused;
    for (const wxString& path : paths)
        (fw::IsSupportedMediaFile(path) ? accepted : refused).push_back(path);
    if (refused.size() == 1)
        m_addNotice = wxString::Format(g_language.GetString(kRefusedOneText), refused[0].AfterLast('/'));
    else if (refused.size() > 1)
        m_addNotice = wxString::Format(g_language.GetString(kRefusedManyText), int(refused.size()));
    if (AddFileList(accepted) == 0)
        ShowAddProgress();   // nothing to wait for: say at once what was refused
    return true;
}

wxString CMediaListWnd::GetLastOpenPath()
{
    return g_pref.GetString(kLastOpenPathKey, "Preferences", wxEmptyString);
}

void CMediaListWnd::OnBnClickedAdd(wxCommandEvent&)
{
    if (!CanAdd())
        return;
    const wxString title = g_language.GetStringOr(kOpenTitle, "Open");
    // Without a remembered folder the dialog would open in the working directory, which is the
    // folder of the application bundle: start in the user's videos folder instead.
    wxString folder = GetLastOpenPath();
    if (folder.empty() || !wxFileName::DirExists(folder))
        folder = fw::GetDesktopVideosFolder();
    if (!wxFileName::DirExists(folder))
        folder = wxFileName::GetHomeDir();
    wxFileDialog dialog(this, title, folder, wxEmptyString, fw::CaseInsensitiveWildcard(szFilter),
                        wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxArrayString paths;
    dialog.GetPaths(paths);
    // The next dialog starts where the user just took files from.
    if (!paths.empty())
        g_pref.PutString(kLastOpenPathKey, wxString::FromUTF8(fw::FolderOf(paths[0].utf8_string())), "Preferences");
    AddFileList(paths);
}

void CMediaListWnd::OnFileAdd(wxCommandEvent& event)
{
    OnBnClickedAdd(event);
}

void CMediaListWnd::StopPreview()
{
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetPlayerWnd())
        frame->GetPlayerWnd()->StopPreview();
}

void CMediaListWnd::AfterRowsRemoved()
{
    m_pShownRecord = nullptr;
    MediaListItemChangedHandler(wxTreeItemId());
    CMainFrame* frame = GetMainFrm();
    if (m_pListCtrl->GetCount() == 0 && frame && frame->GetStatusWnd())
        frame->GetStatusWnd()->WriteText(wxEmptyString);
}

void CMediaListWnd::OnBnClickedRemove(wxCommandEvent&)
{
    if (!CanRemove())
        return;
    // The preview may be playing one of the rows that go.
    StopPreview();
    wxArrayTreeItemIds selected;
    m_pListCtrl->GetSelections(selected);
    GetScheduler().ForgetRows(GetRowRecords(), GetSelectedRecords());
    m_pListCtrl->Freeze();
    for (wxTreeItemId row : selected)
        m_pListCtrl->DeleteItem(row);
    m_pListCtrl->Thaw();
    AfterRowsRemoved();
}

void CMediaListWnd::OnBnClickedClear(wxCommandEvent&)
{
    if (!CanClear())
        return;
    StopPreview();
    // Files still being probed would come back into the cleared list.
    if (m_pProbeQueue)
        m_pProbeQueue->Cancel();
    const std::vector<MediaItemData*> rows = GetRowRecords();
    GetScheduler().ForgetRows(rows, rows);
    m_pListCtrl->Freeze();
    m_pListCtrl->DeleteAllItems();
    m_pListCtrl->Thaw();
    AfterRowsRemoved();
}
