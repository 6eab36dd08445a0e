#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <chrono>

class MediaItemData;
class ZunRedir;

namespace fw {

class JobRunner;

// What the conversion scheduler asks of the world around it: engines, files, the clock and the
// user. The conversion list panel implements it over real runners and dialogs; tests implement
// it over fakes. Main thread only.
class JobHost {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~JobHost() = default;

    // A new runner for one job. The host owns it and keeps it alive at least as long as the rows
    // that refer to it (a row keeps the runner of its last run).
    virtual fw::JobRunner* NewRunner() = 0;
    // Starts the engine: `arguments` follow the executable. False when it could not be launched
    // (the runner then reports its job as ended with an error line).
    virtual bool Launch(ZunRedir* runner, const wxArrayString& arguments) = 0;
    virtual bool IsRunning(const ZunRedir* runner) const = 0;
    virtual int GetExitCode(const ZunRedir* runner) const = 0;
    virtual double GetSecondsEncoded(const ZunRedir* runner) const = 0;
    virtual bool Suspend(ZunRedir* runner) = 0;
    virtual bool Resume(ZunRedir* runner) = 0;
    // Stop: the engine is asked to finish its target with what it has converted; the job ends at
    // once, the engine itself some seconds later (see IsEngineAlive).
    virtual void Terminate(ZunRedir* runner) = 0;
    // Ends the engine at once, leaving nothing behind (a thumbnail over its time limit or no
    // longer wanted).
    virtual void Kill(ZunRedir* runner) = 0;
    // Whether the runner's engine process still exists: also while it finishes after a stop.
    virtual bool IsEngineAlive(const ZunRedir* runner) const = 0;

    // Whether the row's source file is still there; asked once per job, as it is about to start.
    virtual bool SourceExists(const MediaItemData& item) const = 0;
    // The output folder, created with its parents when missing.
    virtual wxString PrepareOutputFolder() = 0;
    virtual bool IsOverwriteOn() const = 0;

    virtual Clock::time_point Now() const = 0;

    // The user: "queue finished rows again?", "stop every conversion?", "the pause failed".
    virtual bool AskRequeueFinished() = 0;
    virtual bool AskStop() = 0;
    virtual void ShowSuspendFailed() = 0;

    // Conversions became active (true) or ended (false): the Encode button and the side bar.
    virtual void NotifyEncodingState(bool active) = 0;
    // Poll every `milliseconds` from now on (the scheduler stops it through StopPolling).
    virtual void StartPolling(int milliseconds) = 0;
    virtual void StopPolling() = 0;
    // Before conversions start: any preview stops.
    virtual void StopPreview() = 0;
};

} // namespace fw
