#pragma once
// One playback on a thread of its own, for a window that shows it (the preview panel, the trim
// panel) or anything else that plays. The thread owns the playback's stream for its whole life:
// it makes the surface, opens the file, runs the event loop and frees both again. The starting
// thread may ask it to stop, and waits for it: once Stop has returned nothing of the stream
// exists any more.
//
// The hooks and the picture sink are called on the playback's thread and must not touch windows:
// they hand their news to the main thread (MainThreadCaller, MainThreadLatest).

#include "player/PictureSink.h"
#include "player/Playback.h"
#include "player/PlaybackStats.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace fw {

class PlaybackThread {
public:
    struct Hooks {
        // The stream exists and its event loop is about to run.
        std::function<void()> started;
        // After every refresh of the event loop.
        std::function<void()> refreshed;
        // The stream and the surface have been freed; `stats` says how it went.
        std::function<void(const PlaybackStats& stats)> finished;
    };

    // Plays through `playback`, which must outlive this object.
    explicit PlaybackThread(Playback& playback = DefaultPlayback()) : m_playback(playback) {}
    // Stops and waits, as Stop.
    ~PlaybackThread();
    PlaybackThread(const PlaybackThread&) = delete;
    PlaybackThread& operator=(const PlaybackThread&) = delete;

    // Starts playing `path` (the bytes the kernel takes) on a new thread with a surface of
    // width x height, handing every picture put on show to `sink` (none: nowhere; it must stay
    // until Stop has returned). An earlier thread that has ended by itself is waited for first.
    // False (nothing started) while an earlier playback still runs, or when no thread can be made.
    bool Start(const std::string& path, int width, int height, Hooks hooks, PictureSink* sink = nullptr);
    // Asks the playback to end and waits until its thread has freed it and ended. Nothing when
    // no thread was started.
    void Stop();
    // A thread was started and has not been waited for.
    bool IsActive() const { return m_thread.joinable(); }
    // The thread has been started and has ended by itself (it may still need waiting for).
    bool HasEnded() const;
    // What this thread plays through.
    Playback& GetPlayback() const { return m_playback; }

private:
    void Run(std::string path, int width, int height, PictureSink* sink);
    static void Refreshed(void* self);

    Playback& m_playback;
    std::thread m_thread;
    Hooks m_hooks;                // set before the thread starts; read only by it afterwards
    mutable std::mutex m_lock;    // orders opening against stopping
    bool m_stopAsked = false;     // guarded by m_lock: no stream may be opened any more
    bool m_ended = false;         // guarded by m_lock: the thread is past its last use of the playback
};

} // namespace fw
