/*
 * Holds back sound that resumes after a gap at a time the picture has not reached, until it is
 * clear whether the picture gets there. If it does, the sound goes on with its own timestamps; if
 * the source ends first, Finish moves it earlier to close the gaps. Take compares sound packets
 * with m_soundEnd and m_pictureEnd, advances the latter with each timed picture packet, and lets
 * other streams pass. Packets leave through `ready`, with the sound in the order it was read.
 */
#include "engine/SoundPastPicture.h"

#include <algorithm>

namespace tezo {

namespace {

// Shorter steps in the sound's time are rounding (formats that stamp in milliseconds), not gaps.
constexpr AVRational kSmallestGap { 1, 100 };
// Compressed sound is small: this much is many minutes of it.
constexpr int64_t kMostHeldBytes = 32 * 1024 * 1024;

int64_t StartOf(const AVPacket* packet) { return packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts; }

} // namespace

// The picture's end is kept in microseconds, the sound's in its own time base. Both begin at the
// start of reading, so sound that sets in late counts as following a gap.
SoundPastPicture::SoundPastPicture(const AVStream* video, const AVStream* audio, int64_t startMicroseconds)
    : m_videoIndex(video->index)
    , m_audioIndex(audio->index)
    , m_videoTimeBase(video->time_base)
    , m_audioTimeBase(audio->time_base)
    , m_pictureEnd(startMicroseconds)
    , m_soundEnd(av_rescale_q(startMicroseconds, AV_TIME_BASE_Q, audio->time_base))
{
}

void SoundPastPicture::Take(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready)
{
    if (packet->stream_index == m_audioIndex) {
        TakeSound(std::move(packet), ready);
        return;
    }
    if (packet->stream_index == m_videoIndex)
        TakePicture(packet.get());
    ready.push_back(std::move(packet));
    ReleaseReached(ready);
}

void SoundPastPicture::TakePicture(const AVPacket* packet)
{
    const int64_t start = StartOf(packet);
    if (start == AV_NOPTS_VALUE)
        return;
    // Pictures come in decoding order: the latest shown may be any of those read.
    const int64_t end = start + std::max<int64_t>(packet->duration, 0);
    m_pictureEnd = std::max(m_pictureEnd, av_rescale_q(end, m_videoTimeBase, AV_TIME_BASE_Q));
}

void SoundPastPicture::TakeSound(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready)
{
    const int64_t start = StartOf(packet.get());
    int64_t gap = 0;
    // Only a step of more than 10 ms counts. At 48000 ticks a second with the sound's end at
    // 48000, a packet at 48480 is exactly 10 ms late and has no gap; one at 96000 has a gap of
    // 48000.
    if (start != AV_NOPTS_VALUE && m_soundEnd != AV_NOPTS_VALUE &&
        av_compare_ts(start - m_soundEnd, m_audioTimeBase, kSmallestGap.num, kSmallestGap) > 0)
        gap = start - m_soundEnd;
    if (start != AV_NOPTS_VALUE) {
        // Without a length, where the packet ends is unknown, and so is the next gap.
        const int64_t end = start + packet->duration;
        if (packet->duration <= 0)
            m_soundEnd = AV_NOPTS_VALUE;
        else
            m_soundEnd = m_soundEnd == AV_NOPTS_VALUE ? end : std::max(m_soundEnd, end);
    }
    const int64_t startMicroseconds = start == AV_NOPTS_VALUE ? 0 : av_rescale_q(start, m_audioTimeBase, AV_TIME_BASE_Q);
    const bool pastPicture = gap > 0 && startMicroseconds > m_pictureEnd;
    // Once anything is held, all later sound must queue behind it, with or without a gap, or it
    // would overtake.
    if (m_held.empty() && !pastPicture) {
        ready.push_back(std::move(packet));
        return;
    }
    // The size is counted before the packet is moved into the list.
    m_heldBytes += packet->size;
    m_held.push_back(HeldPacket { std::move(packet), pastPicture ? gap : 0, startMicroseconds });
    if (m_heldBytes > kMostHeldBytes)
        ReleaseAllAsStamped(ready);
}

void SoundPastPicture::ReleaseReached(std::deque<ffmpeg::PacketPtr>& ready)
{
    // The front of what is held always begins with a gap.
    while (!m_held.empty() && m_held.front().start <= m_pictureEnd) {
        // Releases one run: the packet after a gap and those that follow it without another. With
        // runs held from 20 s and 40 s, a picture reaching 25 s frees the first and leaves the
        // second.
        do {
            m_heldBytes -= m_held.front().packet->size;
            ready.push_back(std::move(m_held.front().packet));
            m_held.pop_front();
        } while (!m_held.empty() && m_held.front().gapBefore == 0);
    }
}

void SoundPastPicture::ReleaseAllAsStamped(std::deque<ffmpeg::PacketPtr>& ready)
{
    // Too much is held to wait longer, so the sound goes on with its gaps and timestamps
    // unchanged.
    for (HeldPacket& held : m_held)
        ready.push_back(std::move(held.packet));
    m_held.clear();
    m_heldBytes = 0;
}

void SoundPastPicture::Finish(std::deque<ffmpeg::PacketPtr>& ready)
{
    int64_t closed = 0;
    for (HeldPacket& held : m_held) {
        // Gaps add up: after gaps of 2 s and 3 s, the first run moves 2 s earlier and the second 5
        // s. Both timestamps of a packet move by the same amount, which keeps their distance.
        closed += held.gapBefore;
        AVPacket* packet = held.packet.get();
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= closed;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts -= closed;
        ready.push_back(std::move(held.packet));
    }
    m_held.clear();
    m_heldBytes = 0;
}

} // namespace tezo
