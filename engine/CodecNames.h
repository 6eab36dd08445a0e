#pragma once
// Codec and container names as 2005's converter wrote them, mapped to today's encoders and
// muxers of the installed libraries.

#include <string>

struct AVOutputFormat;

namespace tezo {

class CodecNames {
public:
    // Today's encoder for an old codec name ("mp3" -> "libmp3lame", "h264" -> "libx264").
    // Returns false with `why` when no encoder of that kind exists; may return true with a
    // note in `why` when a close substitute is used.
    static bool EncoderFor(const std::string& oldName, bool video, std::string& encoder, std::string& why);

    // The muxer for an old format name ("singlejpeg" -> "mjpeg"), or null.
    static const AVOutputFormat* MuxerFor(const std::string& oldName);

    // The muxer for a target path's extension, or null.
    static const AVOutputFormat* MuxerForPath(const std::string& path);

    // The text after the last '.' of the path's file name, lower-cased; empty when there is none.
    static std::string ExtensionOf(const std::string& path);
};

} // namespace tezo
