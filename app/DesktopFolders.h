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

} // namespace fw
