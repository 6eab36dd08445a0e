#pragma once
// Opening a media file for reading with format detection, the way every part of the program
// does it (the file probe and the preview player), and the texts the program shows for a stream.

#include "convert/FFmpeg.h"

#include <wx/string.h>

namespace MediaInput {

// The byte offset from which files named "*.dat" (video CD tracks, a RIFF wrapper around an
// MPEG program stream) are detected.
constexpr unsigned int kDatProbeOffset = 70628;

// Opens `path` (a local file; no protocol prefix is honoured, so a name such as "http:x" or
// "concat:a|b" is a file name) with format detection. A file whose extension is "dat" (any case)
// is first detected from kDatProbeOffset on; when nothing is found there, or the format found
// there cannot open it, normal detection from byte 0 is used. Only the "file" protocol may be
// used, also by demuxers that open further files, unless `options` names a protocol_whitelist.
// `options` (may be null) are handed to avformat_open_input for each attempt and afterwards hold
// the entries that were not used; `interrupt` (may be null) becomes the context's interrupt
// callback and must outlive it.
// Returns 0 with `input` owning the open context, or a negative FFmpeg error code with `input`
// empty.
int Open(const wxString& path, ffmpeg::InputFormatContextPtr& input, AVDictionary** options = nullptr,
         const AVIOInterruptCB* interrupt = nullptr);

// True when the text after the last '.' of the file name (the part after the last '/') is "dat"
// in any letter case: such files are detected from kDatProbeOffset on.
bool HasDatExtension(const wxString& path);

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

} // namespace MediaInput
