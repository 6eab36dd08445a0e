#pragma once
// The fourth step of a conversion, one per lane: encodes the lane's filtered frames and hands the
// packets to the writing step, then flushes the encoder. The picture's encoding step also makes
// the silent sound track, on the picture's measure, where the target gets one. The last encoding
// step to end closes the queue to the writing step.

#include "ffmpeg/FFmpeg.h"
#include "engine/BoundedQueue.h"

#include <atomic>
#include <string>

namespace tezo {

class FilteringStage;
class PipelineAbort;
class ProgressReporter;
class StreamLane;

// An encoded packet on its way to the writing step, with how far its lane had got.
struct EncodedPacket {
    ffmpeg::PacketPtr packet;
    int outputIndex = -1;
    AVRational timeBase { 0, 1 };       // of the packet's timestamps (its encoder's)
    bool video = false;
    double position = 0.0;              // the lane's position when the packet came out
    int64_t framesEncoded = 0;
};
using EncodedQueue = BoundedQueue<EncodedPacket>;

class EncodingStage {
public:
    // `filtering` filters the silent track's frames.
    EncodingStage(ProgressReporter& reporter, const PipelineAbort& abort, FilteringStage& filtering, EncodedQueue& encoded);
    EncodingStage(const EncodingStage&) = delete;
    EncodingStage& operator=(const EncodingStage&) = delete;

    // How many lanes' encoding steps will run (before any runs).
    void ExpectSteps(int steps) { m_steps = steps; }

    // Encodes `lane` until its filtered frames end, with the silent sound track `silent` (may be
    // null) for the picture's lane; false when it failed (after an error line) or found the
    // pipeline aborted.
    bool Run(StreamLane& lane, StreamLane* silent);

    // Encodes a frame of `lane` (null: the end; its timestamp in the filters' time base) and hands
    // on the packets; false when it failed (after an error line) or the pipeline was aborted.
    bool Encode(StreamLane& lane, AVFrame* frame);
    // Keeps what a first pass's encoder learnt (its statistics).
    void CollectStats(const AVCodecContext* encoder);

    // The video encoder's statistics gathered by a first pass. Once the steps have ended.
    std::string TakeStats() { return std::move(m_statsOut); }

private:
    bool Failed(const StreamLane& lane, int errorCode);

    ProgressReporter& m_reporter;
    const PipelineAbort& m_abort;
    FilteringStage& m_filtering;
    EncodedQueue& m_encoded;
    std::atomic<int> m_steps { 0 };
    std::string m_statsOut; // the picture's encoding step's own
};

} // namespace tezo
