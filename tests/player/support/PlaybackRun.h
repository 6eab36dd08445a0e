#pragma once
// One playback run the way the panels run it (PlaybackThread), with what its hooks report kept
// for a test to wait on and look at.

#include "player/PlaybackThread.h"

#include <atomic>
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

// Polls `done` every 5 ms until it answers true or `milliseconds` pass; returns done().
bool WaitFor(const std::function<bool()>& done, int milliseconds);
void SleepMs(int milliseconds);

} // namespace fwtest
