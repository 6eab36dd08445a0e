#pragma once
// What a DVD title holds as it lies on the disc: its MPEG picture stream and the sound track
// that the decoder plays, as the "mpeg" demuxer finds them in the title's first seconds, and the
// title's bit rate over its length. The decoder (DvdTitleDecoder.h) hands out the decoded
// pictures and samples; this says what they are decoded from, for telling the user what a title
// is made of.

#include "dvd/DvdTitleDecoder.h"
#include "ffmpeg/FFmpeg.h"

#include <string>

namespace fw {

class DvdTitleStreams {
public:
    struct Stream {
        // The stream's codec, size, rates and bit rate as stored; null when the title has no
        // such stream.
        ffmpeg::CodecParametersPtr parameters;
        // Pictures a second, as the demuxer guesses them (pictures only; 0/1 when unknown).
        AVRational frameRate {0, 1};
    };

    Stream picture;
    Stream sound;
    // Bits a second: the sectors the title plays over its playing time.
    int64_t bitRate = 0;

    // Reads the streams of the title that `settings` names (title, angle and sound track; the
    // rates it asks for do not matter here) of the title set whose information file is
    // `ifoPath`. `interrupt` (may be null, must outlive the call) ends a long read when it
    // answers non-zero. False, with `error` in words for the user, when the title cannot be read
    // or no picture stream shows in its first seconds.
    static bool Read(const std::string& ifoPath, const DvdDecoderSettings& settings, const AVIOInterruptCB* interrupt,
                     DvdTitleStreams& streams, std::string& error);
};

} // namespace fw
