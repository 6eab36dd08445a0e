// Pictures: the video thread decodes them into the one-picture slot; the event loop's refresh
// shows each when its time has come, drawing it into the offscreen surface and handing a copy of
// that to the playback's picture sink; the snapshot copy keeps the one on show.
#include "player/BitmapWriter.h"
#include "player/PlayerFlags.h"
#include "player/PlayerSurface.h"
#include "player/VideoState.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace {

constexpr int64_t kPollMicros = 10000;         // refresh while no picture is ready (and paused)
constexpr int64_t kAudioOnlyMicros = 40000;    // refresh of a playback without pictures
constexpr int64_t kNothingMicros = 100000;     // refresh of a playback with neither
// Refresh of a paused playback with nothing to show: a pause toggle and a seek wake the event
// loop at once, so this only bounds the wait.
constexpr int64_t kPausedMicros = 500000;
// While paused with nothing to decode, the video thread waits for a nudge at most this long.
constexpr std::chrono::milliseconds kLongestIdle{500};
// A frame timer further behind than this (a stall, a slow start) starts again from now
// instead of hurrying through the pictures to catch up.
constexpr double kResyncSeconds = 0.1;
// A first picture due later than this after the start is shown at once: its clock is not one
// the sound can follow.
constexpr double kLongestFirstWaitSeconds = 10.0;

double FrameDelay(const VideoState* is, const AVFrame* frame)
{
    double delay = is->videoFrameRate.num > 0 && is->videoFrameRate.den > 0 ? av_q2d(av_inv_q(is->videoFrameRate)) : 0.04;
    if (frame->repeat_pict > 0)
        delay += frame->repeat_pict * delay * 0.5;
    return delay;
}

// Waits for a free slot and puts `frame` into it (taking its reference). -1 when the video
// queue was aborted meanwhile.
int queue_picture(VideoState* is, AVFrame* frame, double pts, int serial)
{
    {
        std::unique_lock<std::mutex> hold(is->pictLock);
        is->pictCond.wait(hold, [is] { return is->pictCount == 0 || is->videoq.IsAborted(); });
        if (is->pictCount != 0)
            return -1;
    }
    const AVRational aspect = frame->sample_aspect_ratio.num > 0 ? frame->sample_aspect_ratio : is->videoSampleAspect;
    if (!is->slot.frame)
        is->slot.frame = ffmpeg::MakeFrame();
    if (!is->slot.frame)
        return 0;   // no memory: the picture is dropped
    av_frame_unref(is->slot.frame.get());
    av_frame_move_ref(is->slot.frame.get(), frame);
    is->slot.pts = pts;
    is->slot.serial = serial;
    is->slot.sampleAspect = aspect;
    is->slot.rotation = is->videoRotation;
    {
        std::lock_guard<std::mutex> hold(is->pictLock);
        is->pictCount = 1;
    }
    if (is->pacing == fw::PlayerPacing::AsFastAsPossible)
        wake_event_loop(is);
    return 0;
}

// A new serial begins: whether it belongs to a seek that lands on its target's picture.
void BeginSerial(VideoState* is, int serial)
{
    {
        std::lock_guard<std::mutex> hold(is->seekLock);
        is->videoSkipping = is->exactSerial == serial;
        is->videoSkipUntil = is->exactTargetSeconds;
    }
    is->videoQueuedInSerial = false;
    if (is->skippedPicture)
        av_frame_unref(is->skippedPicture.get());
}

// Whether a picture is one that a seek to a later picture passes over. The last one passed over
// is kept, for a seek beyond the last picture.
bool SkipPicture(VideoState* is, AVFrame* frame, double pts)
{
    if (!is->videoSkipping || is->videoQueuedInSerial || pts >= is->videoSkipUntil - FrameDelay(is, frame) / 2)
        return false;
    if (!is->skippedPicture)
        is->skippedPicture = ffmpeg::MakeFrame();
    if (is->skippedPicture) {
        av_frame_unref(is->skippedPicture.get());
        av_frame_move_ref(is->skippedPicture.get(), frame);
        is->skippedPts = pts;
    }
    return true;
}

