#pragma once
#include <wx/string.h>

namespace fw {

// Where a job runner sends its engine's status line (the status panel). The same contract as
// LogSink: any thread, never overlapping, never after detaching; windows only through the
// main-thread helpers.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void WriteText(const wxString& text) = 0;
};

} // namespace fw
