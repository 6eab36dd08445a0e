#include "engine/SourceClock.h"

#include "engine/MediaTime.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tezo {

namespace {

// Jumps ahead beyond ten seconds count, as the ffmpeg tool counts them; a clock never goes back,
// so any step back beyond a tenth of a second counts.
constexpr int64_t kLargestStep = 10 * kMicrosecondsPerSecond;
constexpr int64_t kLargestStepBack = kMicrosecondsPerSecond / 10;
// Streams are interleaved far closer than this: a stream whose partner does not come within it,
// by the jumping stream's own clock, has ended or stopped. (Memory stays bounded as well.)
constexpr int64_t kLongestWait = 5 * kMicrosecondsPerSecond;
constexpr int64_t kMostHeldBytes = 32 * 1024 * 1024;

constexpr StreamKind OtherKind(StreamKind kind)
{
    return kind == StreamKind::Video ? StreamKind::Audio : StreamKind::Video;
}

} // namespace

SourceClock::SourceClock(const AVStream* video, const AVStream* audio)
{
    for (const auto& [kind, stream] : { std::pair(StreamKind::Video, video), std::pair(StreamKind::Audio, audio) }) {
        if (!stream)
            continue;
        m_streams[kind].index = stream->index;
        m_streams[kind].timeBase = stream->time_base;
    }
}

StreamKind SourceClock::KindOf(const AVPacket* packet) const
{
    return packet->stream_index == m_streams[StreamKind::Video].index ? StreamKind::Video : StreamKind::Audio;
}

int64_t SourceClock::StepOf(StreamKind kind, const AVPacket* packet) const
{
    const Stream& stream = m_streams[kind];
    if (packet->dts == AV_NOPTS_VALUE || stream.nextDts == AV_NOPTS_VALUE)
        return 0;
    return av_rescale_q(packet->dts, stream.timeBase, AV_TIME_BASE_Q) - stream.nextDts;
}

bool SourceClock::IsJump(int64_t step)
{
    return step > kLargestStep || step < -kLargestStepBack;
}

void SourceClock::Shift(StreamKind kind, AVPacket* packet, int64_t microseconds) const
{
    const int64_t by = av_rescale_q(microseconds, AV_TIME_BASE_Q, m_streams[kind].timeBase);
    if (packet->dts != AV_NOPTS_VALUE)
        packet->dts += by;
    if (packet->pts != AV_NOPTS_VALUE)
        packet->pts += by;
}

void SourceClock::Take(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready)
{
    const StreamKind kind = KindOf(packet.get());
    if (kind == StreamKind::Audio && m_soundBySamples) {
        LayBySamples(packet.get());
        ready.push_back(std::move(packet));
        return;
    }
    Shift(kind, packet.get(), m_timeOffset);
    if (m_jump && kind == m_jump->kind) {
        m_jump->heldBytes += packet->size;
        const int64_t due = packet->dts != AV_NOPTS_VALUE
            ? av_rescale_q(packet->dts, m_streams[kind].timeBase, AV_TIME_BASE_Q)
            : m_jump->firstDue;
        m_jump->held.push_back(std::move(packet));
        if (m_jump->heldBytes > kMostHeldBytes || std::abs(due - m_jump->firstDue) > kLongestWait)
            Settle(kind == StreamKind::Video, ready);
        return;
    }
    if (m_jump) {
        // The other stream: whether its clock jumps as well tells what the jump was.
        if (packet->dts == AV_NOPTS_VALUE || m_streams[kind].nextDts == AV_NOPTS_VALUE) {
            PassOn(kind, std::move(packet), ready);
            return;
        }
        const int64_t step = StepOf(kind, packet.get());
        const bool restart = IsJump(step) && (step < 0) == (m_jump->size < 0);
        const int64_t offsetBefore = m_timeOffset;
        Settle(restart, ready);
        Shift(kind, packet.get(), m_timeOffset - offsetBefore);
    }
    Judge(kind, std::move(packet), ready);
}

void SourceClock::Finish(std::deque<ffmpeg::PacketPtr>& ready)
{
    // The other stream never came again: the jumping one is judged alone.
    if (m_jump)
        Settle(m_jump->kind == StreamKind::Video, ready);
}

void SourceClock::Judge(StreamKind kind, ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready)
{
    const int64_t step = StepOf(kind, packet.get());
    if (!IsJump(step)) {
        PassOn(kind, std::move(packet), ready);
        return;
    }
    const int64_t due = av_rescale_q(packet->dts, m_streams[kind].timeBase, AV_TIME_BASE_Q);
    m_jump.emplace(Jump { kind, step, due, packet->size, {} });
    m_jump->held.push_back(std::move(packet));
    const StreamKind other = OtherKind(kind);
    const bool otherHasClock =
        m_streams[other].index >= 0 && !(other == StreamKind::Audio && m_soundBySamples);
    if (!otherHasClock)
        Settle(kind == StreamKind::Video, ready);
}

void SourceClock::Settle(bool restart, std::deque<ffmpeg::PacketPtr>& ready)
{
    Jump jump = std::move(*m_jump);
    m_jump.reset();
    if (restart)
        m_timeOffset -= jump.size;
    else if (jump.kind == StreamKind::Audio)
        m_soundBySamples = true;
    for (ffmpeg::PacketPtr& packet : jump.held) {
        if (m_soundBySamples && jump.kind == StreamKind::Audio) {
            LayBySamples(packet.get());
            ready.push_back(std::move(packet));
            continue;
        }
        if (restart)
            Shift(jump.kind, packet.get(), -jump.size);
        PassOn(jump.kind, std::move(packet), ready);
    }
}

void SourceClock::LayBySamples(AVPacket* packet)
{
    // The first sound that reaches a decoder goes on where the sound before it ended; decoding
    // lays the rest by the samples of each frame.
    const Stream& sound = m_streams[StreamKind::Audio];
    if (!m_soundStartGiven && packet->size > 0 && sound.nextDts != AV_NOPTS_VALUE) {
        packet->dts = packet->pts = av_rescale_q(sound.nextDts, AV_TIME_BASE_Q, sound.timeBase);
        m_soundStartGiven = true;
        return;
    }
    packet->dts = packet->pts = AV_NOPTS_VALUE;
}

void SourceClock::PassOn(StreamKind kind, ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready)
{
    Stream& stream = m_streams[kind];
    if (packet->dts != AV_NOPTS_VALUE) {
        // A picture shown that long after it is decoded belongs to the clock after a jump that its
        // decoding time has not made yet: its time is left to the decoder's reckoning.
        if (packet->pts != AV_NOPTS_VALUE &&
            std::abs(av_rescale_q(packet->pts - packet->dts, stream.timeBase, AV_TIME_BASE_Q)) > kLargestStep)
            packet->pts = AV_NOPTS_VALUE;
        stream.nextDts =
            av_rescale_q(packet->dts + std::max<int64_t>(packet->duration, 0), stream.timeBase, AV_TIME_BASE_Q);
    }
    ready.push_back(std::move(packet));
}

} // namespace tezo
