// Sound: SDL's audio thread pulls it through the callback, which decodes the next frame when the
// last one is used up, converts it into 16-bit samples of at most two channels, stretches or
// shortens it to follow the pictures, and keeps the sound clock.
#include "player/AudioDevice.h"
#include "player/PlayerFlags.h"
#include "player/VideoState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Differences this large are not corrected: the clocks have not met yet (a seek, a jump).
constexpr double kNoSyncSeconds = 10.0;
// Measurements taken before the first correction.
constexpr int kDiffMeasurements = 20;
// Silence handed out when no sound can be decoded (paused, nothing queued, the end).
constexpr unsigned int kSilenceBytes = 1024;
// Sound this far from its pictures waits for them (silence meanwhile) or is skipped, instead of
// being stretched by a tenth for seconds on end: streams that start at different times.
constexpr double kFarApartSeconds = 0.25;

// Makes the resampler fit `frame`'s sound; false when it cannot be made.
bool PrepareResampler(VideoState* is, const AVFrame* frame)
{
    AVChannelLayout input{};
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&input, std::max(1, frame->ch_layout.nb_channels));
    else if (av_channel_layout_copy(&input, &frame->ch_layout) < 0)
        return false;
    const bool same = is->resampler && is->resamplerFormat == frame->format && is->resamplerRate == frame->sample_rate
                      && av_channel_layout_compare(&input, &is->resamplerLayout) == 0;
    if (same) {
        av_channel_layout_uninit(&input);
        return true;
    }
    AVChannelLayout output{};
    av_channel_layout_default(&output, is->outChannels);
    SwrContext* resampler = nullptr;
    const bool made = swr_alloc_set_opts2(&resampler, &output, AV_SAMPLE_FMT_S16, is->outRate, &input,
                                          static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) >= 0
                      && swr_init(resampler) >= 0;
    is->resampler.reset(resampler);
    av_channel_layout_uninit(&output);
    av_channel_layout_uninit(&is->resamplerLayout);
    is->resamplerLayout = input;   // takes over what `input` holds
    is->resamplerFormat = frame->format;
    is->resamplerRate = frame->sample_rate;
    if (!made)
        is->resampler.reset();
    return made;
}

// Converts the decoded frame into the sound buffer; the number of bytes, or -1.
int ConvertFrame(VideoState* is, AVFrame* frame)
{
    if (!PrepareResampler(is, frame))
        return -1;
    const int bytesPerSampleFrame = is->outChannels * 2;
    const int samples = swr_get_out_samples(is->resampler.get(), frame->nb_samples);
    if (samples <= 0)
        return -1;
    // Room for the frame and for stretching it by a tenth.
    const size_t room = static_cast<size_t>(samples) * bytesPerSampleFrame * 11 / 10 + bytesPerSampleFrame;
    if (is->audioBuf.size() < room)
        is->audioBuf.resize(room);
    uint8_t* output[1] = {is->audioBuf.data()};
    const int converted = swr_convert(is->resampler.get(), output, samples,
                                      const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted <= 0)
        return -1;
    const double seconds = static_cast<double>(converted) / is->outRate;
    const int64_t stamp = frame->best_effort_timestamp;
    if (stamp != AV_NOPTS_VALUE) {
        is->audioClock = static_cast<double>(stamp) * av_q2d(is->audioTimeBase) + seconds;
        is->audioClockKnown = true;
    } else {
        is->audioClock += seconds;
    }
    return converted * bytesPerSampleFrame;
}

