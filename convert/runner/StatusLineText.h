#pragma once
// The engine's status lines as the status panel shows them: the engine speaks English, the
// window the language the user chose.

#include <wx/string.h>

namespace fw {

// The engine's own status words in the current language: its progress line ("frame=... time=...
// size=...kB bitrate=...kbit/s speed=...x") and its last line ("done: <file>", "stopped:
// <file>") become language texts 982, 980 and 981 with the engine's numbers and file; any other
// line, and a line whose text is missing from the language file, stays as it is. Main thread
// (it reads the language tables).
wxString ShownStatusLine(const wxString& engineLine);

} // namespace fw
