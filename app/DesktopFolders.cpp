#include "app/DesktopFolders.h"
#include "app/CAppPref.h"
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <cstdlib>
#include <unistd.h>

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

bool fw::IsWritableFolder(const wxString& folder)
{
    if (folder.empty() || !wxFileName::DirExists(folder))
        return false;
    // The permission bits alone do not tell: the folder may belong to another account, sit on
    // a read-only file system or be refused by an access list. Creating a file tells.
    wxCharBuffer pattern = (folder + "/.write-check-XXXXXX").fn_str();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(pattern.data());
    return true;
}