// Hands every picture the decoder gives for the current packet to the slot; false when the
// playback is being stopped.
bool ReceivePictures(VideoState* is, AVFrame* frame, int serial)
{
    AVCodecContext* decoder = is->videoDecoder.get();
    for (;;) {
        const int result = avcodec_receive_frame(decoder, frame);
        if (result == AVERROR_EOF) {
            // A seek beyond the last picture shows the last one.
            const bool nothingShown = is->videoSkipping && !is->videoQueuedInSerial && is->skippedPicture
                                      && is->skippedPicture->buf[0];
            if (nothingShown) {
                is->videoQueuedInSerial = true;
                if (queue_picture(is, is->skippedPicture.get(), is->skippedPts, serial) < 0)
                    return false;
            }
            is->videoEndSerial = serial;
            return true;
        }
        if (result < 0)
            return true;   // needs more input, or a damaged picture that is skipped
        const int64_t stamp = frame->best_effort_timestamp;
        double pts = 0;
        if (stamp != AV_NOPTS_VALUE) {
            pts = static_cast<double>(stamp) * av_q2d(is->videoTimeBase);
            is->videoClock = pts;
        } else {
            pts = is->videoClock;
        }
        is->videoClock += FrameDelay(is, frame);
        {
            std::lock_guard<std::mutex> hold(is->clockLock);
            ++is->stats.picturesDecoded;
        }
        if (SkipPicture(is, frame, pts))
            continue;
        is->videoQueuedInSerial = true;
        if (queue_picture(is, frame, pts, serial) < 0)
            return false;
    }
}

// Where a picture of `frame`'s shape goes on a surface of `target`'s size: the largest
// rectangle of the picture's shape, centred.
struct Placement {
    int x = 0, y = 0, w = 0, h = 0;
};

// The shape (width / height) a picture is shown with: its own, or with a sample aspect ratio
// its pixels' shape too (with the DVD-title rules the ratio is the picture's shape itself);
// turned a quarter, the inverse.
float ShownAspect(const AVFrame* frame, AVRational sampleAspect, int rotation)
{
    const float plain = static_cast<float>(frame->width) / static_cast<float>(frame->height);
    float aspect = plain;
    if (sampleAspect.num != 0 && sampleAspect.den != 0) {
        aspect = static_cast<float>(av_q2d(sampleAspect));
        if (!ifo_enable)
            aspect *= plain;
    }
    if (aspect <= 0.0f)
        aspect = plain;
    return rotation == 90 || rotation == 270 ? 1.0f / aspect : aspect;
}

Placement PlacePicture(float aspect, int targetW, int targetH)
{
    Placement p;
    p.h = targetH;
    p.w = static_cast<int>(static_cast<float>(p.h) * aspect) & ~2;
    if (p.w > targetW) {
        p.w = targetW;
        p.h = static_cast<int>(static_cast<float>(p.w) / aspect) & ~2;
    }
    p.x = (targetW - p.w) / 2;
    p.y = (targetH - p.h) / 2;
    return p;
}

