/*
 * Sets up a scratch copy of the application's resources for the preview tests and stands in for
 * the conversion list. The bundle copies the files, writes the settings, then changes directory
 * and loads language and skin, so each load finds its files in place. The rows own their records
 * and hand out plain pointers to them, which double as tree item ids.
 */
#include "preview/support/PanelBundle.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "convert/probe/MediaItemData.h"
#include "support/TestEnv.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace fwtest {

namespace {

void CopyFolderFiles(const wxString& from, const wxString& to)
{
    wxFileName::Mkdir(to, 0755, wxPATH_MKDIR_FULL);
    wxArrayString files;
    // Without wxDIR_DIRS the search stays in this one folder, so joining bare file names below
    // cannot make two files collide.
    wxDir::GetAllFiles(from, &files, wxEmptyString, wxDIR_FILES);
    for (const wxString& file : files)
        wxCopyFile(file, to + "/" + wxFileName(file).GetFullName());
}

} // namespace

PanelBundle::PanelBundle(const std::string& name)
{
    m_root = ScratchDir(name);
    const wxString built = wxString(BundleDir()) + "/Contents/Resources";
    const wxString resources = m_root + "/Framewell.app/Contents/Resources";
    CopyFolderFiles(built + "/lang", resources + "/lang");
    CopyFolderFiles(built + "/skin/default", resources + "/skin/default");
    wxCopyFile(built + "/shutter.aiff", resources + "/shutter.aiff");
    wxFFile config(resources + "/config.ini", "w");
    config.Write("[Preferences]\nlanguage=English\nSnapPath=" + SnapshotFolder() + "\n", wxConvUTF8);
    // Closing flushes the buffered text, so the settings are on disk before the globals are set
    // up.
    config.Close();

    m_previousCwd = wxGetCwd();
    wxSetWorkingDirectory(m_root);
    g_pref.SetAppName("Framewell");
    g_pref.SetDisplayName("Framewell");
    g_language.Init(resources, "English");
    g_skinMgr.SetSkinLibPath(resources + "/skin");
    g_skinMgr.LoadSkin(resources + "/skin/default");
}

PanelBundle::~PanelBundle() { wxSetWorkingDirectory(m_previousCwd); }

MediaItemData* FakeRows::Add(const std::string& path, bool withSound)
{
    auto row = std::make_unique<MediaItemData>();
    row->m_strSrcPath = wxString::FromUTF8(path);
    if (withSound)
        row->m_fileInfo.audioStreams.Add(_AudioStreamInfo());
    // The vector may move its pointers as it grows, but the records stay put, so earlier ids
    // remain valid.
    m_rows.push_back(std::move(row));
    return m_rows.back().get();
}

wxTreeItemId FakeRows::GetCurSel() const { return current ? wxTreeItemId(current) : wxTreeItemId(); }

MediaItemData* FakeRows::GetMediaItemData(const wxTreeItemId& item) const
{
    // The cast is unchecked: a valid item must carry a record's address, as those from GetCurSel
    // do.
    return item.IsOk() ? static_cast<MediaItemData*>(item.GetID()) : nullptr;
}

bool FakeRows::IsEncoding(bool includeQueued) const { return converting || (includeQueued && queued); }

} // namespace fwtest
