#pragma once
// One playback of the player as an object: its own offscreen surface, its own stream (the
// engine's state, VideoState.h, with the threads it runs), its own event loop and the sink its
// pictures go to. Several may exist and play at once, each on an owner thread of its own; none
// knows of another. The player interface (PlayerInterface.h) is these operations over the
// process's default playback (fw::DefaultPlayback), with the same rules.
//
// The owner thread goes through these steps in order:
//   1. Init (width, height): the offscreen surface of that size;
//   2. Open (path, sink): the stream; it opens the file on a thread of its own and does not wait
//      for it. False: nothing was made, go to step 4;
//   3. Run (callback, argument): the event loop on the owner until the playback is stopped or
//      the file turns out unplayable, calling callback(argument) after every refresh and handing
//      each picture put on show to the sink;
//   4. Stop, then Deinit: the owner frees the stream and the surface.
// Any other thread may meanwhile ask (TogglePause, SetCurPos, SeekToPicture, GetCurPos,
// GetLength, Capture, Lock/Unlock, Stats, Ended, Stop). Its Stop only asks the stream to end:
// Run then returns, and the owner frees it. Queries never reach a stream that is being freed:
// they answer as without one. PlaybackThread does all of the owner's part.

#include "player/PictureSink.h"
#include "player/PlaybackStats.h"
#include "player/PlayerSurface.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct VideoState;

namespace fw {

class Playback {
public:
    Playback();
    // Frees a stream that is still there; its owner must not be inside Run any more.
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Starts SDL's sound output (once per process) and makes the offscreen surface of the given
    // size, black, replacing an earlier one. Returns it; it lives until Deinit or the next Init
    // and may be read only under Lock.
    PlayerSurface* Init(int width, int height);
    // Makes the stream of `path` (the bytes the kernel takes) on the calling thread, which
    // becomes its owner; its pictures go to `sink` (none: nowhere). False when it could not be
    // made or a stream exists.
    bool Open(const std::string& path, PictureSink* sink = nullptr);
    // Owner: runs the event loop until the stream ends (see above); returns at once without one.
    void Run(void (*callback)(void*), void* argument);
    // Ends the stream: on the owner outside Run it is freed at once; anywhere else it is asked to
    // end. Without a stream only the loop's exit flag is set.
    void Stop();
    // Releases the surface.
    void Deinit();

    // Pauses a running stream or resumes a paused one; nothing without a stream.
    void TogglePause();
    // The position in seconds from the start of the file (its first time stamp counts as 0); 0
    // without a stream and before the file is open. Slightly negative at the start of a stream
    // without pictures (the sound not yet heard).
    double GetCurPos();
    // Asks for a seek to `position` seconds (to the key picture nearest to it); nothing without
    // a stream.
    void SetCurPos(double position);
    // Asks for a seek to `position` seconds that lands on the picture of that time: what lies
    // between the key picture and it is decoded but neither shown nor played (a position past the
    // last picture shows the last one). A paused stream shows that picture and stays paused at
    // `position`. Nothing without a stream.
    void SeekToPicture(double position);
    // The length in whole seconds; 0 without a stream, before the file is open and when the file
    // does not tell its length.
    double GetLength();
    // Writes the picture on show as a BMP file at `path` (see avp_capture for the results).
    int Capture(const char* path);
    // Takes the surface lock and returns the surface's first pixel; null (and the lock not held)
    // without a surface. While held, the surface is neither drawn into nor released.
    unsigned char* Lock();
    // Releases the lock taken by Lock on this thread; nothing otherwise.
    void Unlock();
    // The surface Lock gave access to; only between Lock and Unlock on this thread, else null.
    const PlayerSurface* LockedScreen() const;

    // How streams opened from now on pace their pictures (RealTime at first).
    void SetPacing(PlayerPacing pacing) { m_pacing = pacing; }
    // What the stream tells about itself; an empty report without one.
    PlaybackStats Stats();
    // True once the stream has shown and played everything up to the end of the input.
    bool Ended();

private:
    void Seek(double position, bool toPicture);

    // The surface and its lock; the stream draws into it (so it outlives the stream).
    PlayerScreen m_screen;
    // The thread that holds the surface lock through Lock (none: no thread does).
    std::atomic<std::thread::id> m_screenHolder{};
    // The stream. The lock is held by every query for as long as it uses the stream, and by the
    // owner while it takes the stream out to free it, so a query never meets a freed one.
    std::mutex m_streamLock;
    std::unique_ptr<VideoState> m_stream;   // guarded by m_streamLock
    std::string m_inputFilename;            // guarded by m_streamLock: the path of the last Open
    // Set to end the event loop; cleared by Run.
    std::atomic<int> m_exitEventLoop{0};
    std::atomic<PlayerPacing> m_pacing{PlayerPacing::RealTime};
};

// The process's default playback: the one the player interface (PlayerInterface.h) drives, and
// the one the preview and trim panels play through, which is why only one of them plays at a
// time. Made on first use; lives until the process ends.
Playback& DefaultPlayback();

} // namespace fw
