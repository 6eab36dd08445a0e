/*
 * Pulls packets from the source one by one and passes them on to the queues of the lanes that take
 * their streams. Where the sound must follow the picture, packets first go through a
 * SoundPastPicture, which may keep some back; whatever it lets go collects in a local deque that
 * is emptied after each read. The stop flag and the lanes' done flags are looked at before each
 * read. At the end of the source, the sound still held is handed on first, and then the reach of
 * the packets is compared with the length the streams declare.
 */
#include "engine/ReadingStage.h"

#include "engine/FailureText.h"
#include "engine/FilterChain.h"
#include "engine/InputMedia.h"
#include "engine/MediaTime.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

#include <algorithm>

namespace tezo {

ReadingStage::ReadingStage(InputMedia& input, const EngineOptions& options, ProgressReporter& reporter,
    const StopFlag* stopRequest, std::deque<StreamLane>& lanes, PipelineAbort& abort, bool writes)
    : m_input(input)
    , m_options(options)
    , m_reporter(reporter)
    , m_stopRequest(stopRequest)
    , m_lanes(lanes)
    , m_abort(abort)
    , m_writes(writes)
{
}

bool ReadingStage::Run(double sourceStart, double startSeconds)
{
    // Set before anything else, since MakeSoundPastPicture and WaitForRealTime both count from it.
    m_startSeconds = startSeconds;
    m_realTimeStart = av_gettime_relative();
    std::optional<SoundPastPicture> soundPastPicture = MakeSoundPastPicture();
    std::deque<ffmpeg::PacketPtr> ready;
    // What was read goes on; at the end of reading, the sound held back too.
    const auto handOn = [&](bool ended) {
        if (ended && soundPastPicture)
            soundPastPicture->Finish(ready);
        for (; !ready.empty(); ready.pop_front())
            if (!HandOn(std::move(ready.front())))
                return false;
        return true;
    };
    for (;;) {
        // An abandoned conversion has already aborted the queues, so the held sound is dropped; a
        // request to finish the target still delivers it.
        if (StopRequested())
            return m_abort.Aborted() || handOn(true);
        const bool allDone =
            std::all_of(m_lanes.begin(), m_lanes.end(), [](const StreamLane& lane) { return lane.done.load(); });
        // No lane would accept the held sound any more, and reading stopped early by choice, so
        // neither the final hand-over nor the check for a source cut short applies.
        if (allDone)
            return true;
        ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
        if (!packet) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        const int result = m_input.ReadPacket(packet.get());
        if (result == AVERROR_EOF)
            return handOn(true) && SourceEndedWhole(sourceStart);
        if (result < 0) {
            m_reporter.Error(FailureText::Failed("reading the source", result));
            return false;
        }
        // Noted before the packet is moved away and before empty ones are skipped, so that the
        // time an empty packet carries still counts as reached.
        NoteSourceReach(packet.get(), sourceStart);
        // An empty packet (some muxers write them, to carry a time) gives a decoder nothing.
        if (packet->size == 0)
            continue;
        if (soundPastPicture)
            soundPastPicture->Take(std::move(packet), ready);
        else
            ready.push_back(std::move(packet));
        if (!handOn(false))
            return false;
    }
}

std::optional<SoundPastPicture> ReadingStage::MakeSoundPastPicture() const
{
    // The start is given on the source's own clock, as packet timestamps are: a source whose first
    // timestamp is 1.4 s, read from 10 s on, gives 11.4 s in microseconds.
    for (const StreamLane& lane : m_lanes)
        if (lane.kind == StreamKind::Audio && !lane.silent && FilterChain::SoundFollowsPicture(m_options, lane.alignToVideo))
            return SoundPastPicture(m_input.Stream(StreamKind::Video), m_input.Stream(StreamKind::Audio),
                m_input.StartTime() + MicrosecondsOf(m_startSeconds));
    return std::nullopt;
}

bool ReadingStage::HandOn(ffmpeg::PacketPtr packet)
{
    StreamLane* lane = LaneFor(packet->stream_index);
    // Dropping a packet is no failure: one lane may have all it wants while reading goes on for
    // another.
    if (!lane || lane->done)
        return true;
    if (m_options.realTime)
        WaitForRealTime(packet.get());
    return lane->packets.Push(std::move(packet));
}

StreamLane* ReadingStage::LaneFor(int sourceIndex)
{
    // A silent lane takes nothing from the source, so its index must not match a packet's stream.
    for (StreamLane& lane : m_lanes)
        if (!lane.silent && lane.sourceIndex == sourceIndex)
            return &lane;
    return nullptr;
}

void ReadingStage::NoteSourceReach(const AVPacket* packet, double sourceStart)
{
    const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (timestamp == AV_NOPTS_VALUE)
        return;
    const AVRational timeBase = m_input.TimeBaseOf(packet->stream_index);
    // The maximum is kept because packets come in decoding order and from several streams, so a
    // later packet may end earlier.
    m_sourceReach = std::max(m_sourceReach, SecondsOf(timestamp + packet->duration, timeBase) - sourceStart);
}

bool ReadingStage::SourceEndedWhole(double sourceStart)
{
    // A file cut short keeps its headers' length: it ends long before its streams say they do.
    // (Lengths merely guessed from the bit rate are no evidence.)
    if (m_input.DurationGuessed() || m_input.TimeJumped())
        return true;
    double declaredEnd = 0.0;
    for (const StreamLane& lane : m_lanes) {
        if (lane.silent)
            continue;
        const AVStream* stream = m_input.Stream(lane.kind);
        // A stream's duration counts from its own first timestamp, which is taken as 0 when
        // unknown.
        const int64_t first = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            declaredEnd = std::max(declaredEnd, SecondsOf(first + stream->duration, stream->time_base) - sourceStart);
        // Some demuxers measure what is there; the header's frame count still tells the length.
        const double rate = av_q2d(stream->avg_frame_rate);
        // For example, 3000 frames at 25 per second declare 120 s. An unknown rate of 0/0 becomes
        // NaN, which fails the comparison and leaves the count unused.
        if (lane.kind == StreamKind::Video && stream->nb_frames > 0 && rate > 0)
            declaredEnd = std::max(declaredEnd, stream->nb_frames / rate);
    }
    double wantedEnd = declaredEnd;
    if (m_options.durationSeconds > 0)
        wantedEnd = std::min(wantedEnd, m_startSeconds + m_options.durationSeconds);
    // The tolerance is a tenth of the wanted end, but at least a second: 120 s passes from 108 s
    // on, 5 s from 4 s on. Reading 10 s from second 30 wants 40 s and passes from 36 s on. Streams
    // that declare no length pass too.
    if (wantedEnd <= 0 || m_sourceReach >= wantedEnd - std::max(1.0, wantedEnd * 0.1))
        return true;
    m_reporter.Error(TextFormat::Printf("the source ends after %.1f of its %.1f seconds: the file seems cut short",
        m_sourceReach, declaredEnd));
    return false;
}

void ReadingStage::WaitForRealTime(const AVPacket* packet)
{
    if (packet->dts == AV_NOPTS_VALUE)
        return;
    // When the packet is due, counted from the start of reading: a dts of 12 s in a source that
    // starts at 2 s, read from 4 s on, is due after 6 s. Packets before the start come out
    // negative and do not wait.
    const int64_t due = av_rescale_q(packet->dts, m_input.TimeBaseOf(packet->stream_index), AV_TIME_BASE_Q) -
        m_input.StartTime() - MicrosecondsOf(m_startSeconds);
    const int64_t elapsed = av_gettime_relative() - m_realTimeStart;
    // At most a second at a time, so that a stop request is seen soon.
    if (due > elapsed)
        av_usleep(static_cast<unsigned>(std::min<int64_t>(due - elapsed, kMicrosecondsPerSecond)));
}

bool ReadingStage::StopRequested()
{
    switch (ReadStopRequest(m_stopRequest)) {
    case StopRequest::None:
        return false;
    case StopRequest::FinishTarget:
        // m_stopped is still unset at the first sight of the request, which keeps the warning from
        // being repeated.
        if (!m_stopped && m_writes)
            m_reporter.Warning("the conversion was asked to stop: what was converted so far is finished and kept");
        m_stopped = true;
        return true;
    case StopRequest::Abandon:
        // Not marked as a failure, and m_stopped stays as it was, since no target is being
        // finished.
        m_abort.Abort(false);
        break;
    }
    return true;
}

} // namespace tezo
