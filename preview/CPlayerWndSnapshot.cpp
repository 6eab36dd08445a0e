// The preview panel's snapshots: the Snapshot button writes the picture on show as a BMP file
// into the snapshot folder; the Open snapshot folder button shows that folder.
#include "preview/CPlayerWnd.h"
#include "app/CAppPref.h"
#include "app/DesktopFolders.h"
#include "app/FileSystemPath.h"
#include "app/skin/LanguageMessageBox.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "media/FileStatus.h"
#include "media/PathName.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

namespace {

constexpr unsigned int kSnapshotFailedText = 674;

} // namespace

wxString CPlayerWnd::GetSnapPath(bool* made)
{
    const wxString folder = g_pref.GetString("SnapPath", "Preferences", fw::GetDefaultSnapshotFolder());
    if (!folder.empty() && !wxFileName::DirExists(folder)) {
        wxLogNull quiet;
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    if (made)
        *made = !folder.empty() && wxFileName::DirExists(folder);
    return folder;
}

wxString CPlayerWnd::FindSnapName(const wxString& folder, const wxString& baseName)
{
    for (unsigned long n = 0;; ++n) {
        const wxString name = folder + baseName + wxString::Format("-Snap%lu.bmp", n);
        // A dangling link counts as taken: writing through it would put the picture elsewhere.
        if (!fw::LinkExists(fw::ToFileSystem(name)))
            return name;
    }
}

wxString CPlayerWnd::SnapBaseName(const MediaItemData& row)
{
    if (row.m_pProfile && !row.m_pProfile->GetOutputBaseName().empty())
        return row.m_pProfile->GetOutputBaseName();
    return wxString::FromUTF8(fw::NameWithoutExtensionOf(row.m_strSrcPath.utf8_string()));
}

void CPlayerWnd::OnSnapshot(wxCommandEvent&)
{
    if (!CanSnapshot())
        return;
    // A row without sound gets the shutter's sound instead, even when nothing is written.
    if (m_pPlayingItem && m_pPlayingItem->m_fileInfo.audioStreams.empty())
        m_shutter.Play();
    bool made = false;
    wxString folder = GetSnapPath(&made);
    if (!folder.AfterLast('/').empty())
        folder += "/";
    const wxString baseName = m_pPlayingItem ? SnapBaseName(*m_pPlayingItem) : wxString("Snapshot");
    const wxString name = FindSnapName(folder, baseName);
    const int written = m_playback.Player().Capture(fw::ToFileSystem(name).c_str());
    // 0: no picture decoded yet, which is nothing to complain about.
    if (!made || written < 0) {
        wxString text = g_language.GetString(kSnapshotFailedText);
        text.Replace("%s", folder);
        wxMessageBox(text, g_pref.GetDisplayName(), wxOK | wxICON_ERROR, this);
    }
}

void CPlayerWnd::OnOpenSnapshotFolder(wxCommandEvent&)
{
    bool made = false;
    const wxString folder = GetSnapPath(&made);
    if (made)
        fw::OpenFolder(folder, this);
}
