// A playback's life and clocks: making and freeing it, pause, seek, the master clock, the event
// loop and the end of the media. The threads' work is in VideoStateDemux.cpp,
// VideoStateVideo.cpp and VideoStateAudio.cpp.
#include "player/VideoState.h"
#include "media/DiagnosticLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <system_error>

namespace {

// The delay of the first refresh after a playback is made.
constexpr int64_t kFirstRefreshMicros = 40000;

// Whether the sound of the current serial has been decoded to its end and heard.
bool SoundPlayedOut(const VideoState& is, int serial, int64_t now)
{
    if (!is.hasAudio)
        return true;
    if (is.audioEndSerial != serial)
        return false;
    if (is.pacing == fw::PlayerPacing::AsFastAsPossible || !is.soundClockKnown)
        return true;
    return sound_clock_locked(is, now) >= is.soundWrittenEnd - 1e-6;
}

// Whether the pictures of the current serial have all been decoded and shown for their time.
bool PicturesPlayedOut(VideoState& is, int serial, int64_t now)
{
    if (!is.hasVideo)
        return true;
    if (is.videoEndSerial != serial)
        return false;
    {
        std::lock_guard<std::mutex> hold(is.pictLock);
        if (is.pictCount != 0)
            return false;
    }
    if (is.pacing == fw::PlayerPacing::AsFastAsPossible)
        return true;
    return master_clock_locked(is, now) >= is.lastShownEnd;
}

// Whether the one-picture slot is empty. Under clockLock (the lock order is clockLock, then
// pictLock).
bool SlotEmpty(VideoState& is)
{
    std::lock_guard<std::mutex> hold(is.pictLock);
    return is.pictCount == 0;
}

// After each refresh: notes the end of the media, and ends a seek that showed nothing (a seek
// to where no picture follows) so that the clock runs on from its target.
void UpdateEnded(VideoState& is)
{
    const int serial = is.seekSerial;
    const int64_t now = fw::NowMicros();
    std::lock_guard<std::mutex> hold(is.clockLock);
    const bool inputDone = is.opened && is.inputEndSerial == serial;
    if (inputDone && is.seekPending && is.videoEndSerial == serial && is.shownSerial != serial && SlotEmpty(is)) {
        is.seekPending = false;
        is.pictureWhilePaused = false;
        is.curPts = is.seekTargetSeconds;
        is.curPtsSystemMicros = now;
        is.lastShownEnd = is.seekTargetSeconds;
    }
    const bool done = inputDone && !is.seekPending && PicturesPlayedOut(is, serial, now)
                      && SoundPlayedOut(is, serial, now);
    is.ended = done;
}

} // namespace

