/*
 * Opens media files through FFmpeg and turns stream parameters into values for display. Open
 * builds a file URL, tries the format found at the probe offset for dat files, and falls back to
 * normal detection. Both attempts go through OpenWith, which works on its own copy of the options,
 * so a failed first attempt leaves nothing behind for the second. The text and rate functions keep
 * no state and depend only on their arguments.
 */
#include "convert/MediaInput.h"

#include <algorithm>
#include <climits>

namespace MediaInput {

namespace {

// FFmpeg treats "name:rest" as a protocol; the explicit "file:" prefix makes every path a file.
std::string FileUrl(const wxString& path)
{
    const wxCharBuffer fileSystemName = path.fn_str();
    // The buffer can be null when the name has no form in the file system's encoding; the URL is
    // then just "file:", since a std::string cannot be built from null.
    return std::string("file:") + (fileSystemName.data() ? fileSystemName.data() : "");
}

// Copies of the caller's options for one attempt, with the file-only whitelist added.
ffmpeg::DictionaryPtr AttemptOptions(AVDictionary* const* options)
{
    AVDictionary* copy = nullptr;
    if (options && *options)
        av_dict_copy(&copy, *options, 0);
    av_dict_set(&copy, "protocol_whitelist", "file", AV_DICT_DONT_OVERWRITE);
    return ffmpeg::DictionaryPtr(copy);
}

// The format detected from the bytes at kDatProbeOffset onward, or null when nothing is found
// there (also when the file is shorter).
const AVInputFormat* DetectFromDatOffset(const std::string& url, const AVIOInterruptCB* interrupt)
{
    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "protocol_whitelist", "file", 0);
    AVIOContext* io = nullptr;
    const int opened = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, interrupt, &ioOptions);
    av_dict_free(&ioOptions);
    if (opened < 0)
        return nullptr;
    const AVInputFormat* format = nullptr;
    if (av_probe_input_buffer2(io, &format, url.c_str(), nullptr, kDatProbeOffset, 0) < 0)
        format = nullptr;
    // This context serves detection only. OpenWith opens the URL again, so the demuxer reads from
    // byte 0 and not from the offset.
    avio_closep(&io);
    return format;
}

// Makes one attempt. On failure `input` and `options` stay as they were, which lets Open call it
// again with the same arguments.
int OpenWith(const std::string& url, const AVInputFormat* format, ffmpeg::InputFormatContextPtr& input,
             AVDictionary** options, const AVIOInterruptCB* interrupt)
{
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return AVERROR(ENOMEM);
    if (interrupt)
        context->interrupt_callback = *interrupt;
    ffmpeg::DictionaryPtr attempt = AttemptOptions(options);
    // avformat_open_input swaps the dictionary for one with the unused entries, so it needs a
    // plain pointer that no smart pointer still owns.
    AVDictionary* attemptOptions = attempt.release();
    // On failure avformat_open_input frees the context and sets it to null.
    const int result = avformat_open_input(&context, url.c_str(), format, &attemptOptions);
    if (result >= 0) {
        input.reset(context);
        if (options) {
            // The caller's dictionary gives way to the leftovers; the pointer is then cleared so
            // that the free below does not release what the caller now owns.
            av_dict_free(options);
            *options = attemptOptions;
            attemptOptions = nullptr;
        }
    }
    av_dict_free(&attemptOptions);
    return result;
}

} // namespace

bool HasDatExtension(const wxString& path)
{
    // For "/v.1/AVSEQ01.DAT" the name is "AVSEQ01.DAT", the last dot is at 7 and "DAT" matches.
    // "x.dat.mpg" does not match, and ".dat" does.
    const wxString name = path.AfterLast('/');
    const int dot = name.Find('.', true);
    return dot != wxNOT_FOUND && name.Mid(dot + 1).IsSameAs("dat", false);
}

int Open(const wxString& path, ffmpeg::InputFormatContextPtr& input, AVDictionary** options,
         const AVIOInterruptCB* interrupt)
{
    input.reset();
    const std::string url = FileUrl(path);
    if (HasDatExtension(path)) {
        if (const AVInputFormat* format = DetectFromDatOffset(url, interrupt)) {
            if (OpenWith(url, format, input, options, interrupt) >= 0)
                return 0;
        }
    }
    return OpenWith(url, nullptr, input, options, interrupt);
}

wxString GetCodecText(const AVCodecParameters& parameters)
{
    wxString name;
    if (parameters.codec_id == AV_CODEC_ID_MPEG2TS)
        name = "mpeg2ts";
    else if (parameters.codec_id != AV_CODEC_ID_NONE)
        name = avcodec_get_name(parameters.codec_id);
    else if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
        char fourcc[AV_FOURCC_MAX_STRING_SIZE] = {};
        name = av_fourcc_make_string(fourcc, parameters.codec_tag);
    } else
        name = wxString::Format("0x%04x", parameters.codec_tag);

    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && parameters.codec_id == AV_CODEC_ID_RAWVIDEO) {
        // The name is null for a format the library does not know, and the codec name then stands
        // alone.
        if (const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters.format)))
            name << ", " << pixelFormat;
    }
    return name;
}

float GetFrameRate(AVFormatContext* input, AVStream* stream)
{
    const AVRational rate = av_guess_frame_rate(input, stream, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        return 0;
    // For example, 30000/1001 gives about 29.97.
    return static_cast<float>(av_q2d(rate));
}

int GetAudioBitRate(const AVCodecParameters& parameters)
{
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
    // Stereo 16-bit PCM at 44100 Hz gives 44100 * 2 * 16 = 1411200. The cast comes first so that
    // the whole product is computed in 64 bits.
    const int64_t bitRate = bitsPerSample
        ? int64_t(parameters.sample_rate) * parameters.ch_layout.nb_channels * bitsPerSample
        : parameters.bit_rate;
    // A negative reported rate becomes 0.
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(bitRate, 0), INT_MAX));
}

} // namespace MediaInput
