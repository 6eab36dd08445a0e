/*
 * Produces silent sound in step with the picture. Each call of FillUpTo continues from m_next, the
 * position in samples where the last one ended, and sends short frames through the lane's filters,
 * whose output m_toEncoder passes straight to the encoder. Finish comes once, after the last
 * FillUpTo, and drains the filters before the encoder.
 */
#include "engine/SilentTrack.h"

#include "engine/EncodingStage.h"
#include "engine/FailureText.h"
#include "engine/FilteringStage.h"
#include "engine/ProgressReporter.h"
#include "engine/StreamLane.h"

#include <algorithm>
#include <cmath>

namespace tezo {

SilentTrack::SilentTrack(StreamLane& silent, const StreamLane& picture, FilteringStage& filtering,
    EncodingStage& encoding, ProgressReporter& reporter)
    : m_lane(silent)
    , m_picture(picture)
    , m_filtering(filtering)
    , m_encoding(encoding)
    , m_reporter(reporter)
    , m_toEncoder([this](ffmpeg::FramePtr filtered) { return m_encoding.Encode(m_lane, filtered.get()); })
{
}

bool SilentTrack::FillUpTo(double seconds)
{
    const AVCodecContext* shape = m_lane.decoder.get();
    const int rate = shape->sample_rate;
    if (!m_started) {
        // The sound begins with the picture.
        if (m_picture.firstTime < 0)
            return true;
        m_next = std::llround(m_picture.firstTime * rate);
        m_started = true;
    }
    constexpr int64_t kSamplesPerFrame = 1024;
    // At 48000 Hz, filling from 0 to 0.05 s ends at sample 2400 and makes frames of 1024, 1024 and
    // 352 samples. A time already covered makes none.
    const int64_t end = std::llround(seconds * rate);
    if (!m_silence)
        m_silence = ffmpeg::MakeFrame();
    AVFrame* frame = m_silence.get();
    while (m_next < end && !m_lane.done) {
        int result = frame ? 0 : AVERROR(ENOMEM);
        if (result >= 0) {
            frame->nb_samples = static_cast<int>(std::min(kSamplesPerFrame, end - m_next));
            frame->format = shape->sample_fmt;
            frame->sample_rate = rate;
            result = av_channel_layout_copy(&frame->ch_layout, &shape->ch_layout);
        }
        if (result >= 0)
            result = av_frame_get_buffer(frame, 0);
        if (result < 0) {
            if (frame)
                av_frame_unref(frame);
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        // A new buffer's contents are undefined, and silence is not zero in every format: unsigned
        // 8-bit samples rest at 128.
        av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, shape->ch_layout.nb_channels,
            shape->sample_fmt);
        frame->pts = m_next;
        m_next += frame->nb_samples;
        const bool ok = m_filtering.Filter(m_lane, frame, m_toEncoder);
        // Clears the frame's fields along with its buffer, which is why the loop sets them anew
        // each time; it also happens when filtering failed.
        av_frame_unref(frame);
        if (!ok)
            return false;
    }
    return true;
}

bool SilentTrack::Finish()
{
    // A null frame marks the end. The filters come first because they may still release sound that
    // the encoder must get before its own end.
    if (!m_lane.done && !m_filtering.Filter(m_lane, nullptr, m_toEncoder))
        return false;
    if (!m_encoding.Encode(m_lane, nullptr))
        return false;
    m_encoding.CollectStats(m_lane.encoder.get());
    return true;
}

} // namespace tezo
