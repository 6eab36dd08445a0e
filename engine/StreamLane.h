#pragma once
// One stream of a conversion from its decoder through its filters and encoder to the target, with
// the queues that join its steps: reading hands it packets, decoding turns them into frames,
// filtering into the encoder's frames, encoding into packets for writing.
//
// A lane owns its decoder, filters and encoder and names its streams by index, so nothing in it
// can outlive what it refers to. Set up on the pass's thread before the steps start; the fields
// below say which step owns what once they run.

#include "ffmpeg/FFmpeg.h"
#include "engine/BoundedQueue.h"
#include "engine/EngineOptions.h"
#include "engine/FilterChain.h"
#include "engine/PassRole.h"
#include "engine/ScalingStage.h"
#include "engine/StreamFilter.h"
#include "engine/StreamKind.h"

#include <atomic>
#include <memory>
#include <string>

namespace tezo {

class InputMedia;
class OutputMedia;
class ProgressReporter;

class StreamLane {
public:
    using PacketQueue = BoundedQueue<ffmpeg::PacketPtr>;
    using FrameQueue = BoundedQueue<ffmpeg::FramePtr>;
    // Compressed packets are small: a second or two of the source lets reading run ahead of a
    // stream whose packets come in bunches. Not more: a stream that runs far ahead of the other's
    // encoder (which may hold many pictures back) makes the muxer give up waiting for the other
    // after ten seconds and write one stream's packets in long runs. Decoded pictures are large:
    // a few keep every step busy. Decoded sound is small, and comes in many short frames.
    static constexpr size_t kPacketQueueLength = 64;
    static constexpr size_t kPictureQueueLength = 6;
    static constexpr size_t kSoundQueueLength = 32;

    StreamLane(StreamKind kind, QueueWake wake);
    StreamLane(const StreamLane&) = delete;
    StreamLane& operator=(const StreamLane&) = delete;

    // A lane for the source's stream of `kind`, its decoder opened; `shiftSeconds` is taken off
    // every decoded timestamp. `alignToVideo`: sound of a target that also has a picture. False
    // after an error line.
    bool OpenSource(InputMedia& input, const EngineOptions& options, const AVCodec* codec, double shiftSeconds,
        bool alignToVideo, ProgressReporter& reporter);
    // A lane for a silent sound track made here: the profile's rate and channels where it names
    // them. False after an error line.
    bool OpenSilence(const EngineOptions& options, const AVCodec* codec, ProgressReporter& reporter);

    // What the encoder's set-up needs to know of the pass.
    struct Target {
        const AVOutputFormat* muxer = nullptr;
        OutputMedia* output = nullptr; // null in a pass that writes nothing
        PassRole role = PassRole::Single;
        const std::string* statsIn = nullptr;   // see EncoderOpener::OpenVideo
        const std::string* statsFile = nullptr;
    };
    // Builds the filters (cutting `trim`; the picture turned by `rotation`) and opens the encoder
    // and, when writing, the target's stream. False after an error line.
    bool SetUpEncoding(const EngineOptions& options, const Target& target, int rotation, TrimRange trim,
        ProgressReporter& reporter);

    // The next decoded frame for the filtering step: from the scaling step where the lane has
    // one, else straight from decoding. False at the end of the stream or once aborted.
    bool TakeDecoded(ffmpeg::FramePtr& frame) { return scaling ? scaling->Pop(frame) : decoded.Pop(frame); }
    // Ends every queue of the lane at once (see PipelineAbort).
    void AbortQueues();

private:
    // The filters for `chain`, and the scaling step ahead of them where `scaleAhead` names one.
    bool BuildFilters(const std::string& chain, const std::string& scaleAhead, ProgressReporter& reporter);

public:
    const StreamKind kind;
    // Set up before the steps start, then only read.
    bool silent = false;                // the silent sound track: no source stream; `decoder`
                                        // only describes the silence (it is never opened)
    int sourceIndex = -1;               // the source's stream
    AVRational sourceTimeBase { 0, 1 }; // of the source's stream (of the silence's samples)
    bool alignToVideo = false;          // audio of a target that also has video
    const AVCodec* encoderCodec = nullptr; // the library's own description, never freed
    int64_t shift = 0;                  // subtracted from decoded timestamps, in sourceTimeBase
    int outputIndex = -1;               // the target's stream; -1 in a first pass, which writes nothing

    ffmpeg::CodecContextPtr decoder;    // the decoding step's
    std::unique_ptr<ScalingStage> scaling; // a picture's scaling ahead of its filters, where the chain allows
    StreamFilter filter;                // the filtering step's (the silent track's: the encoding step's)
    ffmpeg::CodecContextPtr encoder;    // the encoding step's

    // The filters ended (trim end, frame limit): further input is ignored. Set by the filtering
    // step, read by every step before it.
    std::atomic<bool> done { false };
    int64_t framesFiltered = 0;         // the filtering step's own
    // The encoding step's own (and the pass's, once the steps have ended).
    int64_t framesEncoded = 0;
    double position = 0.0;              // seconds of the target encoded so far
    double firstTime = -1.0;            // where the first encoded frame begins; -1 before one

    // From reading to decoding, decoding to filtering (or to scaling), filtering to encoding.
    const QueueWake wake;
    PacketQueue packets;
    FrameQueue decoded;
    FrameQueue filtered;
};

} // namespace tezo
