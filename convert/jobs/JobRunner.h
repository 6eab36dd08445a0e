#pragma once
#include "convert/runner/ZunRedir.h"
#include "media/EngineProtocol.h"

namespace fw {

// The runner of one conversion job as the scheduler makes them: a ZunRedir that can also take
// an error line of the scheduler's own (a job that could not start), stored and shown like the
// engine's lines when its row is selected.
class JobRunner : public ZunRedir {
public:
    // A stopped engine may still be finishing its target, its lines still arriving: the threads
    // stop calling this object before any part of it goes.
    ~JobRunner() override { StopAndWaitForThreads(); }

    void AddErrorLine(const wxString& text) { OnChildStdErrWrite(EngineProtocol::kErrorMarker + text); }
};

} // namespace fw
