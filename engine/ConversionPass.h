#pragma once
// One pass of a conversion: opens the source, chooses the encoders, opens the decoders and the
// target, sets up one lane per converted stream (decoder, filters, encoder), then runs the steps
// that convert, and writes the trailer. The target takes its name only when everything succeeded.
//
// The steps run as a pipeline, each on a thread of its own: reading, then per lane decoding,
// filtering and encoding, then writing (see ReadingStage, DecodingStage, FilteringStage,
// EncodingStage, WritingStage); a picture's scaling runs on several threads between decoding and
// filtering where the chain allows (see ScalingStage). Small queues between them hand on packets
// and frames (their ownership, never copies of pictures); the end of a stream travels through
// them as the queue's end, and any step that fails aborts every queue, so that all steps end at
// once. The pass itself only sets up and wires the steps, and meanwhile watches the stop flag.
//
// Everything a pass uses lives in this object and goes with it.

#include "ffmpeg/FFmpeg.h"
#include "engine/DecodingStage.h"
#include "engine/EncodingStage.h"
#include "engine/EngineOptions.h"
#include "engine/FilteringStage.h"
#include "engine/InputMedia.h"
#include "engine/OutputMedia.h"
#include "engine/PassRole.h"
#include "engine/PerKind.h"
#include "engine/PipelineAbort.h"
#include "engine/ReadingStage.h"
#include "engine/StopRequest.h"
#include "engine/StreamLane.h"
#include "engine/WritingStage.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace tezo {

class ProgressReporter;
class StageThreads;

class ConversionPass {
public:
    // `stopRequest` holds what signals asked for (see StopRequest). `statsIn`: in the second of
    // two passes, the first pass's video statistics. `statsFile`: in both passes, where a video
    // encoder that keeps its statistics in a file of its own keeps them (see PassStatsFile).
    ConversionPass(const EngineOptions& options, ProgressReporter& reporter, const StopFlag* stopRequest,
        PassRole role, std::string statsIn = std::string(), std::string statsFile = std::string());
    ConversionPass(const ConversionPass&) = delete;
    ConversionPass& operator=(const ConversionPass&) = delete;

    // Runs the pass, once; true when it did all it should (a writing pass: the target is
    // complete and in place). False after an error line. A request to finish the target ends
    // reading early: what was converted is then flushed and written as a complete target, and
    // the pass counts as done (see Stopped). A request to abandon fails the pass.
    bool Run();
    // Whether a request to stop ended reading before the end of the range.
    bool Stopped() const { return m_reading.Stopped(); }

    // Seconds of the source the pass converts; known once Run has opened the source.
    double ExpectedSeconds() const { return m_expectedSeconds; }
    // The video encoder's statistics gathered by a first pass, for the second.
    std::string TakeStats() { return m_encoding.TakeStats(); }

private:
    // Where the pass's timestamps start and where its trim filters cut, in seconds.
    struct PassTiming {
        double sourceStart = 0.0;  // the source's first timestamp
        double shiftSeconds = 0.0; // subtracted from every decoded timestamp
        TrimRange trim;            // on shifted timestamps
    };

    bool Writes() const { return m_role != PassRole::First; }
    // Read at the source's own pace, packets trickle in: each goes on at once, so that the
    // target and its time lines keep up with the reading.
    QueueWake Wake() const { return m_options.realTime ? QueueWake::AtOnce : QueueWake::InBunches; }
    double StartFor() const;
    PassTiming Timing() const;

    // The encoders for the target (null where it takes no such stream); false after an error line.
    bool ChooseEncoders(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs);
    // Checks that the target gets the streams its format needs: a PSP video without sound gets a
    // silent sound track (its audio encoder is added to `codecs`); false after an error line.
    bool ProvideStreamsTheFormatNeeds(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs);
    // Leaves unread what the target does not take, and makes a lane with an open decoder for the
    // rest (and one for the silent sound track).
    bool OpenDecoders(const PerKind<const AVCodec*>& codecs, const PassTiming& timing);
    bool OpenTarget(const AVOutputFormat* muxer);
    bool SetUpEncoding(const AVOutputFormat* muxer, TrimRange trim);

    // Runs the steps until the source or every lane ends, and they have drained decoders,
    // filters and encoders. False after an error line.
    bool ConvertPackets(double sourceStart);
    // Starts every step on a thread of its own (std::system_error when a thread cannot start).
    void StartSteps(StageThreads& steps, double sourceStart);
    // Starts a lane's scaling step: its dispatcher and its workers.
    void StartScaling(StageThreads& steps, StreamLane& lane);
    // Runs a step on its thread; a failed step aborts the pipeline.
    void RunStep(const std::function<bool()>& step);
    void AbortQueues();
    // After the steps: false, after an error line, when the conversion was abandoned or nothing
    // was encoded.
    bool CheckConverted();
    bool Abandoned();
    StreamLane* SilentLane();

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const StopFlag* const m_stopRequest;
    const PassRole m_role;
    // Read by the second pass's video encoder: declared before the lanes, so that it outlives them.
    const std::string m_statsIn;
    const std::string m_statsFile;

    // The lanes decode from the source and write into the target: declared after both, so that
    // they go first.
    InputMedia m_input;
    std::optional<OutputMedia> m_output; // only in a pass that writes
    std::deque<StreamLane> m_lanes;      // video first, then audio; never moves while the steps run
    EncodedQueue m_encoded;              // from the encoding steps to the writing step
    PipelineAbort m_abort;

    // The steps, each run on threads of their own by ConvertPackets.
    ReadingStage m_reading;
    DecodingStage m_decoding;
    FilteringStage m_filtering;
    EncodingStage m_encoding;
    WritingStage m_writing;

    double m_expectedSeconds = 0.0;
    double m_startSeconds = 0.0; // where the pass starts in the source (the asked start, or earlier)
    bool m_silentSound = false;  // the target gets a silent sound track
};

} // namespace tezo
