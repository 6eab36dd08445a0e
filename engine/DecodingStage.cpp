#include "engine/DecodingStage.h"

#include "engine/FailureText.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"
#include "engine/StreamLane.h"

namespace tezo {

DecodingStage::DecodingStage(ProgressReporter& reporter, const PipelineAbort& abort)
    : m_reporter(reporter)
    , m_abort(abort)
{
}

bool DecodingStage::Run(StreamLane& lane)
{
    ffmpeg::PacketPtr packet;
    int64_t soundEnd = AV_NOPTS_VALUE;
    while (lane.packets.Pop(packet)) {
        // Once the filters have ended, the rest is only taken off the queue.
        if (!lane.done && !Decode(lane, packet.get(), soundEnd))
            return false;
        packet.reset();
    }
    if (m_abort.Aborted())
        return false;
    // The frames the decoder still holds.
    const bool flushed = lane.done || Decode(lane, nullptr, soundEnd);
    lane.decoded.Close();
    return flushed;
}

bool DecodingStage::Decode(StreamLane& lane, const AVPacket* packet, int64_t& soundEnd)
{
    AVCodecContext* decoder = lane.decoder.get();
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF && result != AVERROR(EAGAIN)) {
        // A damaged packet: the ffmpeg tool goes on as well, and so do we.
        NoteDamagedData(result);
        return true;
    }
    for (;;) {
        ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
        if (!frame) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = avcodec_receive_frame(decoder, frame.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            NoteDamagedData(result);
            return true;
        }
        frame->pts = frame->best_effort_timestamp;
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts -= lane.shift;
        if (lane.kind == StreamKind::Audio) {
            // Sound without a stamp (laid by its samples, or never stamped) follows the sound before it.
            if (frame->pts == AV_NOPTS_VALUE)
                frame->pts = soundEnd;
            if (frame->pts != AV_NOPTS_VALUE && frame->sample_rate > 0)
                soundEnd = frame->pts +
                    av_rescale_q(frame->nb_samples, AVRational { 1, frame->sample_rate }, lane.sourceTimeBase);
        }
        if (!lane.done && !lane.decoded.Push(std::move(frame)))
            return false;
    }
}

void DecodingStage::NoteDamagedData(int errorCode)
{
    if (!m_damageReported.exchange(true))
        m_reporter.Warning("the source has damaged data (" + FailureText::Reason(errorCode) + "); it is skipped");
}

} // namespace tezo
