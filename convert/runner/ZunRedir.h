#pragma once
#include "convert/runner/ZunRedirect.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <mutex>

namespace fw {
class LogSink;
class StatusSink;
} // namespace fw

// The runner of one conversion job: parses the engine's lines into the seconds encoded
// ("|Time>>> " lines), the last status line and the first 200 error-output lines, and forwards
// status lines to the attached status sink and error and warning lines to the attached log sink.
//
// A job that fails always says why: when the engine ends with a failure status, its last status
// line becomes "failed: <the engine's last error line>"; when a signal ends it (an abort or a
// crash inside a library, a kill by another party; not the user's stop), a line "crashed:
// <signal>\t<last error line>" is added to the error lines (beyond the 200 too) and becomes the
// last status line (convert/runner/FailureLine.h). The last error line is the engine's own last
// "|Error>>> " line, else the libraries' last "[component] ..." line, else the last other line.
//
// The conversion list creates one for every job start, attaches and detaches the sinks of the
// selected row on the main thread and replays with `PrintLog`. The sinks are called on the
// reader thread while this runner's lock is held, so a line is stored and delivered as a whole,
// a replay never interleaves with a new line, and once `SetLogWnd`/`SetStatusWnd` returns the
// previous sink is never called again by this runner.
class ZunRedir : public ZunRedirect {
public:
    static constexpr size_t kMaxErrorLines = 200;
    static constexpr size_t kMaxShownLineLength = 500;

    ZunRedir();
    ~ZunRedir() override;

    // Attach (or, with null, detach) the sinks. Main thread.
    void SetLogWnd(fw::LogSink* log);
    void SetStatusWnd(fw::StatusSink* status);
    fw::LogSink* GetLogWnd() const;
    fw::StatusSink* GetStatusWnd() const;

    // The number of the last "|Time>>> " line; 0 for a new runner. Any thread, never blocks.
    double GetSecondsEncoded() const { return m_secondsEncoded.load(std::memory_order_acquire); }
    // Copies of the last status line and of the stored error-output lines.
    wxString GetLastStatusLine() const;
    wxArrayString GetErrorLines() const;

    // Replays the stored error lines, then the last status line, into the attached sinks.
    void PrintLog();

    // One standard-output line: a time line sets the seconds encoded; any other line of 1 to 500
    // characters becomes the last status line and goes to the status sink.
    void PrintStdOut(const wxString& line);
    // One error-output line: without its leading "|Error>>> " or "|Warning>>> ", when 1 to 500
    // characters remain, goes to the log sink followed by a line feed.
    void PrintStdErr(const wxString& line);

protected:
    void OnChildStarted(const wxString& command) override;
    void OnChildStdOutWrite(const wxString& line) override;
    void OnChildStdErrWrite(const wxString& line) override;
    void OnChildTerminate(int status) override;

private:
    void PrintStdOutLocked(const wxString& line);
    void PrintStdErrLocked(const wxString& line) const;
    // Notes an error-output line as a candidate for the reason of a failure.
    void NoteReasonLocked(const wxString& line);
    wxString LastReasonLocked() const;

    std::atomic<double> m_secondsEncoded{0.0};

    // The following fields are guarded by m_linesLock; the sinks are called only under it.
    mutable std::mutex m_linesLock;
    fw::LogSink* m_logWnd = nullptr;
    fw::StatusSink* m_statusWnd = nullptr;
    wxArrayString m_errorLines;
    wxString m_lastStatusLine;
    // The last error-output lines of each kind, also past the 200 stored.
    wxString m_lastEngineError;   // the text of the last "|Error>>> " line
    wxString m_lastLibraryLine;   // the last "[component] message" line of the libraries
    wxString m_lastOtherLine;     // the last other line that is no warning
};