// Draws the slot's picture into `surface`, scaled to fit (and turned upright when the stream asks
// for it); the caller holds the surface lock. False when nothing was drawn.
bool DrawSlotPicture(VideoState* is, fw::PlayerSurface& surface)
{
    const AVFrame* frame = is->slot.frame.get();
    if (!frame || frame->width <= 0 || frame->height <= 0 || surface.w <= 0 || surface.h <= 0)
        return false;
    const int rotation = is->slot.rotation;
    const Placement p = PlacePicture(ShownAspect(frame, is->slot.sampleAspect, rotation), surface.w, surface.h);
    if (p.w <= 0 || p.h <= 0)
        return false;
    // A picture of another shape leaves no remains of the last one around it.
    if (p.x != is->drawnX || p.y != is->drawnY || p.w != is->drawnW || p.h != is->drawnH) {
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        is->drawnX = p.x;
        is->drawnY = p.y;
        is->drawnW = p.w;
        is->drawnH = p.h;
    }
    // Scaled as the picture lies in the file: the shown size, turned back.
    const bool sideways = rotation == 90 || rotation == 270;
    const int scaledW = sideways ? p.h : p.w;
    const int scaledH = sideways ? p.w : p.h;
    is->displayScaler.reset(sws_getCachedContext(is->displayScaler.release(), frame->width, frame->height,
                                                 static_cast<AVPixelFormat>(frame->format), scaledW, scaledH,
                                                 AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!is->displayScaler)
        return false;
    uint8_t* place = surface.pixels.data() + static_cast<size_t>(p.y) * surface.pitch + static_cast<size_t>(p.x) * 3;
    if (rotation == 0) {
        uint8_t* target[4] = {place, nullptr, nullptr, nullptr};
        const int targetPitch[4] = {surface.pitch, 0, 0, 0};
        sws_scale(is->displayScaler.get(), frame->data, frame->linesize, 0, frame->height, target, targetPitch);
        return true;
    }
    const int scaledPitch = scaledW * 3;
    is->turnBuffer.resize(static_cast<size_t>(scaledPitch) * scaledH);
    uint8_t* target[4] = {is->turnBuffer.data(), nullptr, nullptr, nullptr};
    const int targetPitch[4] = {scaledPitch, 0, 0, 0};
    sws_scale(is->displayScaler.get(), frame->data, frame->linesize, 0, frame->height, target, targetPitch);
    fw::TurnPicture(is->turnBuffer.data(), scaledW, scaledH, scaledPitch, place, surface.pitch, rotation);
    return true;
}

// Puts the slot's picture on show: draws it into the surface under the surface lock, and hands
// the sink a copy of the surface as it now is.
void video_display(VideoState* is)
{
    std::shared_ptr<const fw::PlayerSurface> shown;
    {
        fw::ScreenLock screen(*is->screen);
        fw::PlayerSurface* surface = screen.Surface();
        if (!surface || !DrawSlotPicture(is, *surface))
            return;
        if (is->sink)
            shown = std::make_shared<const fw::PlayerSurface>(*surface);
    }
    // Outside the lock: the sink may take its time without holding up readers of the surface.
    if (shown)
        is->sink->PictureShown(std::move(shown));
}

// The slot's picture goes on show: it becomes the snapshot copy, so that a snapshot is the
// picture on the screen (the slot is refilled with the next picture long before that is shown).
void KeepShownPicture(VideoState* is)
{
    const AVFrame* frame = is->slot.frame.get();
    if (!frame || !frame->buf[0])
        return;
    const AVRational aspect = is->slot.sampleAspect;
    std::lock_guard<std::mutex> hold(is->snapshotLock);
    av_frame_unref(is->currentPicture.get());
    is->currentValid = av_frame_ref(is->currentPicture.get(), frame) >= 0;
    is->currentAspect = aspect.num > 0 && aspect.den > 0 ? static_cast<float>(av_q2d(aspect)) : 0.0f;
    is->currentRotation = is->slot.rotation;
}

void FreeSlot(VideoState* is)
{
    std::lock_guard<std::mutex> hold(is->pictLock);
    is->pictCount = 0;
    is->pictCond.notify_all();
}

} // namespace

void video_thread(VideoState* is)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    if (!frame)
        return;
    for (;;) {
        // While paused nothing is decoded, but for the picture of a seek that shows it.
        while (is->paused && !is->pictureWhilePaused && !is->videoq.IsAborted()) {
            wait_while_idle(is, kLongestIdle,
                            [is] { return !is->paused || is->pictureWhilePaused || is->videoq.IsAborted(); });
        }
        PacketQueue::Entry entry;
        if (is->videoq.packet_queue_get(entry, true) < 0)
            return;
        if (entry.serial != is->videoSerial) {
            // A seek: the pictures the decoder holds belong to the old place.
            if (is->videoSerial != -1)
                avcodec_flush_buffers(is->videoDecoder.get());
            is->videoSerial = entry.serial;
            BeginSerial(is, entry.serial);
        }
        // A packet the decoder refuses is skipped; the end marker (no packet) drains it.
        if (avcodec_send_packet(is->videoDecoder.get(), entry.packet.get()) < 0 && entry.packet)
            continue;
        if (!ReceivePictures(is, frame.get(), entry.serial))
            return;
    }
}

