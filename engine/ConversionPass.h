#pragma once
// One pass of a conversion, step by step: open the source, choose the encoders, open the
// decoders and the target, build each stream's filters and encoder, then decode, filter and
// encode every frame, flush decoders, filters and encoders, and write the trailer. The target
// takes its name only when everything succeeded.
//
// Everything a pass uses lives in this object and goes with it: the source, the target, and one
// lane per converted stream. A lane owns its decoder, filters and encoder and names its streams by
// index, so nothing in it can outlive what it refers to.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/StopRequest.h"
#include "engine/FilterChain.h"
#include "engine/InputMedia.h"
#include "engine/OutputMedia.h"
#include "engine/PassRole.h"
#include "engine/StreamFilter.h"
#include "engine/PerKind.h"
#include "engine/StreamKind.h"

#include <optional>
#include <string>
#include <vector>

namespace tezo {

class ProgressReporter;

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
    // One stream from its decoder through its filters and encoder to the target.
    struct Lane {
        StreamKind kind = StreamKind::Video;
        int sourceIndex = -1;               // the source's stream
        AVRational sourceTimeBase { 0, 1 }; // of the source's stream
        bool alignToVideo = false;          // audio of a target that also has video
        const AVCodec* encoderCodec = nullptr; // the library's own description, never freed
        ffmpeg::CodecContextPtr decoder;
        StreamFilter filter;
        ffmpeg::CodecContextPtr encoder;
        int outputIndex = -1;               // the target's stream; -1 in a first pass, which writes nothing
        int64_t shift = 0;                  // subtracted from decoded timestamps, in sourceTimeBase
        bool done = false;                  // the filters ended (trim end, frame limit): ignore further input
        int64_t framesEncoded = 0;
        double position = 0.0;              // seconds of the target encoded so far
        double firstTime = -1.0;            // where the first encoded frame begins; -1 before one
        // A silent sound track made here for a target that needs sound the source lacks: no
        // source stream; `decoder` only describes the silence (it is never opened).
        bool silent = false;
        bool silenceStarted = false;
        int64_t silenceNext = 0;            // the next silent sample, in the silence's rate
    };

    // Where the pass's timestamps start and where its trim filters cut, in seconds.
    struct PassTiming {
        double sourceStart = 0.0;  // the source's first timestamp
        double shiftSeconds = 0.0; // subtracted from every decoded timestamp
        TrimRange trim;            // on shifted timestamps
    };

    bool Writes() const { return m_role != PassRole::First; }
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

    // Reads, decodes, filters and encodes until the source or every lane ends.
    bool ConvertPackets(double sourceStart);
    // Drains decoders, filters and encoders; false when that fails or nothing was encoded.
    bool FlushLanes();
    Lane* LaneFor(int sourceIndex);
    bool DecodePacket(Lane& lane, const AVPacket* packet);
    bool FilterFrame(Lane& lane, AVFrame* frame);
    bool EncodeFrame(Lane& lane, AVFrame* frame);
    bool Flush(Lane& lane);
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
    // m_stopped); an abandoned conversion reports it in an error line.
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
    std::vector<Lane> m_lanes;           // video first, then audio

    // Scratch space, reused for every packet and frame.
    ffmpeg::PacketPtr m_read;
    ffmpeg::FramePtr m_decoded;
    ffmpeg::FramePtr m_filtered;
    ffmpeg::PacketPtr m_encoded;
    ffmpeg::FramePtr m_silence;

    double m_expectedSeconds = 0.0;
    double m_startSeconds = 0.0; // where the pass starts in the source (the asked start, or earlier)
    bool m_decodeErrorReported = false;
    bool m_stopped = false;      // a request to stop ended reading early
    bool m_silentSound = false;  // the target gets a silent sound track
    int64_t m_realTimeStart = 0;
    double m_sourceReach = 0.0;  // seconds of the source read so far, from its first timestamp
};

} // namespace tezo
