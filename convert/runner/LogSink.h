#pragma once
#include <wx/string.h>

namespace fw {

// Where a job runner sends its engine's error and warning lines (the log window).
// Both calls may come from a runner's output-reader thread: an implementation locks its own
// buffer and never touches window code on the calling thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AddLog(const wxString& message) = 0;
    virtual void Clear() = 0;
};

} // namespace fw
