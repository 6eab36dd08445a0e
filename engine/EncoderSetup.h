#pragma once
// Choosing and opening the encoders: which codec a target gets, which size, pixel format,
// frame rate, sample format, rate and channels it can take, and the filter chain that turns
// the decoded source into exactly that.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

class EncoderSetup {
public:
    // The encoder for the target's video (or audio): the one asked for, else the muxer's
    // default. Returns null without a message when the muxer takes no such stream; sets
    // `failed` after an error line when the codec cannot be used.
    static const AVCodec* ChooseEncoder(const EngineOptions& options, const AVOutputFormat* muxer, bool video,
        const std::string& targetPath, bool& failed, ProgressReporter& reporter);

    // The filter chain (between the decoder and the encoder) for the video or audio stream.
    // `trimStart`/`trimEnd` are in seconds of the pushed timestamps; a negative trimStart keeps
    // everything before the end, a trimEnd of 0 means no end. `alignToVideo`: the target also
    // has video, so the audio must begin where the picture does (timestamp 0). `rotation`: the
    // clockwise turn (0, 90, 180, 270) that shows the source's picture upright.
    static bool VideoFilters(const EngineOptions& options, const AVCodecContext* decoder, int rotation,
        const AVCodec* encoder, double trimStart, double trimEnd, std::string& description, ProgressReporter& reporter);
    static bool AudioFilters(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
        double trimStart, double trimEnd, bool alignToVideo, std::string& description, ProgressReporter& reporter);

    // An encoder context set up from the filter graph's output and the options, opened.
    // `pass` is 0 for a single pass, 1 or 2 for the passes of a two-pass run; `passStats`
    // holds the first pass's statistics in the second and must outlive the encoder. Null after
    // an error line.
    static ffmpeg::CodecContextPtr OpenVideoEncoder(const EngineOptions& options, const AVCodec* encoder,
        AVFilterContext* sink, const AVOutputFormat* muxer, int pass, const std::string& passStats,
        ProgressReporter& reporter);
    static ffmpeg::CodecContextPtr OpenAudioEncoder(const EngineOptions& options, const AVCodec* encoder,
        AVFilterContext* sink, const AVOutputFormat* muxer, ProgressReporter& reporter);
};

} // namespace tezo
