#pragma once
// One pass of a conversion, step by step: open the source, choose the encoders, open the
// decoders and the target, build each stream's filters and encoder, then decode, filter and
// encode every frame, flush decoders, filters and encoders, and write the trailer. The target
// takes its name only when everything succeeded.
//
// Everything a pass uses lives in this object and goes with it: the source, the target, and one
// lane per converted stream. A lane owns its decoder, filters and encoder and names its streams by
// index, so nothing in it can outlive what it refers to.
//
// The conversion itself runs as a pipeline, each step on a thread of its own: reading, then per
// lane decoding, filtering and encoding, then writing. Small queues between the steps hand on
// packets and frames (their ownership, never copies of pictures); the end of a stream travels
// through them as the queue's end, and any step that fails aborts every queue, so that all steps
// end at once. The pass's own thread meanwhile watches the stop flag.

#include "ffmpeg/FFmpeg.h"
#include "engine/BoundedQueue.h"
#include "engine/EngineOptions.h"
#include "engine/StopRequest.h"
#include "engine/FilterChain.h"
#include "engine/InputMedia.h"
#include "engine/OutputMedia.h"
#include "engine/PassRole.h"
#include "engine/StreamFilter.h"
#include "engine/PerKind.h"
#include "engine/StreamKind.h"

#include <atomic>
#include <deque>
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
    bool Stopped() const { return m_stopped; }

    // Seconds of the source the pass converts; known once Run has opened the source.
    double ExpectedSeconds() const { return m_expectedSeconds; }
    // The video encoder's statistics gathered by a first pass, for the second.
    std::string TakeStats() { return std::move(m_statsOut); }

