// The conversion list panel: adding files (open dialog and drops), Remove and Clear.
#include "ui/CMediaListWnd.h"
#include "convert/jobs/ConversionScheduler.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "preview/CPlayerWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CStatusBarWnd.h"
#include "app/DesktopFolders.h"
#include "convert/jobs/MediaFileFilter.h"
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

struct Probe {
    bool refused = false;
    bool probed = false;
    _ZunFileInfo info;
};

// Probes every path that is not refused, on several threads: the probe only reads the file
// through the media library and touches no window. Results keep the order of `paths`.
std::vector<Probe> ProbeAll(const wxArrayString& paths, bool haveProfile)
{
    std::vector<Probe> probes(paths.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t index = next++; index < paths.size(); index = next++) {
            Probe& probe = probes[index];
            probe.refused = !haveProfile || fw::IsInsideAppBundle(paths[index]);
            if (!probe.refused)
                probe.probed = GetAVFileInfo(paths[index], probe.info);
        }
    };
    const size_t workers = std::min<size_t>(paths.size(),
                                            std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<std::thread> threads;
    for (size_t index = 1; index < workers; ++index)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return probes;
}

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
    data->m_pProfile = m_pCurProfile->Clone();
    if (data->m_pProfile)
        data->m_pProfile->SetOutputBaseName(baseName);
    data->m_nState = probed && info.HasDuration() ? MEDIA_IDLE : MEDIA_UNUSABLE;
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
    if (paths.empty())
        return 0;
    wxBusyCursor busy;
    std::vector<Probe> probes = ProbeAll(paths, m_pCurProfile != nullptr);
    const wxTreeItemId root = m_pListCtrl->GetRootItem();
    size_t added = 0;
    m_pListCtrl->Freeze();
    for (size_t index = 0; index < paths.size(); ++index) {
        if (!probes[index].refused &&
            AppendProbedFile(root, paths[index], probes[index].probed, probes[index].info) == 1)
            ++added;
    }
    m_pListCtrl->Thaw();
    return added;
}

bool CMediaListWnd::AddFiles(const wxArrayString& paths)
{
    wxArrayString accepted;
    for (const wxString& path : paths) {
        if (fw::IsSupportedMediaFile(path))
            accepted.push_back(path);
    }
    AddFileList(accepted);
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
    wxString title = g_language.GetString(kOpenTitle);
    if (title.empty())
        title = "Open";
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
        g_pref.PutString(kLastOpenPathKey, wxFileName(paths[0]).GetPath(), "Preferences");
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
    const std::vector<MediaItemData*> rows = GetRowRecords();
    GetScheduler().ForgetRows(rows, rows);
    m_pListCtrl->Freeze();
    m_pListCtrl->DeleteAllItems();
    m_pListCtrl->Thaw();
    AfterRowsRemoved();
}
