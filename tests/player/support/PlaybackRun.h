#pragma once
// One playback run the way the panels run it (PlaybackThread), with what its hooks report kept
// for a test to wait on and look at.

#include "player/PlaybackThread.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

namespace fwtest {

class PlaybackRun {
public:
    // Plays through `playback` (the process's default one, which the player interface drives,
    // unless another is given).
    explicit PlaybackRun(fw::Playback& playback = fw::DefaultPlayback()) : m_thread(playback) {}
    ~PlaybackRun() { Stop(); }

    // Starts playing `path` on a surface of the indexed pictures' size (or the size given),
    // its pictures going to `sink` when one is given.
    bool Start(const std::string& path, int width = 160, int height = 120, fw::PictureSink* sink = nullptr);
    // Asks the playback to end and waits for its thread.
    void Stop() { m_thread.Stop(); }

    bool Started() const { return m_started; }
    bool Finished() const { return m_finished; }
    int Refreshes() const { return m_refreshes; }
    // The report the playback gave when it ended.
    fw::PlaybackStats FinalStats() const;
    fw::Playback& Player() const { return m_thread.GetPlayback(); }

private:
    fw::PlaybackThread m_thread;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    std::atomic<int> m_refreshes{0};
    mutable std::mutex m_lock;
    fw::PlaybackStats m_final;   // guarded by m_lock
};

// Polls `done` until it answers true or the budget of `milliseconds` (grown by the time factor,
// see support/Waiting.h) is spent; returns done().
bool WaitFor(const std::function<bool()>& done, int milliseconds);
void SleepMs(int milliseconds);

// Reads `value` until it has stayed the same for `quietMilliseconds` (a paused player's last
// picture or sound is out), within the budget of `milliseconds` (grown by the time factor);
// returns the last reading.
template <typename Value>
Value SteadyReading(const std::function<Value()>& value, int quietMilliseconds, int milliseconds = 5000)
{
    Value last = value();
    auto since = std::chrono::steady_clock::now();
    WaitFor([&] {
        const Value now = value();
        if (now != last) {
            last = now;
            since = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(quietMilliseconds);
    }, milliseconds);
    return last;
}

// What a wait for sound and pictures to play together saw.
struct ClockAgreement {
    bool together = false;   // they agreed for the whole span asked for
    double distance = 0;     // the last reading that disagreed: sound clock minus picture clock, in seconds
};

// Reads the player's own two clocks (GetPlaybackStats: the sound being heard and the picture on
// display) every few milliseconds until, while both run, they agree within `tolerance` seconds
// in every reading for `steadyMilliseconds`; or until the budget of `milliseconds` (grown by the
// time factor) is spent, or the playback ends. A player that follows its sound agrees at once,
// and again soon after a busy machine held one of its threads up; one that does not stays apart
// for as long as both play. A clock that stands still (the sound has played out) counts as apart.
ClockAgreement WaitForClocksTogether(double tolerance, int steadyMilliseconds, int milliseconds);

} // namespace fwtest
