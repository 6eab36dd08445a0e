/*
 * Turns old codec, format and extension names into FFmpeg encoders and muxers. A lookup goes
 * through a small rename table first and then to the library, which decides whether the result
 * exists in the installed build. Names without a table entry reach the library unchanged. No state
 * is kept between calls, and the muxers handed out belong to the library.
 */
#include "engine/CodecNames.h"

#include "ffmpeg/FFmpeg.h"
#include "media/PathName.h"

#include <cstring>

namespace tezo {

namespace {

// Only EncoderFor reads the note; the format and extension tables leave it null.
struct Rename {
    const char* old;
    const char* modern;
    const char* note; // null: the same codec under its new name
};

// A name is replaced once and not looked up again, so the modern column must hold names the
// library itself knows: "mpeg4aac" goes straight to "aac", not by way of "faac".
const Rename kEncoderRenames[] = {
    { "msmpeg4", "msmpeg4", nullptr }, // the v3 variant, as then
    { "msmpeg4v3", "msmpeg4", nullptr },
    { "msmpeg4v1", "msmpeg4v2", "no encoder writes version 1 any more; version 2 is used" },
    { "divx", "mpeg4", nullptr },
    { "xvid", "mpeg4", nullptr },
    { "h264", "libx264", nullptr },
    { "x264", "libx264", nullptr },
    { "mp3", "libmp3lame", nullptr },
    { "mp3lame", "libmp3lame", nullptr },
    { "vorbis", "libvorbis", nullptr },
    { "theora", "libtheora", nullptr },
    { "amr_nb", "libopencore_amrnb", nullptr },
    { "amr_wb", "libvo_amrwbenc", nullptr },
    { "faac", "aac", nullptr },
    { "mpeg4aac", "aac", nullptr },
    { "a52", "ac3", nullptr },
    { "jpeg", "mjpeg", nullptr },
    { "mpeg1", "mpeg1video", nullptr },
    { "mpeg2", "mpeg2video", nullptr },
};

const Rename kFormatRenames[] = {
    { "singlejpeg", "mjpeg", nullptr },
    { "jpeg", "mjpeg", nullptr },
    { "imagepipe", "image2pipe", nullptr },
    { "mpeg1system", "mpeg", nullptr },
    { "m4a", "ipod", nullptr },
    { "mpegps", "mpeg", nullptr },
    { "wmv", "asf", nullptr },
    { "wma", "asf", nullptr },
    { "aac", "adts", nullptr },
    { "ogg", "ogg", nullptr },
    { "3gp2", "3g2", nullptr },
};

// Extensions av_guess_format does not know, or knows as something else.
const Rename kExtensionFormats[] = {
    { "thm", "mjpeg", nullptr },
    { "jpg", "mjpeg", nullptr },
    { "jpeg", "mjpeg", nullptr },
    { "m4a", "ipod", nullptr },
    { "m4v", "mp4", nullptr },
    { "wmv", "asf", nullptr },
    { "wma", "asf", nullptr },
    { "aac", "adts", nullptr },
};

// Returns the first row whose old name matches exactly, case included, so "MP3" finds nothing in a
// table that lists "mp3".
const Rename* FindRename(const Rename* begin, const Rename* end, const std::string& old)
{
    for (const Rename* rename = begin; rename != end; ++rename)
        if (old == rename->old)
            return rename;
    return nullptr;
}

} // namespace

bool CodecNames::EncoderFor(const std::string& oldName, bool video, std::string& encoder, std::string& why)
{
    // Cleared first, because text left in it on success is read as a note about a substitute.
    why.clear();
    std::string name = oldName;
    if (name == "copy") {
        why = "copying streams unchanged is not offered; choose a codec";
        return false;
    }
    if (const Rename* rename = FindRename(std::begin(kEncoderRenames), std::end(kEncoderRenames), name)) {
        name = rename->modern;
        if (rename->note)
            why = rename->note;
    }
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) {
        // A codec's own name ("h263p", "pcm_s16le") rather than an encoder's.
        if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get_by_name(name.c_str()))
            codec = avcodec_find_encoder(descriptor->id);
    }
    const AVMediaType wanted = video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO;
    if (!codec) {
        why = std::string("no ") + (video ? "video" : "audio") + " encoder of that name is available";
        return false;
    }
    // Both lookups ignore the kind of stream, so it is checked here: "mp3" asked for as video
    // becomes libmp3lame, which exists but is a sound encoder, and fails. The message replaces any
    // note from the table.
    if (codec->type != wanted) {
        why = std::string("this is not a ") + (video ? "video" : "audio") + " codec";
        return false;
    }
    encoder = codec->name;
    return true;
}

const AVOutputFormat* CodecNames::MuxerFor(const std::string& oldName)
{
    std::string name = oldName;
    if (const Rename* rename = FindRename(std::begin(kFormatRenames), std::end(kFormatRenames), name))
        name = rename->modern;
    return av_guess_format(name.c_str(), nullptr, nullptr);
}

// The table goes before the library's own guess, so that its rows win. The extension is already
// lower-cased to suit the exact match: "CLIP.WMV" gives "wmv" and so the asf muxer.
const AVOutputFormat* CodecNames::MuxerForPath(const std::string& path)
{
    const std::string extension = ExtensionOf(path);
    if (const Rename* rename = FindRename(std::begin(kExtensionFormats), std::end(kExtensionFormats), extension))
        return av_guess_format(rename->modern, nullptr, nullptr);
    return av_guess_format(nullptr, path.c_str(), nullptr);
}

std::string CodecNames::ExtensionOf(const std::string& path)
{
    return fw::LowerCaseExtensionOf(path, fw::LeadingDot::BeginsExtension);
}

} // namespace tezo
