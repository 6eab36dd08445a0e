#pragma once
// The last step of setting up a target stream: the encoder's context, set up from what the
// filter chain delivers and from the options, and opened.

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/PassRole.h"

#include <string>

namespace tezo {

class ProgressReporter;

class EncoderOpener {
public:
    // The video encoder `codec` for the frames `sink` delivers. In the second of two passes the
    // encoder reads `statsIn` (the first pass's statistics), which must outlive it. In either of
    // two passes, an encoder that keeps its statistics in a file of its own keeps them in
    // `statsFile` (not in the working folder). Null after an error line.
    static ffmpeg::CodecContextPtr OpenVideo(const EngineOptions& options, const AVCodec* codec, AVFilterContext* sink,
        const AVOutputFormat* muxer, PassRole pass, const std::string& statsIn, const std::string& statsFile,
        ProgressReporter& reporter);
    // The audio encoder `codec` for the frames `sink` delivers; an encoder that takes frames of
    // one size gets exactly that from `sink` from now on. Null after an error line.
    static ffmpeg::CodecContextPtr OpenAudio(const EngineOptions& options, const AVCodec* codec, AVFilterContext* sink,
        const AVOutputFormat* muxer, ProgressReporter& reporter);
};

} // namespace tezo
