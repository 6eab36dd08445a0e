#include "app/LaunchBrowser.h"
#include <wx/log.h>
#include <wx/utils.h>

bool LaunchBrowser(const wxString& address)
{
    if (address.empty())
        return false;
    // The toolkit's own error box would pop up on failure; the caller decides what to show.
    wxLogNull quiet;
    const bool started = wxLaunchDefaultBrowser(address);
    if (!started)
        wxLogDebug("LaunchBrowser failed for %s", address);
    return started;
}

bool fw::LaunchFolder(const wxString& folder)
{
    if (folder.empty())
        return false;
    wxLogNull quiet;
    return wxLaunchDefaultApplication(folder);
}
