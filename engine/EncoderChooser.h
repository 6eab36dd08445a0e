#pragma once
// The first step of setting up a target stream: which encoder it gets.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/StreamKind.h"

namespace tezo {

class ProgressReporter;

// What choosing a stream's encoder came to.
class EncoderChoice {
public:
    static EncoderChoice Of(const AVCodec* codec) { return EncoderChoice(Outcome::Chosen, codec); }
    // The target takes no stream of this kind: no encoder, and nothing is wrong.
    static EncoderChoice NoStream() { return EncoderChoice(Outcome::NoStream, nullptr); }
    // No usable encoder; an error line said why.
    static EncoderChoice Failure() { return EncoderChoice(Outcome::Failed, nullptr); }

    bool Failed() const { return m_outcome == Outcome::Failed; }
    // The chosen encoder (the library's own description, never freed); null unless one was chosen.
    const AVCodec* Codec() const { return m_codec; }

private:
    enum class Outcome { Chosen, NoStream, Failed };
    EncoderChoice(Outcome outcome, const AVCodec* codec) : m_outcome(outcome), m_codec(codec) {}

    Outcome m_outcome;
    const AVCodec* m_codec;
};

class EncoderChooser {
public:
    // The encoder for the target's stream of `kind`: the one asked for, else the muxer's default.
    // NoStream when the options leave such streams out or the target takes none; a Failure
    // after an error line when the encoder is missing or the muxer cannot hold its codec.
    static EncoderChoice Choose(const EngineOptions& options, const AVOutputFormat* muxer, StreamKind kind,
        ProgressReporter& reporter);
};

} // namespace tezo