void show_seek_picture_while_paused(VideoState* is)
{
    {
        std::lock_guard<std::mutex> hold(is->pictLock);
        if (is->pictCount == 0)
            return;
    }
    const int slotSerial = is->slot.serial;
    {
        std::lock_guard<std::mutex> hold(is->clockLock);
        if (!is->paused || !is->pictureWhilePaused)
            return;   // running again: the picture comes the usual way
        if (slotSerial > is->seekRequestSerial && slotSerial == is->videoq.Serial()) {
            // Shown as if it had been shown when the pause began, so that resuming goes on
            // from it at the usual pace; the position stays the seek's target until then.
            const double pts = is->slot.pts;
            is->curPts = pts;
            is->lastPts = pts;
            is->curPtsSystemMicros = is->pausedAtMicros;
            is->frameTimer = static_cast<double>(is->pausedAtMicros) / 1e6 + is->lastDelay;
            is->lastShownEnd = pts + is->lastDelay;
            is->pausedClock = is->seekTargetSeconds;
            is->seekPending = false;
            is->pictureWhilePaused = false;
            ++is->stats.picturesShown;
            is->shownSerial = slotSerial;
        } else {
            // A picture of the place before the seek: never shown.
            FreeSlot(is);
            return;
        }
    }
    KeepShownPicture(is);
    video_display(is);
    FreeSlot(is);
}

int64_t video_refresh(VideoState* is)
{
    if (is->paused) {
        // The picture on show stays, and the clock with it, until the seek's picture comes.
        if (!is->pictureWhilePaused)
            return kPausedMicros;
        show_seek_picture_while_paused(is);
        return kPollMicros;
    }
    if (!is->hasVideo)
        return is->hasAudio ? kAudioOnlyMicros : kNothingMicros;
    {
        std::lock_guard<std::mutex> hold(is->pictLock);
        if (is->pictCount == 0)
            return kPollMicros;
    }
    if (is->slot.serial != is->videoq.Serial()) {
        FreeSlot(is);   // decoded before a seek: never shown
        return 0;
    }
    const bool fast = is->pacing == fw::PlayerPacing::AsFastAsPossible;
    const int64_t nowMicros = fw::NowMicros();
    const double now = static_cast<double>(nowMicros) / 1e6;
    int64_t next = 0;
    {
        std::lock_guard<std::mutex> hold(is->clockLock);
        const double pts = is->slot.pts;
        if (is->shownSerial == -1 && is->slot.serial == 0 && !fast) {
            // Pictures that start later than the file (its sound) wait for their time, the
            // clock running from the start meanwhile, so that sound and pictures begin together.
            const double wait = pts - is->startSeconds;
            const int64_t due = is->clockOriginMicros + static_cast<int64_t>(wait * 1e6);
            if (wait > 0.02 && wait < kLongestFirstWaitSeconds && nowMicros < due)
                return std::min<int64_t>(due - nowMicros, kPollMicros);
        }
        const bool first = is->slot.serial != is->shownSerial;
        if (first) {
            // The first picture after the start or a seek is due now.
            is->frameTimer = now;
            is->lastPts = pts;
        }
        double delay = pts - is->lastPts;
        if (delay <= 0 || delay >= 1.0)
            delay = is->lastDelay;
        is->lastDelay = delay;
        is->lastPts = pts;
        const double lateness = now - is->frameTimer;
        if (!first && !fast) {
            is->stats.worstLatenessSeconds = std::max(is->stats.worstLatenessSeconds, lateness);
            if (lateness > delay / 2)
                ++is->stats.latePictures;
        }
        is->frameTimer += delay;
        if (now - is->frameTimer > kResyncSeconds)
            is->frameTimer = now;
        is->curPts = pts;
        is->curPtsSystemMicros = nowMicros;
        is->lastShownEnd = pts + delay;
        ++is->stats.picturesShown;
        if (is->seekPending && is->slot.serial > is->seekRequestSerial)
            is->seekPending = false;
        if (is->slot.serial > is->seekRequestSerial)
            is->pictureWhilePaused = false;
        const double remaining = is->frameTimer - now;
        if (!fast)
            next = remaining < 0.010 ? kPollMicros : static_cast<int64_t>(remaining * 1000 + 0.5) * 1000;
    }
    is->shownSerial = is->slot.serial;
    KeepShownPicture(is);
    video_display(is);
    FreeSlot(is);
    return next;
}

int capture_a_picture(VideoState* is, const char* path)
{
    std::lock_guard<std::mutex> hold(is->snapshotLock);
    if (!is->currentValid)
        return 0;
    const AVFrame* picture = is->currentPicture.get();
    return write_bitmap_file(path, picture, is->currentAspect, picture->width, picture->height,
                             static_cast<AVPixelFormat>(picture->format), is->currentRotation);
}
