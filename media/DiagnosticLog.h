#pragma once
// What the application process writes besides its windows. By default only warnings and errors:
// the media library's informational lines (its stream dumps among them), the player's status
// lines and the toolkit's debug log (the engine's command lines) are diagnostics, written in a
// debug build, or when the environment has FW_DEBUG_LOG=1.

namespace fw {

// The name of the environment variable that asks for diagnostics ("1": on).
constexpr const char* kDiagnosticsVariable = "FW_DEBUG_LOG";

// Whether diagnostics are wanted: always in a debug build, else when FW_DEBUG_LOG is "1". Reads
// the environment at each call.
bool DiagnosticsWanted();
// Sets the media library's log level for the whole process: with `diagnostics` its
// informational lines too, else warnings and errors only.
void SetLibraryLogLevel(bool diagnostics);
// The media library writes its informational lines (true until SetLibraryLogLevel says
// otherwise, as the library starts that way): the player writes its status lines with them.
bool LibraryDiagnosticsOn();

} // namespace fw
