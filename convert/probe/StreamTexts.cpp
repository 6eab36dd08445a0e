/*
 * Turns the codec parameters and timing of a stream, as FFmpeg reports them, into the text and
 * numbers shown for it. The three functions are independent of each other and keep no state. Each
 * replaces an unusable answer from the library with a plain fallback: a tag for a codec without an
 * id, 0 for an unknown rate, a clamped value for a bit rate outside int.
 */
#include "convert/probe/StreamTexts.h"

#include <algorithm>
#include <climits>

namespace fw {

wxString GetCodecText(const AVCodecParameters& parameters)
{
    wxString name;
    if (parameters.codec_id == AV_CODEC_ID_MPEG2TS)
        name = "mpeg2ts";
    else if (parameters.codec_id != AV_CODEC_ID_NONE)
        name = avcodec_get_name(parameters.codec_id);
    else if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
        // av_fourcc_make_string writes into this buffer and returns it; the assignment to name
        // copies the text before the buffer goes out of scope.
        char fourcc[AV_FOURCC_MAX_STRING_SIZE] = {};
        name = av_fourcc_make_string(fourcc, parameters.codec_tag);
    } else
        name = wxString::Format("0x%04x", parameters.codec_tag);

    // The pixel format lookup gives null for a format it does not know; the name then stays
    // without a suffix.
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && parameters.codec_id == AV_CODEC_ID_RAWVIDEO) {
        if (const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters.format)))
            name << ", " << pixelFormat;
    }
    return name;
}

float GetFrameRate(AVFormatContext* input, AVStream* stream)
{
    const AVRational rate = av_guess_frame_rate(input, stream, nullptr);
    // Tested before the division: 0/1 means no rate was found, and av_q2d would turn 1/0 into
    // infinity.
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    return static_cast<float>(av_q2d(rate));
}

int GetAudioBitRate(const AVCodecParameters& parameters)
{
    // Stays 0 for a codec not listed below, which selects the reported bit rate instead of the
    // computed one.
    int64_t bitsPerSample = 0;
    switch (parameters.codec_id) {
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_U16LE:
    case AV_CODEC_ID_PCM_U16BE:
        bitsPerSample = 16;
        break;
    case AV_CODEC_ID_PCM_S8:
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_MULAW:
    case AV_CODEC_ID_PCM_ALAW:
        bitsPerSample = 8;
        break;
    default:
        break;
    }
    // For example 44100 Hz, 2 channels and 16 bits give 1411200. The cast on the first factor
    // makes the whole product 64-bit, so it cannot wrap before the clamp below.
    const int64_t bitRate = bitsPerSample
        ? int64_t(parameters.sample_rate) * parameters.ch_layout.nb_channels * bitsPerSample
        : parameters.bit_rate;
    // A negative rate becomes 0 and one above INT_MAX becomes INT_MAX, so the narrowing cast keeps
    // the value.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(bitRate, 0), INT_MAX));
}

} // namespace fw
