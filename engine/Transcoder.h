#pragma once
// One conversion, step by step: open the source, open the target, build the filters, then
// decode, filter and encode every frame, flush decoders, filters and encoders, and write the
// trailer. The target takes its name only when everything succeeded.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/StreamFilter.h"

#include <csignal>
#include <string>

namespace tezo {

class InputMedia;
class OutputMedia;
class ProgressReporter;
class TargetFile;
struct InputStream;

class Transcoder {
public:
    // `stopRequest` becomes non-zero when the process is asked to end (SIGTERM and the like).
    Transcoder(const EngineOptions& options, ProgressReporter& reporter, const volatile std::sig_atomic_t* stopRequest);

    // Converts; true only when the target is complete and in place.
    bool Run();

private:
    // One stream from its decoder through its filters and encoder to the target.
    struct Lane {
        bool video = false;
        bool alignToVideo = false;   // audio of a target that also has video
        InputStream* input = nullptr;
        const AVCodec* encoderCodec = nullptr;
        StreamFilter filter;
        ffmpeg::CodecContextPtr encoder;
        AVStream* output = nullptr;  // null in a first pass, which writes nothing
        int64_t shift = 0;           // subtracted from decoded timestamps, in the input stream's time base
        bool done = false;           // the filters ended (trim end, frame limit): ignore further input
        int64_t framesEncoded = 0;
        double position = 0.0;       // seconds of the target encoded so far
    };

    // Where the pass's timestamps start and where its trim filters cut, in seconds.
    struct PassTiming {
        double sourceStart = 0.0;  // the source's first timestamp
        double shiftSeconds = 0.0; // subtracted from every decoded timestamp
        double trimStart = -1.0;   // on shifted timestamps; negative: nothing cut at the start
        double trimEnd = 0.0;      // 0: no end
    };

    bool RunPass(int pass);
    double StartFor(InputMedia& input);
    PassTiming TimingOf(const InputMedia& input) const;
    // The video and audio encoders (null where the target takes no such stream); false after
    // an error line.
    bool HasStreamsTheFormatNeeds(const AVOutputFormat* muxer, const AVCodec* const codecs[2]);
    bool ChooseEncoders(InputMedia& input, const AVOutputFormat* muxer, bool writes, const AVCodec* codecs[2]);
    // Reads, decodes, filters and encodes until the source or every lane ends.
    bool ConvertPackets(InputMedia& input, double sourceStart);
    // Drains decoders, filters and encoders; false when that fails or nothing was encoded.
    bool FlushLanes();
    bool SetUpLane(Lane& lane, InputStream& input, bool video, const AVOutputFormat* muxer, int pass, double trimStart,
        double trimEnd);
    bool DecodePacket(Lane& lane, const AVPacket* packet);
    bool FilterFrame(Lane& lane, AVFrame* frame);
    bool EncodeFrame(Lane& lane, AVFrame* frame);
    bool Flush(Lane& lane);
    // Notes how far into the source reading got, and at its end checks that it was not cut
    // short (false after an error line).
    void NoteSourceReach(const AVPacket* packet, const InputMedia& input, double sourceStart);
    bool SourceEndedWhole(const InputMedia& input, double sourceStart);
    void WaitForRealTime(const AVPacket* packet, const InputMedia& input);
    bool StopRequested();
    void ReportProgress(bool force);

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const volatile std::sig_atomic_t* m_stopRequest;

    // Valid during a pass.
    Lane m_lanes[2];
    int m_laneCount = 0;
    OutputMedia* m_output = nullptr;
    TargetFile* m_target = nullptr;
    ffmpeg::FramePtr m_decoded;
    ffmpeg::FramePtr m_filtered;
    ffmpeg::PacketPtr m_encoded;
    std::string m_passStats;
    double m_expectedSeconds = 0.0;
    double m_startSeconds = 0.0; // where the pass starts in the source (the asked start, or earlier)
    bool m_decodeErrorReported = false;
    int64_t m_realTimeStart = 0;
    double m_sourceReach = 0.0; // seconds of the source read so far, from its first timestamp
};

} // namespace tezo
