/*
 * Settles which encoder, if any, a target's video or sound stream gets. Options that drop the
 * stream are checked first; then an encoder asked for by name is looked up, or else the target's
 * name and the muxer's defaults decide. Both routes end in the same check that the container can
 * hold the codec. An outcome without a stream is silent, while each failure reports an error line
 * before it returns.
 */
#include "engine/EncoderChooser.h"

#include "engine/CodecNames.h"
#include "engine/ProgressReporter.h"

#include <cstring>
#include <string>

namespace tezo {

namespace {

// Targets whose name says "sound only", even where the container could hold pictures.
bool IsAudioOnlyName(const std::string& path)
{
    const std::string extension = CodecNames::ExtensionOf(path);
    for (const char* audio : { "m4a", "m4b", "mp3", "mp2", "wav", "wma", "aac", "ac3", "au", "aif", "aiff", "flac", "oga" })
        if (extension == audio)
            return true;
    return false;
}

// The codec the muxer writes by default for `kind` in the target `path`; AV_CODEC_ID_NONE when
// it takes no such stream.
AVCodecID DefaultCodecOf(const AVOutputFormat* muxer, StreamKind kind, const std::string& path)
{
    const bool video = kind == StreamKind::Video;
    // This muxer gets pictures only, and the picture codec follows from the target's extension:
    // out.png gives PNG, so the cover picture rule below must not apply here.
    if (std::strcmp(muxer->name, "image2pipe") == 0)
        return video ? av_guess_codec(muxer, nullptr, path.c_str(), nullptr, AVMEDIA_TYPE_VIDEO) : AV_CODEC_ID_NONE;
    const AVCodecID id = video ? muxer->video_codec : muxer->audio_codec;
    // An audio format's cover picture, not a video of its own.
    if (video && id == AV_CODEC_ID_PNG)
        return AV_CODEC_ID_NONE;
    return id;
}

} // namespace

EncoderChoice EncoderChooser::Choose(const EngineOptions& options, const AVOutputFormat* muxer, StreamKind kind,
    ProgressReporter& reporter)
{
    const bool video = kind == StreamKind::Video;
    if (video ? options.noVideo : options.noAudio)
        return EncoderChoice::NoStream();
    const std::string& asked = video ? options.videoCodec : options.audioCodec;
    const AVCodec* encoder = nullptr;
    if (!asked.empty()) {
        encoder = avcodec_find_encoder_by_name(asked.c_str());
        if (!encoder) {
            reporter.Error("no encoder named " + asked);
            return EncoderChoice::Failure();
        }
    } else {
        // Only the default route looks at the name: a video encoder asked for explicitly is still
        // tried for an m4a target.
        if (video && IsAudioOnlyName(options.targetPath))
            return EncoderChoice::NoStream();
        const AVCodecID id = DefaultCodecOf(muxer, kind, options.targetPath);
        if (id == AV_CODEC_ID_NONE)
            return EncoderChoice::NoStream();
        encoder = avcodec_find_encoder(id);
        if (!encoder) {
            reporter.Error(std::string("no encoder is available for the ") + avcodec_get_name(id) + " codec of the format " +
                muxer->name);
            return EncoderChoice::Failure();
        }
    }
    // Only 0 is a refusal; a negative result means the muxer cannot tell, and the encoder is let
    // through.
    if (avformat_query_codec(muxer, encoder->id, FF_COMPLIANCE_NORMAL) == 0) {
        reporter.Error(std::string("the format ") + muxer->name + " cannot hold " + KindName(kind) + " of the codec " +
            encoder->name);
        return EncoderChoice::Failure();
    }
    return EncoderChoice::Of(encoder);
}

} // namespace tezo
