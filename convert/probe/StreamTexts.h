#pragma once
// The texts and numbers the program shows for a stream of a probed file.

#include "ffmpeg/FFmpeg.h"

#include <wx/string.h>

namespace fw {

// The codec text of a stream: the codec's name when the library knows the codec ("mp3", "h264"),
// "mpeg2ts" for a raw transport stream; for an unknown codec the stream's tag, as four characters
// for video ("DIVX") and as "0x%04x" for other streams. A raw video stream gets ", " and its pixel
// format's name appended.
wxString GetCodecText(const AVCodecParameters& parameters);

// The frames per second of a video stream as the library guesses them; 0 when unknown, never
// infinite (a rate with a zero denominator is unknown).
float GetFrameRate(AVFormatContext* input, AVStream* stream);

// The bit rate of an audio stream: computed for 8- and 16-bit PCM (sample rate x channels x
// bits), else what the stream reports. Saturates at INT_MAX.
int GetAudioBitRate(const AVCodecParameters& parameters);

} // namespace fw
