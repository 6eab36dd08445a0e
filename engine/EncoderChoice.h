#pragma once
// The result of choosing a target stream's encoder (see EncoderChooser).

#include "ffmpeg/FFmpeg.h"

namespace tezo {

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

} // namespace tezo
