#pragma once
// One playback of the process's player on a thread of its own, for a window that shows it (the
// preview panel, the trim panel). The thread owns the playback for its whole life: it makes the
// surface, opens the file, runs the event loop and frees both again. The window's thread starts
// it, may ask it to stop, and waits for it: once Stop has returned nothing of the playback
// exists any more.
//
// The hooks run on the playback's thread and must not touch windows: they hand their news to
// the main thread (MainThreadCaller, MainThreadLatest).

#include "preview/PlaybackStats.h"
#include "preview/PlayerSurface.h"

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace fw {

class PlaybackThread {
public:
    struct Hooks {
        // The surface has been made (before the file is opened).
        std::function<void(PlayerSurface* surface)> surfaceReady;
        // The playback exists and its event loop is about to run.
        std::function<void()> started;
        // After every refresh of the event loop.
        std::function<void()> refreshed;
        // The playback and the surface have been freed; `stats` says how it went.
        std::function<void(const PlaybackStats& stats)> finished;
    };

    PlaybackThread() = default;
    // Stops and waits, as Stop.
    ~PlaybackThread();
    PlaybackThread(const PlaybackThread&) = delete;
    PlaybackThread& operator=(const PlaybackThread&) = delete;

    // Starts playing `path` (the bytes the kernel takes) on a new thread with a surface of
    // width x height. An earlier thread that has ended by itself is waited for first. False
    // (nothing started) while an earlier playback still runs, or when no thread can be made.
    bool Start(const std::string& path, int width, int height, Hooks hooks);
    // Asks the playback to end and waits until its thread has freed it and ended. Nothing when
    // no thread was started.
    void Stop();
    // A thread was started and has not been waited for.
    bool IsActive() const { return m_thread.joinable(); }
    // The thread has been started and has ended by itself (it may still need waiting for).
    bool HasEnded() const;

private:
    void Run(std::string path, int width, int height);
    static void Refreshed(void* self);

    std::thread m_thread;
    Hooks m_hooks;                // set before the thread starts; read only by it afterwards
    mutable std::mutex m_lock;    // orders opening against stopping
    bool m_stopAsked = false;     // guarded by m_lock: no playback may be opened any more
    bool m_ended = false;         // guarded by m_lock: the thread is past its last use of the player
};

} // namespace fw
