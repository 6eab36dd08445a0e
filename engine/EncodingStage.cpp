/*
 * Pops filtered frames one at a time and drains the encoder after each, so packets leave before
 * the next frame is taken. Encode serves both real frames and, given null, the final flush; it
 * also advances lane.position, the measure up to which the silent track is filled. A false result
 * ends the loop and skips the flush, but the step is still counted off. ExpectSteps must therefore
 * come before the first Run.
 */
#include "engine/EncodingStage.h"

#include "engine/FailureText.h"
#include "engine/MediaTime.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"
#include "engine/SilentTrack.h"
#include "engine/StreamLane.h"

#include <algorithm>
#include <optional>

namespace tezo {

EncodingStage::EncodingStage(ProgressReporter& reporter, const PipelineAbort& abort, FilteringStage& filtering,
    EncodedQueue& encoded)
    : m_reporter(reporter)
    , m_abort(abort)
    , m_filtering(filtering)
    , m_encoded(encoded)
{
}

bool EncodingStage::Run(StreamLane& lane, StreamLane* silent)
{
    // The silence lasts as long as the picture, which is encoded here.
    std::optional<SilentTrack> silence;
    if (silent)
        silence.emplace(*silent, lane, m_filtering, *this, m_reporter);
    bool ok = true;
    ffmpeg::FramePtr frame;
    while (ok && lane.filtered.Pop(frame)) {
        ok = Encode(lane, frame.get());
        frame.reset();
        if (ok && silence)
            ok = silence->FillUpTo(lane.position);
    }
    // The encoder's last packets; the filter's end may have come before the stream's.
    ok = ok && !m_abort.Aborted() && Encode(lane, nullptr);
    if (ok) {
        CollectStats(lane.encoder.get());
        if (silence)
            ok = silence->FillUpTo(lane.position) && silence->Finish();
    }
    // Reached after a failure too, so the queue still closes. With two steps expected, the first
    // leaves 1 and the second reaches 0 and closes it.
    if (--m_steps == 0)
        m_encoded.Close();
    return ok;
}

bool EncodingStage::Encode(StreamLane& lane, AVFrame* frame)
{
    AVCodecContext* encoder = lane.encoder.get();
    if (frame) {
        const AVRational filterBase = av_buffersink_get_time_base(lane.filter.Sink());
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(frame->pts, filterBase, encoder->time_base);
        // A type left over from decoding would force the encoder's choice; cleared, the encoder
        // decides for itself which pictures are key frames.
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        ++lane.framesEncoded;
        if (frame->pts != AV_NOPTS_VALUE && lane.firstTime < 0)
            lane.firstTime = SecondsOf(frame->pts, encoder->time_base);
        if (frame->pts != AV_NOPTS_VALUE) {
            // A picture lasts until the next one: the last picture's time ends the conversion.
            const double length = lane.kind == StreamKind::Video
                ? (encoder->framerate.num > 0 && encoder->framerate.den > 0 ? av_q2d(av_inv_q(encoder->framerate)) : 0.0)
                : frame->nb_samples / static_cast<double>(encoder->sample_rate);
            // At 25 frames per second a picture at 1.96 s moves the position to 2.00 s; 1024
            // samples at 48000 Hz add about 0.021 s. The maximum keeps an earlier timestamp from
            // moving it back.
            lane.position = std::max(lane.position, SecondsOf(frame->pts, encoder->time_base) + length);
        }
    }
    int result = avcodec_send_frame(encoder, frame);
    if (result < 0 && result != AVERROR_EOF)
        return Failed(lane, result);
    for (;;) {
        EncodedPacket encoded;
        encoded.packet = ffmpeg::MakePacket();
        if (!encoded.packet) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = avcodec_receive_packet(encoder, encoded.packet.get());
        // The encoder wants more input or is fully flushed; both are normal ends. Draining this
        // far leaves it ready to accept the next frame.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return Failed(lane, result);
        CollectStats(encoder);
        encoded.outputIndex = lane.outputIndex;
        encoded.timeBase = encoder->time_base;
        encoded.video = lane.kind == StreamKind::Video;
        encoded.position = lane.position;
        encoded.framesEncoded = lane.framesEncoded;
        if (!m_encoded.Push(std::move(encoded)))
            return false;
    }
}

void EncodingStage::CollectStats(const AVCodecContext* encoder)
{
    // Other encoders leave the shared string untouched.
    if (encoder->stats_out && (encoder->flags & AV_CODEC_FLAG_PASS1))
        m_statsOut += encoder->stats_out;
}

bool EncodingStage::Failed(const StreamLane& lane, int errorCode)
{
    m_reporter.Error(FailureText::Failed(
        std::string("encoding the ") + KindName(lane.kind) + " with " + lane.encoderCodec->name, errorCode));
    return false;
}

} // namespace tezo
