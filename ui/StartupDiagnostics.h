#pragma once
// The application's start-up choice of what it writes on standard error besides warnings and
// errors (see media/DiagnosticLog.h): in a debug build, or with FW_DEBUG_LOG=1 in the
// environment, the media library's informational lines (stream dumps), the player's status lines
// and the toolkit's debug log (the engine's command lines, "Launching: ..."); otherwise none of
// them.

namespace fw {

// Sets the media library's log level and the toolkit's log level for the process as the
// environment asks now. Called once at start-up; calling it again applies a changed environment.
void ChooseDiagnostics();

} // namespace fw
