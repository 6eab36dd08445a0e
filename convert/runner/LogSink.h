#pragma once
#include <wx/string.h>

namespace fw {

// Where a job runner sends its engine's error and warning lines (the log window).
//
// The contract of both sinks (LogSink, StatusSink): a runner calls its sinks from its
// output-reader thread, and from the main thread when it replays its stored lines; calls on one
// runner's sinks never overlap, and none comes after the runner has been detached from the sink
// (ZunRedir::SetLogWnd / SetStatusWnd with another sink). An implementation guards what it stores
// with its own lock and reaches windows only through MainThreadCaller or MainThreadLatest, never
// on the calling thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AddLog(const wxString& message) = 0;
    virtual void Clear() = 0;
};

} // namespace fw
