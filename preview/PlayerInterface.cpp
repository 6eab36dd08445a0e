#include "preview/PlayerInterface.h"
#include "preview/AudioDevice.h"
#include "preview/PlayerFlags.h"
#include "preview/VideoState.h"

#include <memory>
#include <mutex>
#include <string>

std::atomic<int> bVolume{1};
std::atomic<int> ifo_enable{0};

namespace {

// The current playback. The lock is held by every query for as long as it uses the playback,
// and by the owner while it takes the playback out to free it, so a query never meets a freed
// one.
std::mutex& StreamLock()
{
    static std::mutex lock;
    return lock;
}
std::unique_ptr<VideoState>& CurStream()   // guarded by StreamLock()
{
    static std::unique_ptr<VideoState> cur_stream;
    return cur_stream;
}

// Set to end the event loop; cleared by avp_run.
std::atomic<int> exit_event_loop{0};
// The path given to the last avp_open.
std::string& InputFilename()   // guarded by StreamLock()
{
    static std::string input_filename;
    return input_filename;
}
std::atomic<fw::PlayerPacing> g_pacing{fw::PlayerPacing::RealTime};

// Whether this thread holds the surface lock through avp_lock.
thread_local bool t_holdsScreen = false;

// Asks the current playback (if any) to seek to `position` seconds from its start.
void SeekCurrent(double position, bool toPicture)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    VideoState* is = CurStream().get();
    if (!is)
        return;
    double start = 0;
    {
        std::lock_guard<std::mutex> clockHold(is->clockLock);
        start = is->startSeconds;
    }
    stream_seek(is, static_cast<int64_t>(position * 1000000.0) + static_cast<int64_t>(start * 1000000.0), toPicture);
}

} // namespace

extern "C" {

fw::PlayerSurface* avp_init(int width, int height)
{
    // Without any sound output the pictures still play; the playback then has no sound.
    fw::AudioDevice::StartSdlAudio();
    auto surface = std::make_unique<fw::PlayerSurface>(width, height);
    fw::PlayerSurface* made = surface.get();
    fw::ScreenLock screen;
    screen.Replace(std::move(surface));
    return made;
}

int avp_open(const char* path)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    if (CurStream())
        return 0;   // one playback per process
    InputFilename() = path ? path : "";
    int width = 0;
    int height = 0;
    {
        fw::ScreenLock screen;
        if (const fw::PlayerSurface* surface = screen.Surface()) {
            width = surface->w;
            height = surface->h;
        }
    }
    CurStream() = stream_open(InputFilename().c_str(), width, height, g_pacing);
    return CurStream() ? 1 : 0;
}

int avp_run(void (*callback)(void*), void* argument)
{
    VideoState* is = nullptr;
    {
        std::lock_guard<std::mutex> hold(StreamLock());
        if (CurStream() && CurStream()->owner == std::this_thread::get_id())
            is = CurStream().get();
    }
    exit_event_loop = 0;
    // Only the owner frees the playback, and only outside this call: `is` stays valid.
    if (is)
        event_loop(is, callback, argument, exit_event_loop);
    return 1;
}

int avp_stop(void)
{
    exit_event_loop = 1;
    std::unique_ptr<VideoState> doomed;
    {
        std::lock_guard<std::mutex> hold(StreamLock());
        std::unique_ptr<VideoState>& current = CurStream();
        if (!current)
            return 1;
        if (current->owner != std::this_thread::get_id() || current->loopRunning) {
            request_stop(current.get());
            return 1;
        }
        doomed = std::move(current);
    }
    do_exit(std::move(doomed));
    return 1;
}

int avp_deinit(void)
{
    fw::ScreenLock screen;
    screen.Replace(nullptr);
    return 1;
}

int avp_toggle_pause(void)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    if (CurStream())
        toggle_pause(CurStream().get());
    return 1;
}

double avp_get_cur_pos(void)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    VideoState* is = CurStream().get();
    if (!is || !is->opened)
        return 0;
    const double clock = get_master_clock(is);
    std::lock_guard<std::mutex> clockHold(is->clockLock);
    return clock - is->startSeconds;
}

void avp_set_cur_pos(double position) { SeekCurrent(position, false); }

double avp_get_length(void)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    const VideoState* is = CurStream().get();
    if (!is || !is->opened)
        return 0;
    const int64_t duration = is->durationMicros;
    if (duration == AV_NOPTS_VALUE || duration <= 0)
        return 0;
    return static_cast<double>(duration / 1000000);
}

int avp_capture(const char* path)
{
    std::lock_guard<std::mutex> hold(StreamLock());
    if (!CurStream())
        return 0;
    return capture_a_picture(CurStream().get(), path);
}

unsigned char* avp_lock(void)
{
    std::mutex& lock = fw::ScreenLock::Mutex();
    lock.lock();
    fw::PlayerSurface* surface = fw::ScreenLock::SurfaceWhileLocked();
    if (!surface) {
        lock.unlock();
        return nullptr;
    }
    t_holdsScreen = true;
    return surface->pixels.data();
}

void avp_unlock(void)
{
    if (!t_holdsScreen)
        return;
    t_holdsScreen = false;
    fw::ScreenLock::Mutex().unlock();
}

void avp_volumon(int on) { bVolume = on; }

void avp_set_ifo_enable(int enable) { ifo_enable = enable; }

} // extern "C"

namespace fw {

const PlayerSurface* LockedScreen() { return t_holdsScreen ? ScreenLock::SurfaceWhileLocked() : nullptr; }

void SeekToPicture(double position) { SeekCurrent(position, true); }

void SetPlayerPacing(PlayerPacing pacing) { g_pacing = pacing; }

PlaybackStats GetPlaybackStats()
{
    std::lock_guard<std::mutex> hold(StreamLock());
    if (!CurStream())
        return PlaybackStats();
    return playback_stats(CurStream().get());
}

bool PlaybackEnded()
{
    std::lock_guard<std::mutex> hold(StreamLock());
    return CurStream() && CurStream()->ended;
}

} // namespace fw