// Decodes the next frame into the sound buffer: its size in bytes, or -1 when nothing can be
// had now (nothing queued, the end of the input, an aborted queue).
int audio_decode_frame(VideoState* is)
{
    AVCodecContext* decoder = is->audioDecoder.get();
    AVFrame* frame = is->audioFrame.get();
    for (;;) {
        const int received = avcodec_receive_frame(decoder, frame);
        if (received >= 0) {
            const int size = ConvertFrame(is, frame);
            av_frame_unref(frame);
            // Sound that ends before the picture a seek landed on is not heard.
            const bool passedOver = is->audioSkipping && is->audioClockKnown && is->audioClock <= is->audioSkipUntil;
            if (size > 0 && !passedOver)
                return size;
            continue;
        }
        if (received == AVERROR_EOF)
            is->audioEndSerial = is->audioSerial;
        PacketQueue::Entry entry;
        if (is->audioq.packet_queue_get(entry, false) <= 0)
            return -1;
        if (entry.serial != is->audioSerial) {
            // A seek: the sound the decoder and the resampler hold belongs to the old place.
            if (is->audioSerial != -1) {
                avcodec_flush_buffers(decoder);
                is->resampler.reset();
            }
            is->audioSerial = entry.serial;
            is->audioClockKnown = false;
            std::lock_guard<std::mutex> hold(is->seekLock);
            is->audioSkipping = is->exactSerial == entry.serial;
            is->audioSkipUntil = is->exactTargetSeconds;
        }
        // A packet the decoder refuses is dropped; the end marker (no packet) drains it.
        avcodec_send_packet(decoder, entry.packet.get());
    }
}

// Shortens or lengthens the frame in the buffer (`size` bytes) so that the sound follows the
// pictures; returns the new size.
int synchronize_audio(VideoState* is, int size)
{
    if (!is->hasVideo || is->pacing == fw::PlayerPacing::AsFastAsPossible)
        return size;
    double diff = 0;
    {
        const int64_t now = fw::NowMicros();
        std::lock_guard<std::mutex> hold(is->clockLock);
        if (!is->soundClockKnown || is->curPtsSystemMicros == 0 || is->pausedClockValid || is->seekPending)
            return size;
        diff = sound_clock_locked(*is, now) - master_clock_locked(*is, now);
    }
    if (std::fabs(diff) >= kNoSyncSeconds) {
        is->audioDiffCum = 0;
        is->audioDiffAvgCount = 0;
        return size;
    }
    is->audioDiffCum = diff + is->audioDiffAvgCoef * is->audioDiffCum;
    if (is->audioDiffAvgCount < kDiffMeasurements) {
        ++is->audioDiffAvgCount;
        return size;
    }
    const double average = is->audioDiffCum * (1.0 - is->audioDiffAvgCoef);
    if (std::fabs(average) < is->audioDiffThreshold)
        return size;
    const int n = 2 * is->outChannels;
    int wanted = size + static_cast<int>(diff * is->outRate) * n;
    const int least = ((size / n) * 90 / 100) * n;
    const int most = ((size / n) * 110 / 100) * n;
    wanted = std::clamp(wanted, least, most);
    if (wanted > size && size >= n) {
        // Longer: the last sample frame repeated.
        if (is->audioBuf.size() < static_cast<size_t>(wanted))
            is->audioBuf.resize(static_cast<size_t>(wanted));
        const uint8_t* last = is->audioBuf.data() + size - n;
        for (int at = size; at + n <= wanted; at += n)
            std::memcpy(is->audioBuf.data() + at, last, static_cast<size_t>(n));
        return wanted;
    }
    return std::min(wanted, size);
}

// What to do with a freshly decoded frame so that it is heard with its pictures.
enum class Timing { Play, Hold, Drop };

// `alreadyBytes`: what this callback has handed out before the frame; `inFront`: bytes still in
// the device before anything handed out now.
Timing FrameTiming(VideoState* is, int64_t now, int alreadyBytes, int inFront)
{
    if (!is->hasVideo || is->pacing == fw::PlayerPacing::AsFastAsPossible)
        return Timing::Play;
    const double frameStart = is->audioClock - static_cast<double>(is->audioBufSize) / is->bytesPerSecond;
    const double heardIn = static_cast<double>(inFront + alreadyBytes) / is->bytesPerSecond;
    double offset = 0;
    {
        std::lock_guard<std::mutex> hold(is->clockLock);
        if (!is->audioClockKnown || is->curPtsSystemMicros == 0 || is->pausedClockValid || is->seekPending)
            return Timing::Play;
        offset = frameStart - (master_clock_locked(*is, now) + heardIn);
    }
    // Once sound and pictures are far apart, the sound waits or skips until they meet again.
    const double apart = is->audioCatchingUp ? is->audioDiffThreshold : kFarApartSeconds;
    is->audioCatchingUp = std::fabs(offset) < kNoSyncSeconds && std::fabs(offset) >= apart;
    if (!is->audioCatchingUp)
        return Timing::Play;
    return offset > 0 ? Timing::Hold : Timing::Drop;
}