private:
    using PacketQueue = BoundedQueue<ffmpeg::PacketPtr>;
    using FrameQueue = BoundedQueue<ffmpeg::FramePtr>;
    // Compressed packets are small: a second or two of the source lets reading run ahead of a
    // stream whose packets come in bunches. Decoded pictures are large: a few keep every step
    // busy. Decoded sound is small, and comes in many short frames.
    static constexpr size_t kPacketQueueLength = 64;
    static constexpr size_t kPictureQueueLength = 6;
    static constexpr size_t kSoundQueueLength = 32;

    // One stream from its decoder through its filters and encoder to the target.
    struct Lane {
        Lane(StreamKind laneKind, QueueWake wake)
            : kind(laneKind)
            , packets(kPacketQueueLength, wake)
            , decoded(FrameQueueLength(laneKind), wake)
            , filtered(FrameQueueLength(laneKind), wake)
        {
        }
        static size_t FrameQueueLength(StreamKind kind)
        {
            return kind == StreamKind::Video ? kPictureQueueLength : kSoundQueueLength;
        }

        const StreamKind kind;
        int sourceIndex = -1;               // the source's stream
        AVRational sourceTimeBase { 0, 1 }; // of the source's stream
        bool alignToVideo = false;          // audio of a target that also has video
        const AVCodec* encoderCodec = nullptr; // the library's own description, never freed
        ffmpeg::CodecContextPtr decoder;
        StreamFilter filter;
        ffmpeg::CodecContextPtr encoder;
        int outputIndex = -1;               // the target's stream; -1 in a first pass, which writes nothing
        int64_t shift = 0;                  // subtracted from decoded timestamps, in sourceTimeBase
        // The filters ended (trim end, frame limit): further input is ignored. Set by the
        // filtering step, read by every step before it.
        std::atomic<bool> done { false };
        int64_t framesFiltered = 0;         // the filtering step's own
        // The encoding step's own (and the pass's, once the steps have ended).
        int64_t framesEncoded = 0;
        double position = 0.0;              // seconds of the target encoded so far
        double firstTime = -1.0;            // where the first encoded frame begins; -1 before one
        // From reading to decoding, decoding to filtering, filtering to encoding.
        PacketQueue packets;
        FrameQueue decoded;
        FrameQueue filtered;
        // A silent sound track made here for a target that needs sound the source lacks: no
        // source stream; `decoder` only describes the silence (it is never opened). The video
        // lane's encoding step makes, filters and encodes it, on the picture's measure.
        bool silent = false;
        bool silenceStarted = false;
        int64_t silenceNext = 0;            // the next silent sample, in the silence's rate
    };

    // An encoded packet on its way to the writing step, with how far its lane had got.
    struct EncodedPacket {
        ffmpeg::PacketPtr packet;
        int outputIndex = -1;
        AVRational timeBase { 0, 1 };       // of the packet's timestamps (its encoder's)
        bool video = false;
        double position = 0.0;              // the lane's position when the packet came out
        int64_t framesEncoded = 0;
    };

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
    bool AddSilentLane(const AVCodec* encoder);
    // Feeds the silent lane silence up to `seconds` of the target, from where the picture begins.
    bool FillSilence(Lane& lane, double seconds);
    Lane* SilentLane();
    const Lane* VideoLane() const;
    bool OpenTarget(const AVOutputFormat* muxer);
    bool SetUpLane(Lane& lane, const AVOutputFormat* muxer, TrimRange trim);

    // Reads, decodes, filters, encodes and writes until the source or every lane ends, then
    // drains decoders, filters and encoders; every step on a thread of its own. False after an
    // error line.
    bool ConvertPackets(double sourceStart);
    // After the steps: false, after an error line, when the conversion was abandoned or nothing
    // was encoded.
    bool CheckConverted();

    // The steps. Each returns false when it failed (after an error line) or found the pipeline
    // aborted.
    bool ReadPackets(double sourceStart);
    bool DecodeLane(Lane& lane);
    bool FilterLane(Lane& lane);
    bool EncodeLane(Lane& lane);
    bool WritePackets();
    // Starts every step on a thread of its own (std::system_error when a thread cannot start).
    void StartSteps(StageThreads& steps, double sourceStart);
    // Runs a step; a failed step aborts the pipeline.
    void RunStep(bool (ConversionPass::*step)(Lane&), Lane& lane);
    // Ends every step at once: `failed` after a step's error line, else for a request to abandon.
    void AbortPipeline(bool failed);

    Lane* LaneFor(int sourceIndex);
    bool DecodePacket(Lane& lane, const AVPacket* packet);
    // Filters a frame (null: the end) and hands on what comes out: to the encoding step, or
    // for the silent lane straight to its encoder.
    bool FilterFrame(Lane& lane, AVFrame* frame);
    bool EncodeFrame(Lane& lane, AVFrame* frame);
    // The silent lane's end: the rest of its filters and its encoder.
    bool FlushSilence(Lane& lane);
    void CollectStats(const AVCodecContext* encoder);

    // Warns once per pass that the source has damaged data, which is skipped.
    void NoteDamagedData(int errorCode);
    // The error line of a lane's filters or encoder; always false.
    bool FilteringFailed(const Lane& lane, int errorCode);
    bool EncodingFailed(const Lane& lane, int errorCode);

    // Notes how far into the source reading got, and at its end checks that it was not cut
    // short (false after an error line).
    void NoteSourceReach(const AVPacket* packet, double sourceStart);
    bool SourceEndedWhole(double sourceStart);
    void WaitForRealTime(const AVPacket* packet);
    // Reads the stop flag: true when reading should end (a request to finish the target sets
    // m_stopped; one to abandon aborts the pipeline); an abandoned conversion reports it in an
    // error line.
    bool StopRequested();
    bool Abandoned();
    void ReportProgress(bool force);

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const StopFlag* const m_stopRequest;
    const PassRole m_role;
    // Read by the second pass's video encoder: declared before the lanes, so that it outlives them.
    const std::string m_statsIn;
    const std::string m_statsFile;
    std::string m_statsOut;

    // The lanes decode from the source and write into the target: declared after both, so that
    // they go first.
    InputMedia m_input;
    std::optional<OutputMedia> m_output; // only in a pass that writes
    std::deque<Lane> m_lanes;            // video first, then audio; never moves while the steps run

    // From the encoding steps to the writing step; the last encoding step to end closes it.
    BoundedQueue<EncodedPacket> m_encoded;
    std::atomic<int> m_encodingSteps { 0 };
    std::atomic<bool> m_aborted { false };
    std::atomic<bool> m_failed { false };  // a step failed, after its error line
    std::atomic<bool> m_decodeErrorReported { false };

    ffmpeg::FramePtr m_silence;  // the video lane's encoding step's own

    double m_expectedSeconds = 0.0;
    double m_startSeconds = 0.0; // where the pass starts in the source (the asked start, or earlier)
    bool m_silentSound = false;  // the target gets a silent sound track
    // The reading step's own (and the pass's, once the steps have ended).
    bool m_stopped = false;      // a request to stop ended reading early
    int64_t m_realTimeStart = 0;
    double m_sourceReach = 0.0;  // seconds of the source read so far, from its first timestamp
    // The writing step's own (and the pass's before and after the steps): what the time lines say.
    double m_writtenPosition = 0.0;
    int64_t m_writtenFrames = 0;
};

} // namespace tezo
