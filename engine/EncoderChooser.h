#pragma once
// The first step of setting up a target stream: which encoder it gets.

#include "ffmpeg/FFmpeg.h"
#include "engine/EncoderChoice.h"
#include "engine/EngineOptions.h"
#include "engine/StreamKind.h"

namespace tezo {

class ProgressReporter;

class EncoderChooser {
public:
    // The encoder for the target's stream of `kind`: the one asked for, else the muxer's default.
    // NoStream when the options leave such streams out or the target takes none; a Failure
    // after an error line when the encoder is missing or the muxer cannot hold its codec.
    static EncoderChoice Choose(const EngineOptions& options, const AVOutputFormat* muxer, StreamKind kind,
        ProgressReporter& reporter);
};

} // namespace tezo
