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
    // an error line, when the options cannot be met. `scaleAhead`, when given, receives the
    // chain's scaling ("scale=...,format=...") where it can run on whole decoded pictures ahead of
    // the rest of the chain (which then finds the pictures scaled and leaves them as they are),
    // else an empty text.
    static std::optional<std::string> Video(const EngineOptions& options, const AVCodecContext* decoder, int rotation,
        const AVCodec* encoder, TrimRange trim, ProgressReporter& reporter, std::string* scaleAhead = nullptr);
    // The description of the audio chain. `alignToVideo`: the target also has video, so the
    // sound must begin where the picture does (timestamp 0).
    static std::optional<std::string> Audio(const EngineOptions& options, const AVCodecContext* decoder,
        const AVCodec* encoder, TrimRange trim, bool alignToVideo, ProgressReporter& reporter);
    // Whether the audio chain fills the sound's gaps with silence from the picture's start, so
    // that the sound stays with the picture (a target with video, timestamps not kept as they are).
    static bool SoundFollowsPicture(const EngineOptions& options, bool alignToVideo);
};

} // namespace tezo
