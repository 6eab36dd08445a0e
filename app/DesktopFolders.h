#pragma once
#include <wx/string.h>

namespace fw {

// The desktop's folders for videos and pictures (the XDG user folders), or the home folder
// followed by "/Movies" and "/Pictures" where the desktop names none. No trailing '/'.
wxString GetDesktopVideosFolder();
wxString GetDesktopPicturesFolder();

// The default output folder: the videos folder followed by '/' and the application name.
wxString GetDefaultOutputFolder();

// The default snapshot folder: the pictures folder followed by '/' and the application name.
wxString GetDefaultSnapshotFolder();

// Whether files can really be created in `folder` (one is made and removed again): false for an
// empty name, a missing folder, a plain file, a read-only file system or a folder this account
// may not write to.
bool IsWritableFolder(const wxString& folder);

} // namespace fw
