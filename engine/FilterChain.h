#pragma once
// The second step of setting up a target stream: the filter chain between the decoder and the
// chosen encoder, which turns the decoded source into exactly what the encoder takes (size,
// pixel format, frame rate; sample format, rate and channels) and cuts the asked range.

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"

#include <optional>
#include <string>

namespace tezo {

class ProgressReporter;

// Where the trim filters cut, in seconds of the pushed timestamps.
struct TrimRange {
    double start = -1.0; // negative: nothing is cut at the start
    double end = 0.0;    // 0: no end
};

class FilterChain {
public:
    // The description of the video chain ("trim=...,scale=...,format=..."). `rotation`: the
    // clockwise turn (0, 90, 180, 270) that shows the source's picture upright. Nothing, after
    // an error line, when the options cannot be met.
    static std::optional<std::string> Video(const EngineOptions& options, const AVCodecContext* decoder, int rotation,
        const AVCodec* encoder, TrimRange trim, ProgressReporter& reporter);
    // The description of the audio chain. `alignToVideo`: the target also has video, so the
    // sound must begin where the picture does (timestamp 0).
    static std::optional<std::string> Audio(const EngineOptions& options, const AVCodecContext* decoder,
        const AVCodec* encoder, TrimRange trim, bool alignToVideo, ProgressReporter& reporter);
};

} // namespace tezo
