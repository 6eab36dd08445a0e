#include "ui/StartupDiagnostics.h"
#include "media/DiagnosticLog.h"

#include <wx/log.h>

namespace fw {

void ChooseDiagnostics()
{
    const bool diagnostics = DiagnosticsWanted();
    SetLibraryLogLevel(diagnostics);
    // Debug and trace lines are diagnostics; warnings, errors and the messages meant for the user
    // (up to the informational level) stay.
    wxLog::SetLogLevel(diagnostics ? wxLOG_Max : wxLOG_Info);
}

} // namespace fw
