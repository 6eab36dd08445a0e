/*
 * Runs a playback on its thread and turns the thread's callbacks into state that a test can poll
 * within a time budget. Start clears that state before the hooks are handed over, so nothing from
 * an earlier run is left in the flags. The clock wait samples the player interface's statistics
 * instead, and needs no run object.
 */
#include "player/support/PlaybackRun.h"
#include "player/PlayerInterface.h"
#include "support/Waiting.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace fwtest {

bool PlaybackRun::Start(const std::string& path, int width, int height, fw::PictureSink* sink)
{
    m_started = false;
    m_finished = false;
    m_refreshes = 0;
    fw::PlaybackThread::Hooks hooks;
    hooks.started = [this] { m_started = true; };
    hooks.refreshed = [this] { ++m_refreshes; };
    hooks.finished = [this](const fw::PlaybackStats& stats) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_final = stats;
        }
        // Raised after the report is stored, so a test that sees Finished() can read FinalStats()
        // at once.
        m_finished = true;
    };
    return m_thread.Start(path, width, height, std::move(hooks), sink);
}

fw::PlaybackStats PlaybackRun::FinalStats() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_final;
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    return WaitUntil(done, std::chrono::milliseconds(milliseconds));
}

ClockAgreement WaitForClocksTogether(double tolerance, int steadyMilliseconds, int milliseconds)
{
    using Clock = std::chrono::steady_clock;
    ClockAgreement seen;
    fw::PlaybackStats previous = fw::GetPlaybackStats();
    Clock::time_point togetherSince{};
    bool inStep = false;
    WaitUntil([&] {
        if (fw::PlaybackEnded())
            return true;
        const fw::PlaybackStats stats = fw::GetPlaybackStats();
        // Compared with the reading before, so a clock that stands still restarts the steady span,
        // even when the two values happen to agree.
        const bool running = stats.audioClock > previous.audioClock && stats.videoClock > previous.videoClock;
        previous = stats;
        const double distance = stats.audioClock - stats.videoClock;
        const Clock::time_point now = Clock::now();
        if (!running || std::abs(distance) > tolerance) {
            // A distance is kept only while both clocks run; otherwise the last real disagreement
            // stays.
            if (running)
                seen.distance = distance;
            inStep = false;
        } else if (!inStep) {
            inStep = true;
            togetherSince = now;
        }
        seen.together = inStep && now - togetherSince >= std::chrono::milliseconds(steadyMilliseconds);
        return seen.together;
    }, std::chrono::milliseconds(milliseconds));
    return seen;
}

} // namespace fwtest
