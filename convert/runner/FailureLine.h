#pragma once
#include <wx/string.h>

namespace fw {

// The lines a runner writes of its own when its engine fails, so that a failed job always says
// why: English and marked, like the engine's own lines, stored and replayed with them, and put
// into the chosen language only by the windows that show them (ShownStatusLine, ShownLogLine), so
// that they follow a change of language.
//
//   "failed: <reason>"                     the status line of an engine that ended with a failure
//                                          status; the reason is its last error line (may be empty)
//   "crashed: <signal>" or
//   "crashed: <signal>\t<last line>"       the status line and the log line of an engine that a
//                                          signal ended (an abort, a crash, a kill by another party)
class FailureLine {
public:
    static constexpr char kFailedStart[] = "failed: ";
    static constexpr char kCrashedStart[] = "crashed: ";
    // The longest reason kept in a line: the runner shows lines of up to 500 characters.
    static constexpr size_t kMaxReasonLength = 400;

    static wxString Failed(const wxString& reason);
    static wxString Crashed(int signal, const wxString& lastLine);

    // A signal's name as the system writes it ("SIGABRT"); its number for one without a name.
    static wxString SignalName(int signal);

    // Takes a "crashed: " line apart; false for any other line.
    static bool ParseCrashed(const wxString& line, wxString& signalName, wxString& lastLine);
};

} // namespace fw
