#pragma once
#include <wx/string.h>

namespace fw {

// Where a job runner sends its engine's status line (the status panel). May be called from a
// runner's output-reader thread: an implementation hands the text to the main thread.
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void WriteText(const wxString& text) = 0;
};

} // namespace fw
