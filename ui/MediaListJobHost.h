#pragma once
#include "convert/jobs/JobHost.h"
#include "convert/jobs/JobRunner.h"

#include <memory>
#include <vector>

class CMediaListWnd;

namespace fw {


// The conversion list panel's side of the scheduler: real engine runners, the settings, message
// boxes from the language file, the poll timer, the Encode button and the side bar. Main thread.
//
// It owns every runner it makes. A runner lives until the panel goes, so a row always refers to
// a live runner (a row keeps the runner of its last run for its lines); the destruction of a
// runner ends an engine that still runs.
class MediaListJobHost : public fw::JobHost {
public:
    explicit MediaListJobHost(CMediaListWnd& panel);
    ~MediaListJobHost() override;

    fw::JobRunner* NewRunner() override;
    bool Launch(ZunRedir* runner, const wxArrayString& arguments) override;
    bool IsRunning(const ZunRedir* runner) const override;
    int GetExitCode(const ZunRedir* runner) const override;
    double GetSecondsEncoded(const ZunRedir* runner) const override;
    bool Suspend(ZunRedir* runner) override;
    bool Resume(ZunRedir* runner) override;
    void Terminate(ZunRedir* runner) override;
    void Kill(ZunRedir* runner) override;
    bool IsEngineAlive(const ZunRedir* runner) const override;
    bool SourceExists(const MediaItemData& item) const override;
    wxString PrepareOutputFolder() override;
    bool IsOverwriteOn() const override;
    Clock::time_point Now() const override;
    bool AskRequeueFinished() override;
    bool AskStop() override;
    void ShowSuspendFailed() override;
    void NotifyEncodingState(bool active) override;
    void StartPolling(int milliseconds) override;
    void StopPolling() override;
    void StopPreview() override;

    // The engine executable: the bundle's Contents/MacOS folder followed by "/tezo".
    static wxString EnginePath();

private:
    CMediaListWnd& m_panel;
    std::vector<std::unique_ptr<fw::JobRunner>> m_runners;
};

} // namespace fw
