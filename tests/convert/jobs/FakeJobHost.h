/*
 * Plays the engine's side for a scheduler: launching a runner only writes a record under the
 * runner's pointer, and the state queries read that record back. No job ends by itself. A test
 * calls End for an engine that finishes, or FinishStopped after Terminate, and moves time with
 * Advance. Questions are answered from fields the test sets beforehand, while launches, stops,
 * questions and notices are recorded for later checks.
 */
#pragma once
// A job host for the scheduler tests: runners that never start a process, a clock the test
// moves, and recorded answers and notices.
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "convert/jobs/JobHost.h"
#include "convert/jobs/JobRunner.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class FakeJobHost : public fw::JobHost {
public:
    // A successful launch sets both running and alive. Terminate clears only running, which models
    // an engine still completing its file; Kill and End clear both.
    struct Job {
        bool running = false;
        bool alive = false;       // the engine process exists (also while it finishes after a stop)
        bool suspended = false;
        int exitCode = 0;
        // No method here changes it; a test writes it through the jobs map to simulate progress.
        double seconds = 0;
        wxArrayString arguments;
        bool launched = false;
    };

    fw::JobRunner* NewRunner() override
    {
        // Each runner sits behind its own unique_ptr, so the returned pointer stays valid while
        // the vector grows, for as long as this host lives.
        runners.push_back(std::make_unique<fw::JobRunner>());
        return runners.back().get();
    }
    bool Launch(ZunRedir* runner, const wxArrayString& arguments) override
    {
        Job& job = jobs[runner];
        job.arguments = arguments;
        job.launched = true;
        launchOrder.push_back(runner);
        // The attempt has already been recorded above, so a failed launch also appears in
        // launchOrder and in Launched().
        if (failLaunch) {
            job.exitCode = ZunRedirect::kExitFailed;
            return false;
        }
        job.running = true;
        job.alive = true;
        return true;
    }
    bool IsRunning(const ZunRedir* runner) const override
    {
        // Uses find because operator[] would add a record for an unknown runner and isn't
        // available in a const method.
        const auto it = jobs.find(runner);
        return it != jobs.end() && it->second.running;
    }
    int GetExitCode(const ZunRedir* runner) const override
    {
        const auto it = jobs.find(runner);
        return it == jobs.end() ? 0 : it->second.exitCode;
    }
    double GetSecondsEncoded(const ZunRedir* runner) const override
    {
        const auto it = jobs.find(runner);
        return it == jobs.end() ? 0 : it->second.seconds;
    }
    bool Suspend(ZunRedir* runner) override
    {
        // Past this check the runner is known to have a record, so the access below can't create
        // one.
        if (failSuspend || !IsRunning(runner))
            return false;
        jobs[runner].suspended = true;
        return true;
    }
    bool Resume(ZunRedir* runner) override
    {
        if (!IsRunning(runner))
            return false;
        jobs[runner].suspended = false;
        return true;
    }
    void Terminate(ZunRedir* runner) override
    {
        Job& job = jobs[runner];
        // A job that has already ended keeps its exit code, and a repeated call isn't counted.
        if (!job.running)
            return;
        job.running = false;
        job.exitCode = ZunRedirect::kExitStoppedByUser;
        ++terminated;   // the engine goes on finishing its target until FinishStopped
    }
    void Kill(ZunRedir* runner) override
    {
        Job& job = jobs[runner];
        if (!job.alive)
            return;
        // After Terminate the stop code is already in place; only a job killed while still running
        // needs it here. Terminate followed by Kill raises both counters by one.
        if (job.running)
            job.exitCode = ZunRedirect::kExitStoppedByUser;
        job.running = false;
        job.alive = false;
        ++killed;
    }
    bool IsEngineAlive(const ZunRedir* runner) const override
    {
        const auto it = jobs.find(runner);
        return it != jobs.end() && it->second.alive;
    }
    bool SourceExists(const MediaItemData& item) const override
    {
        // Counted even for a missing source, so a test can tell how often the scheduler looked.
        ++sourceLookups[item.m_strSrcPath];
        return missingSources.count(item.m_strSrcPath) == 0;
    }
    wxString PrepareOutputFolder() override { return outputFolder; }
    bool IsOverwriteOn() const override { return overwrite; }
    Clock::time_point Now() const override { return now; }
    bool AskRequeueFinished() override
    {
        ++finishedQuestions;
        return requeueAnswer;
    }
    bool AskStop() override
    {
        ++stopQuestions;
        return stopAnswer;
    }
    void ShowSuspendFailed() override { ++suspendFailures; }
    void NotifyEncodingState(bool active) override { notices.push_back(active); }
    void StartPolling(int milliseconds) override { pollMs = milliseconds; }
    void StopPolling() override { pollMs = 0; }
    void StopPreview() override { ++previewStops; }

    // Test controls.
    void Advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }
    // The engine ending by itself with the given code; the terminated and killed counters stay as
    // they are.
    void End(ZunRedir* runner, int code)
    {
        jobs[runner].running = false;
        jobs[runner].alive = false;
        jobs[runner].exitCode = code;
    }
    // A stopped engine has finished its target and ended.
    void FinishStopped(ZunRedir* runner) { jobs[runner].alive = false; }
    size_t Launched() const { return launchOrder.size(); }

    std::vector<std::unique_ptr<fw::JobRunner>> runners;
    std::map<const ZunRedir*, Job> jobs;
    std::vector<ZunRedir*> launchOrder;
    std::set<wxString> missingSources;
    mutable std::map<wxString, int> sourceLookups;   // SourceExists calls, by source path
    wxString outputFolder = "/nonexistent-output";
    bool overwrite = false;
    bool failLaunch = false;
    bool failSuspend = false;
    bool requeueAnswer = true;
    bool stopAnswer = true;
    int finishedQuestions = 0;
    int stopQuestions = 0;
    int suspendFailures = 0;
    int previewStops = 0;
    int terminated = 0;
    int killed = 0;
    // 0 while polling is stopped, otherwise the interval last asked for.
    int pollMs = 0;
    std::vector<bool> notices;
    // Starts 1000 seconds after the clock's epoch, so a default-constructed time point differs
    // from the present.
    Clock::time_point now{std::chrono::seconds(1000)};
};
