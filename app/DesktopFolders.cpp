#include "app/DesktopFolders.h"
#include "app/CAppPref.h"
#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace {

// The toolkit answers the home folder when the desktop defines no such folder.
wxString UserFolderOr(wxStandardPaths::Dir dir, const wxString& homeSubfolder)
{
    const wxString home = wxFileName::GetHomeDir();
    wxString folder = wxStandardPaths::Get().GetUserDir(dir);
    while (folder.length() > 1 && folder.EndsWith("/"))
        folder.RemoveLast();
    if (folder.empty() || wxFileName(folder).SameAs(wxFileName(home)))
        return home + "/" + homeSubfolder;
    return folder;
}

} // namespace

wxString fw::GetDesktopVideosFolder() { return UserFolderOr(wxStandardPaths::Dir_Videos, "Movies"); }

wxString fw::GetDesktopPicturesFolder()
{
    return UserFolderOr(wxStandardPaths::Dir_Pictures, "Pictures");
}

wxString fw::GetDefaultOutputFolder()
{
    wxString name = g_pref.GetAppName();
    if (name.empty())
        name = FW_APP_NAME;
    return fw::GetDesktopVideosFolder() + "/" + name;
}

wxString fw::GetDefaultSnapshotFolder()
{
    wxString name = g_pref.GetAppName();
    if (name.empty())
        name = FW_APP_NAME;
    return fw::GetDesktopPicturesFolder() + "/" + name;
}
