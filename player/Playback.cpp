/*
 * Keeps one stream and one surface, each behind its own lock: m_streamLock for the stream, the
 * lock inside m_screen for the surface it draws into. Open makes the stream, Run works on it
 * without holding m_streamLock, and Stop or the destructor takes it out and frees it. Queries and
 * seeks hold m_streamLock while they use the stream. Open takes both locks, the stream's first.
 */
#include "player/Playback.h"
#include "player/AudioDevice.h"
#include "player/VideoState.h"

namespace fw {

Playback::Playback() = default;

Playback::~Playback()
{
    std::unique_ptr<VideoState> doomed;
    {
        std::lock_guard<std::mutex> hold(m_streamLock);
        doomed = std::move(m_stream);
    }
    do_exit(std::move(doomed));
}

PlayerSurface* Playback::Init(int width, int height)
{
    // Without any sound output the pictures still play; the playback then has no sound.
    AudioDevice::StartSdlAudio();
    auto surface = std::make_unique<PlayerSurface>(width, height);
    // Moving the unique_ptr leaves the surface where it is, so this address still holds after
    // Replace.
    PlayerSurface* made = surface.get();
    ScreenLock screen(m_screen);
    screen.Replace(std::move(surface));
    return made;
}

bool Playback::Open(const std::string& path, PictureSink* sink)
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    if (m_stream)
        return false;   // one stream per playback
    m_inputFilename = path;
    int width = 0;
    int height = 0;
    {
        ScreenLock screen(m_screen);
        if (const PlayerSurface* surface = screen.Surface()) {
            width = surface->w;
            height = surface->h;
        }
    }
    m_stream = stream_open(m_inputFilename.c_str(), width, height, m_pacing, m_screen, sink);
    return m_stream != nullptr;
}

void Playback::Run(void (*callback)(void*), void* argument)
{
    VideoState* is = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_streamLock);
        if (m_stream && m_stream->owner == std::this_thread::get_id())
            is = m_stream.get();
    }
    // Cleared even if Stop has already set it; a Stop that came between Open and Run on another
    // thread reaches the stream through request_stop, not through this flag.
    m_exitEventLoop = 0;
    // Only the owner frees the stream, and only outside this call: `is` stays valid.
    if (is)
        event_loop(is, callback, argument, m_exitEventLoop);
}

void Playback::Stop()
{
    m_exitEventLoop = 1;
    std::unique_ptr<VideoState> doomed;
    {
        std::lock_guard<std::mutex> hold(m_streamLock);
        if (!m_stream)
            return;
        // loopRunning covers a Stop called from Run's callback: the thread is the owner, but
        // event_loop is still using the stream further up the call stack, so the stream is only
        // asked to end.
        if (m_stream->owner != std::this_thread::get_id() || m_stream->loopRunning) {
            request_stop(m_stream.get());
            return;
        }
        // Taken out under the lock but freed after it, so a query that comes meanwhile finds no
        // stream instead of waiting for do_exit.
        doomed = std::move(m_stream);
    }
    do_exit(std::move(doomed));
}

void Playback::Deinit()
{
    ScreenLock screen(m_screen);
    screen.Replace(nullptr);
}

void Playback::TogglePause()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    if (m_stream)
        toggle_pause(m_stream.get());
}

double Playback::GetCurPos()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    VideoState* is = m_stream.get();
    if (!is || !is->opened)
        return 0;
    const double clock = get_master_clock(is);
    std::lock_guard<std::mutex> clockHold(is->clockLock);
    return clock - is->startSeconds;
}

void Playback::Seek(double position, bool toPicture)
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    VideoState* is = m_stream.get();
    if (!is)
        return;
    double start = 0;
    {
        std::lock_guard<std::mutex> clockHold(is->clockLock);
        start = is->startSeconds;
    }
    // Both parts become microseconds, cut toward zero: position 2.5 in a file starting at 1.5
    // gives 2500000 + 1500000 = 4000000.
    stream_seek(is, static_cast<int64_t>(position * 1000000.0) + static_cast<int64_t>(start * 1000000.0), toPicture);
}

void Playback::SetCurPos(double position) { Seek(position, false); }

void Playback::SeekToPicture(double position) { Seek(position, true); }

double Playback::GetLength()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    const VideoState* is = m_stream.get();
    if (!is || !is->opened)
        return 0;
    const int64_t duration = is->durationMicros;
    if (duration == AV_NOPTS_VALUE || duration <= 0)
        return 0;
    // Integer division drops the fraction: 90700000 gives 90, and a file shorter than a second
    // gives 0.
    return static_cast<double>(duration / 1000000);
}

int Playback::Capture(const char* path)
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    if (!m_stream)
        return 0;
    return capture_a_picture(m_stream.get(), path);
}

unsigned char* Playback::Lock()
{
    std::mutex& lock = m_screen.Mutex();
    // Still held on return when there is a surface. The mutex is not recursive, so the holder must
    // call Unlock before Lock, Init, Open or Deinit, which take it too.
    lock.lock();
    PlayerSurface* surface = m_screen.SurfaceWhileLocked();
    if (!surface) {
        lock.unlock();
        return nullptr;
    }
    m_screenHolder = std::this_thread::get_id();
    return surface->pixels.data();
}

void Playback::Unlock()
{
    if (m_screenHolder != std::this_thread::get_id())
        return;
    // Cleared before the mutex is released: done afterwards, it could wipe out the id of the next
    // holder, whose own Unlock would then do nothing.
    m_screenHolder = std::thread::id();
    m_screen.Mutex().unlock();
}

const PlayerSurface* Playback::LockedScreen() const
{
    return m_screenHolder == std::this_thread::get_id() ? m_screen.SurfaceWhileLocked() : nullptr;
}

PlaybackStats Playback::Stats()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    if (!m_stream)
        return PlaybackStats();
    return playback_stats(m_stream.get());
}

bool Playback::Ended()
{
    std::lock_guard<std::mutex> hold(m_streamLock);
    return m_stream && m_stream->ended;
}

} // namespace fw
