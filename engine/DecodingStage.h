#pragma once
// The second step of a conversion, one per lane: decodes the lane's packets into frames for its
// filtering step, then the frames the decoder still holds. Timestamps start at the pass's start
// (the lane's shift taken off). Damaged data is skipped, as the ffmpeg tool skips it, with one
// warning per pass. Sound without a stamp is laid after the sound before it.

#include "ffmpeg/FFmpeg.h"

#include <atomic>

namespace tezo {

class PipelineAbort;
class ProgressReporter;
class StreamLane;

class DecodingStage {
public:
    DecodingStage(ProgressReporter& reporter, const PipelineAbort& abort);
    DecodingStage(const DecodingStage&) = delete;
    DecodingStage& operator=(const DecodingStage&) = delete;

    // Decodes `lane` until its packets end, then closes its queue of decoded frames; false when
    // it failed (after an error line) or found the pipeline aborted. Each lane on a thread of its own.
    bool Run(StreamLane& lane);

private:
    // `soundEnd`: where the lane's latest sound ends (shift taken off), for sound without a stamp.
    bool Decode(StreamLane& lane, const AVPacket* packet, int64_t& soundEnd);
    // Warns once per pass that the source has damaged data, which is skipped.
    void NoteDamagedData(int errorCode);

    ProgressReporter& m_reporter;
    const PipelineAbort& m_abort;
    std::atomic<bool> m_damageReported { false }; // shared by every lane's thread
};

} // namespace tezo