namespace fw {

int64_t NowMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace fw

VideoState::VideoState()
    : currentPicture(ffmpeg::MakeFrame()), audioFrame(ffmpeg::MakeFrame())
{
}

VideoState::~VideoState() { av_channel_layout_uninit(&resamplerLayout); }

std::unique_ptr<VideoState> stream_open(const char* filename, int width, int height, fw::PlayerPacing pacing,
                                        fw::PlayerScreen& screen, fw::PictureSink* sink)
{
    auto is = std::make_unique<VideoState>();
    if (!is->currentPicture || !is->audioFrame)
        return nullptr;
    is->filename = filename ? filename : "";
    is->width = width;
    is->height = height;
    is->pacing = pacing;
    is->owner = std::this_thread::get_id();
    is->screen = &screen;
    is->sink = sink;
    is->curPtsSystemMicros = 0;
    is->nextRefreshMicros = fw::NowMicros() + kFirstRefreshMicros;
    try {
        is->demuxThread = std::thread(decode_thread, is.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    return is;
}

void stream_seek(VideoState* is, int64_t targetMicros, bool toPicture)
{
    {
        std::lock_guard<std::mutex> hold(is->seekLock);
        is->seekRequest = true;
        is->seekTargetMicros = targetMicros;
        is->seekToPicture = toPicture;
    }
    {
        std::lock_guard<std::mutex> hold(is->clockLock);
        // Until something of the new place is out, the playback is not at its end.
        is->ended = false;
        is->seekPending = true;
        is->seekTargetSeconds = static_cast<double>(targetMicros) / 1e6;
        is->seekRequestSerial = is->seekSerial;
        is->pictureWhilePaused = toPicture && is->hasVideo;
    }
    nudge_idle_threads(is);
    // A paused event loop waits long: the new position (and picture) is news.
    if (is->paused)
        wake_event_loop(is);
}

namespace {

// Flips the paused flag and keeps the clocks right across the pause.
void FlipPause(VideoState* is)
{
    const int64_t now = fw::NowMicros();
    std::lock_guard<std::mutex> hold(is->clockLock);
    if (!is->paused) {
        is->pausedClock = master_clock_locked(*is, now);
        is->pausedClockValid = true;
        is->pausedAtMicros = now;
        is->paused = true;
        return;
    }
    // The time spent paused is taken out of every clock, so that resuming goes on from where
    // the pause began instead of hurrying to catch up.
    const int64_t pausedFor = now - is->pausedAtMicros;
    is->frameTimer += static_cast<double>(pausedFor) / 1e6;
    if (is->curPtsSystemMicros != 0)
        is->curPtsSystemMicros += pausedFor;
    if (is->soundClockKnown)
        is->soundCallbackMicros += pausedFor;
    is->pausedClockValid = false;
    is->paused = false;
    // Running again, the seek's picture comes the usual way.
    is->pictureWhilePaused = false;
}

} // namespace

void toggle_pause(VideoState* is)
{
    FlipPause(is);
    nudge_idle_threads(is);
    wake_event_loop(is);
}

double sound_clock_locked(const VideoState& is, int64_t now)
{
    if (!is.soundClockKnown)
        return is.curPts;
    if (is.pacing == fw::PlayerPacing::AsFastAsPossible)
        return is.soundWrittenEnd;
    const double heard = is.soundWrittenEnd - is.soundLatency + static_cast<double>(now - is.soundCallbackMicros) / 1e6;
    return std::min(heard, is.soundWrittenEnd);
}

double master_clock_locked(const VideoState& is, int64_t now)
{
    if (is.seekPending)
        return is.seekTargetSeconds;
    if (is.pausedClockValid)
        return is.pausedClock;
    if (is.hasVideo) {
        if (is.curPtsSystemMicros == 0 || is.pacing == fw::PlayerPacing::AsFastAsPossible)
            return is.curPts;
        return is.curPts + static_cast<double>(now - is.curPtsSystemMicros) / 1e6;
    }
    if (is.hasAudio)
        return sound_clock_locked(is, now);
    return is.curPts;
}

double get_master_clock(VideoState* is)
{
    const int64_t now = fw::NowMicros();
    std::lock_guard<std::mutex> hold(is->clockLock);
    return master_clock_locked(*is, now);
}

void post_quit(VideoState* is)
{
    std::lock_guard<std::mutex> hold(is->eventLock);
    is->quitPosted = true;
    is->eventCond.notify_all();
}

void wake_event_loop(VideoState* is)
{
    std::lock_guard<std::mutex> hold(is->eventLock);
    is->wakePosted = true;
    is->eventCond.notify_all();
}

void request_stop(VideoState* is)
{
    std::lock_guard<std::mutex> hold(is->eventLock);
    is->stopRequested = true;
    is->eventCond.notify_all();
}

void nudge_idle_threads(VideoState* is)
{
    // Taking the lock orders the change before any waiter's next look at it.
    { std::lock_guard<std::mutex> hold(is->idleLock); }
    is->idleCond.notify_all();
}

void event_loop(VideoState* is, void (*callback)(void*), void* arg, const std::atomic<int>& exitFlag)
{
    // The loop's and the stop's marks on standard output are diagnostics too.
    if (fw::LibraryDiagnosticsOn()) {
        std::printf("\nEvent");
        std::fflush(stdout);
    }
    is->loopRunning = true;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(is->eventLock);
            const auto due = std::chrono::steady_clock::time_point(std::chrono::microseconds(is->nextRefreshMicros));
            is->eventCond.wait_until(hold, due, [is, &exitFlag] {
                return exitFlag != 0 || is->stopRequested || is->quitPosted || is->wakePosted;
            });
            if (exitFlag != 0 || is->stopRequested || is->quitPosted)
                break;
            const bool woken = is->wakePosted;
            is->wakePosted = false;
            if (!woken && fw::NowMicros() < is->nextRefreshMicros)
                continue;   // woken early for nothing
        }
        const int64_t delay = video_refresh(is);
        is->nextRefreshMicros = fw::NowMicros() + delay;
        UpdateEnded(*is);
        if (callback)
            callback(arg);
    }
    is->loopRunning = false;
}

void do_exit(std::unique_ptr<VideoState> is)
{
    if (!is)
        return;
    is->abortRequest = true;
    nudge_idle_threads(is.get());
    // The demux thread closes both components (waiting for the video thread and SDL's audio
    // thread) and the input before it ends.
    if (is->demuxThread.joinable())
        is->demuxThread.join();
    is.reset();
    if (fw::LibraryDiagnosticsOn()) {
        std::printf("\n");
        std::fflush(stdout);
    }
}

fw::PlaybackStats playback_stats(VideoState* is)
{
    const int64_t now = fw::NowMicros();
    std::lock_guard<std::mutex> hold(is->clockLock);
    fw::PlaybackStats stats = is->stats;
    stats.opened = is->opened;
    stats.hasVideo = is->hasVideo;
    stats.hasAudio = is->hasAudio;
    stats.reachedEnd = is->ended;
    stats.seeking = is->seekPending;
    if (is->hasVideo && is->curPtsSystemMicros != 0) {
        stats.videoClock = is->pausedClockValid ? is->pausedClock : is->curPts;
        if (!is->pausedClockValid && is->pacing == fw::PlayerPacing::RealTime)
            stats.videoClock += static_cast<double>(now - is->curPtsSystemMicros) / 1e6;
    }
    stats.audioClock = is->soundClockKnown ? sound_clock_locked(*is, now) : 0;
    return stats;
}
