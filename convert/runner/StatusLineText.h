#pragma once
// The engine's status lines as the status panel shows them: the engine speaks English, the
// window the language the user chose.

#include <wx/string.h>

namespace fw {

// The engine's own status words in the current language: its progress line ("frame=... time=...
// size=...kB bitrate=...kbit/s speed=...x") and its last line ("done: <file>", "stopped:
// <file>") become language texts 982, 980 and 981 with the engine's numbers and file; the
// runner's lines of a failed job (FailureLine) become texts 1010 to 1013 with the engine's
// reason, which stays in the engine's English. Any other line, and a line whose text is missing
// from the language file, stays as it is. Main thread (it reads the language tables).
wxString ShownStatusLine(const wxString& engineLine);

// An error-output line of a job as the log window shows it: the runner's line for an engine
// that a signal ended becomes text 1014 or 1015 in the current language; the engine's and the
// libraries' lines stay as they are. Main thread.
wxString ShownLogLine(const wxString& line);

} // namespace fw
