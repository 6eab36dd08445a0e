#pragma once
#include <wx/string.h>

// Opens a web, mail or file address ("https://...", "mailto:...", "file:///...") with the
// user's default handler. False only when the desktop's handler could not be started; what
// the handler then makes of the address (a missing file, say) is left to it.
bool LaunchBrowser(const wxString& address);

namespace fw {

// Opens a folder in the desktop's file manager; false when no handler could be started.
bool LaunchFolder(const wxString& folder);

} // namespace fw