// Refills the sound buffer: a decoded frame, or a short stretch of silence.
void RefillBuffer(VideoState* is)
{
    const int size = audio_decode_frame(is);
    if (size < 0) {
        if (is->audioBuf.size() < kSilenceBytes)
            is->audioBuf.resize(kSilenceBytes);
        std::memset(is->audioBuf.data(), 0, kSilenceBytes);
        is->audioBufSize = kSilenceBytes;
        is->audioBufSilent = true;
    } else {
        is->audioBufSize = static_cast<unsigned int>(synchronize_audio(is, size));
        is->audioBufSilent = false;
    }
    is->audioBufIndex = 0;
}

} // namespace

void sdl_audio_callback(void* opaque, Uint8* stream, int length)
{
    VideoState* is = static_cast<VideoState*>(opaque);
    const int64_t now = fw::NowMicros();
    const int total = length;
    // Outputs that play through a device buffer still hold about one buffer in front of this one.
    const int inFront = fw::AudioDevice::DriverHasNoDeviceBuffer() ? 0 : total;
    int soundBytes = 0;
    int silenceAfterSound = 0;
    while (length > 0) {
        if (is->paused) {
            std::memset(stream, 0, static_cast<size_t>(length));
            silenceAfterSound += soundBytes > 0 ? length : 0;
            break;
        }
        if (is->audioBufIndex >= is->audioBufSize) {
            RefillBuffer(is);
            is->audioBufFresh = !is->audioBufSilent;
        }
        if (is->audioBufFresh) {
            const Timing timing = FrameTiming(is, now, total - length, inFront);
            if (timing == Timing::Hold) {
                // The frame waits for a later call; silence until its pictures come.
                std::memset(stream, 0, static_cast<size_t>(length));
                silenceAfterSound += soundBytes > 0 ? length : 0;
                break;
            }
            is->audioBufFresh = false;
            if (timing == Timing::Drop) {
                is->audioBufIndex = is->audioBufSize;
                continue;
            }
        }
        const int chunk = std::min(length, static_cast<int>(is->audioBufSize - is->audioBufIndex));
        if (bVolume && !is->audioBufSilent)
            std::memcpy(stream, is->audioBuf.data() + is->audioBufIndex, static_cast<size_t>(chunk));
        else
            std::memset(stream, 0, static_cast<size_t>(chunk));
        if (!is->audioBufSilent) {
            soundBytes += chunk;
            silenceAfterSound = 0;
        } else if (soundBytes > 0) {
            silenceAfterSound += chunk;
        }
        length -= chunk;
        stream += chunk;
        is->audioBufIndex += static_cast<unsigned int>(chunk);
    }
    if (soundBytes == 0 || !is->audioClockKnown)
        return;

    // The clock of the sound just handed over, and when it will be heard.
    const double bytesPerSecond = is->bytesPerSecond;
    const double writtenEnd = is->audioBufSilent
        ? is->audioClock
        : is->audioClock - static_cast<double>(is->audioBufSize - is->audioBufIndex) / bytesPerSecond;
    std::lock_guard<std::mutex> hold(is->clockLock);
    is->soundWrittenEnd = writtenEnd;
    is->soundCallbackMicros = now;
    is->soundLatency = static_cast<double>(inFront + total - silenceAfterSound) / bytesPerSecond;
    is->soundClockKnown = true;
    is->stats.soundSecondsPlayed += static_cast<double>(soundBytes) / bytesPerSecond;
    if (is->seekPending && !is->hasVideo && is->audioSerial > is->seekRequestSerial)
        is->seekPending = false;
}
