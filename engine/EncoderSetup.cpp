/*
 * Turns the options, the source's decoder and the container into filter chain descriptions and
 * opened encoders for a target's video and sound. The work runs in order: an encoder is chosen,
 * its limits shape the filter text, and once a filter graph built from that text exists, the
 * encoder is opened with the size, format and rates its sink reports. So the filters do the
 * converting, and the encoder is set up to match what arrives. No state is kept between calls.
 */
#include "engine/EncoderSetup.h"

#include "engine/CodecSettings.h"
#include "engine/ProgressReporter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <vector>

namespace tezo {

namespace {

std::string Format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* pattern, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, arguments);
    va_end(arguments);
    return buffer;
}

// FFmpeg reads a comma as the link from one filter to the next, so the order of the parts is the
// order in which frames pass through them.
std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ",") + part;
    return joined;
}

// A negative start or an end of 0 or less means that side is open; with both open the result is
// empty and the caller adds no filter. Start 1.5 and end 4 give
// "trim=start=1.500000:end=4.000000"; start -1 and end 4 give "trim=end=4.000000".
std::string TrimFilter(const char* name, double start, double end)
{
    std::string trim;
    if (start >= 0)
        trim = Format("start=%.6f", start);
    if (end > 0)
        trim += Format("%send=%.6f", trim.empty() ? "" : ":", end);
    return trim.empty() ? trim : std::string(name) + "=" + trim;
}

bool IsFullRangeJpegFormat(AVPixelFormat format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

// The pixel formats an encoder takes; JPEG encoders only their full-range ones, which every
// viewer shows correctly.
std::vector<AVPixelFormat> EncoderPixelFormats(const AVCodec* encoder)
{
    // Stays empty when the encoder publishes no list, which ChoosePixelFormat takes as no
    // restriction.
    std::vector<AVPixelFormat> formats;
    if (!encoder->pix_fmts)
        return formats;
    const bool jpeg = encoder->id == AV_CODEC_ID_MJPEG;
    for (const AVPixelFormat* format = encoder->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (!jpeg || IsFullRangeJpegFormat(*format))
            formats.push_back(*format);
    // A JPEG encoder that lists no full-range format still gets its first one, so an empty result
    // keeps its single meaning.
    if (formats.empty())
        formats.push_back(encoder->pix_fmts[0]);
    return formats;
}

AVPixelFormat ChoosePixelFormat(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const std::vector<AVPixelFormat> supported = EncoderPixelFormats(encoder);
    if (!options.pixelFormat.empty()) {
        const AVPixelFormat wanted = av_get_pix_fmt(options.pixelFormat.c_str());
        bool accepted = supported.empty();
        for (AVPixelFormat format : supported)
            accepted = accepted || format == wanted;
        if (!accepted) {
            reporter.Error("option -pix_fmt \"" + options.pixelFormat + "\": the encoder " + encoder->name +
                " cannot take this pixel format");
            return AV_PIX_FMT_NONE;
        }
        return wanted;
    }
    if (supported.empty())
        return decoder->pix_fmt;
    std::vector<AVPixelFormat> list = supported;
    list.push_back(AV_PIX_FMT_NONE);
    // Picks the format that loses least from the source's; the 0 says that transparency does not
    // count as a loss.
    const AVPixelFormat best = avcodec_find_best_pix_fmt_of_list(list.data(), decoder->pix_fmt, 0, nullptr);
    return best == AV_PIX_FMT_NONE ? supported.front() : best;
}

AVRational ChooseFrameRate(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const bool asked = options.frameRateNum > 0;
    AVRational rate = asked ? AVRational { options.frameRateNum, options.frameRateDen } : decoder->framerate;
    // The signs are tested before the division. Rates that are unset or above 240 fall back to 25,
    // whether they came from the options or the source.
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240)
        rate = AVRational { 25, 1 };
    // Keeps both terms within 65535 at nearly the same value: 90000/3000 becomes 30/1, while
    // 30000/1001 is left exact.
    if (rate.num > 65535 || rate.den > 65535)
        rate = av_d2q(av_q2d(rate), 65535);
    if (encoder->supported_framerates) {
        const int nearest = av_find_nearest_q_idx(rate, encoder->supported_framerates);
        const AVRational allowed = encoder->supported_framerates[nearest];
        // Compared by value, so 50/2 counts as 25/1 and stays as written. A source rate is changed
        // silently; only a rate the user asked for earns a warning.
        if (av_cmp_q(allowed, rate) != 0) {
            if (asked)
                reporter.Warning(Format("the encoder %s cannot use %.3f frames per second; %.3f is used", encoder->name,
                    av_q2d(rate), av_q2d(allowed)));
            rate = allowed;
        }
    }
    return rate;
}

// Targets whose name says "sound only", even where the container could hold pictures.
bool IsAudioOnlyName(const std::string& path)
{
    // A dot followed by a slash belongs to a folder, so "/a.b/film" has no extension; "Song.M4A"
    // is matched as "m4a".
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* audio : { "m4a", "m4b", "mp3", "mp2", "wav", "wma", "aac", "ac3", "au", "aif", "aiff", "flac", "oga" })
        if (extension == audio)
            return true;
    return false;
}

// The list ends at an entry with no channels. A null list matches nothing, so a caller that reads
// null as "anything goes" has to test for it first.
bool SameLayoutIn(const AVChannelLayout* list, const AVChannelLayout& layout)
{
    for (; list && list->nb_channels; ++list)
        if (av_channel_layout_compare(list, &layout) == 0)
            return true;
    return false;
}

} // namespace

// A null result has two meanings, told apart by `failed`: false means the target simply gets no
// such stream, true means an error line was written.
const AVCodec* EncoderSetup::ChooseEncoder(const EngineOptions& options, const AVOutputFormat* muxer, bool video,
    const std::string& targetPath, bool& failed, ProgressReporter& reporter)
{
    failed = false;
    if (video ? options.noVideo : options.noAudio)
        return nullptr;
    const std::string& asked = video ? options.videoCodec : options.audioCodec;
    const AVCodec* encoder = nullptr;
    if (!asked.empty()) {
        encoder = avcodec_find_encoder_by_name(asked.c_str());
    } else {
        if (video && IsAudioOnlyName(targetPath))
            return nullptr;
        AVCodecID id = video ? muxer->video_codec : muxer->audio_codec;
        if (std::strcmp(muxer->name, "image2pipe") == 0)
            id = video ? av_guess_codec(muxer, nullptr, targetPath.c_str(), nullptr, AVMEDIA_TYPE_VIDEO) : AV_CODEC_ID_NONE;
        else if (video && id == AV_CODEC_ID_PNG)
            id = AV_CODEC_ID_NONE; // an audio format's cover picture, not a video of its own
        if (id == AV_CODEC_ID_NONE)
            return nullptr;
        encoder = avcodec_find_encoder(id);
        if (!encoder) {
            reporter.Error(std::string("no encoder is available for the ") + avcodec_get_name(id) + " codec of the format " +
                muxer->name);
            failed = true;
            return nullptr;
        }
    }
    // Only a name asked for can still be null here, as the default branch has already returned in
    // that case.
    if (!encoder) {
        reporter.Error("no encoder named " + asked);
        failed = true;
        return nullptr;
    }
    // A negative answer means the muxer does not know, and passes; only a plain 0 refuses.
    if (avformat_query_codec(muxer, encoder->id, FF_COMPLIANCE_NORMAL) == 0) {
        reporter.Error(std::string("the format ") + muxer->name + " cannot hold " + (video ? "video" : "audio") + " of the codec " +
            encoder->name);
        failed = true;
        return nullptr;
    }
    return encoder;
}

// Each step is sized by the ones before it: width and height follow the picture through turning,
// cropping and scaling. `description` is written only on success.
bool EncoderSetup::VideoFilters(const EngineOptions& options, const AVCodecContext* decoder, int rotation,
    const AVCodec* encoder, double trimStart, double trimEnd, std::string& description, ProgressReporter& reporter)
{
    std::vector<std::string> parts;
    // First in the chain, so that frames outside the range cost no further filtering.
    const std::string trim = TrimFilter("trim", trimStart, trimEnd);
    if (!trim.empty())
        parts.push_back(trim);
    // Deinterlacing works on alternate rows, so it has to see them before turning or scaling mixes
    // them.
    if (options.deinterlace)
        parts.push_back("yadif");

    // The picture is turned upright first, as players show it: crop and size then mean what the
    // user sees.
    int width = decoder->width;
    int height = decoder->height;
    // Angles other than 90, 180 and 270 get no turn. A 1920x1080 source at 90 goes on as
    // 1080x1920.
    const bool sideways = rotation == 90 || rotation == 270;
    if (rotation == 90)
        parts.push_back("transpose=clock");
    else if (rotation == 270)
        parts.push_back("transpose=cclock");
    else if (rotation == 180)
        parts.push_back("hflip,vflip");
    if (sideways)
        std::swap(width, height);
    if (options.crop.Any()) {
        width -= options.crop.left + options.crop.right;
        height -= options.crop.top + options.crop.bottom;
        if (width < 2 || height < 2) {
            reporter.Error(Format("cropping %d, %d, %d and %d pixels leaves nothing of the %dx%d picture", options.crop.top,
                options.crop.bottom, options.crop.left, options.crop.right, decoder->width, decoder->height));
            return false;
        }
        // The filter takes size, then offset: 1080x1920 with 10 cut on the left and 20 on the
        // right gives crop=1050:1920:10:0.
        parts.push_back(Format("crop=%d:%d:%d:%d", width, height, options.crop.left, options.crop.top));
    }
    const int croppedWidth = width;
    const int croppedHeight = height;
    // For a 1920x1080 source shown upright as 1080x1920, a request for 1920x1080 without cropping
    // is turned to 1080x1920, and no scaling follows.
    if (options.width > 0) {
        width = options.width;
        height = options.height;
        // The source's own stored size (what the caller asks to keep the size) is the upright
        // picture's size turned.
        if (sideways && !options.crop.Any() && width == decoder->width && height == decoder->height)
            std::swap(width, height);
    }

    const AVPixelFormat format = ChoosePixelFormat(options, decoder, encoder, reporter);
    if (format == AV_PIX_FMT_NONE)
        return false;
    // The whole encoded picture must be a multiple of the chroma block.
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format);
    // The logarithms give the block's sides: 4:2:0 has 1 and 1, so 2x2; 4:4:4 has 0 and 0, so
    // nothing is rounded.
    const int alignX = layout ? 1 << layout->log2_chroma_w : 1;
    const int alignY = layout ? 1 << layout->log2_chroma_h : 1;
    const int padX = options.pad.left + options.pad.right;
    const int padY = options.pad.top + options.pad.bottom;
    // The sum of picture and padding is rounded down by shrinking the picture. With blocks of 2,
    // width 853 without padding becomes 852; with 3 columns of padding it stays 853, as 856 is
    // even. The lower bound keeps a tiny picture from reaching 0.
    width = std::max(alignX, width - (width + padX) % alignX);
    height = std::max(alignY, height - (height + padY) % alignY);

    // Rounding alone can trigger this: an uncropped 853x480 source in 4:2:0 gets scale=852:480.
    if (width != croppedWidth || height != croppedHeight)
        parts.push_back(Format("scale=%d:%d", width, height));
    if (options.pad.Any())
        parts.push_back(Format("pad=%d:%d:%d:%d:color=0x%s", width + padX, height + padY, options.pad.left, options.pad.top,
            options.padColor.c_str()));
    // After padding, so the ratio asked for describes the whole picture, borders included.
    if (options.aspectNum > 0)
        parts.push_back(Format("setdar=dar=%d/%d", options.aspectNum, options.aspectDen));
    // Marks the field order without touching pixels; a negative option leaves the mark as it is.
    if (options.topFieldFirst >= 0)
        parts.push_back(options.topFieldFirst ? "setfield=tff" : "setfield=bff");
    // With videoSync 0 frames keep their own timing, and OpenVideoEncoder takes the sink's time
    // base to match. Otherwise frames are repeated or dropped to reach a constant rate.
    if (options.videoSync != 0) {
        const AVRational rate = ChooseFrameRate(options, decoder, encoder, reporter);
        parts.push_back(Format("fps=fps=%d/%d", rate.num, rate.den));
    }
    // Last, so the sink hands over exactly the format chosen for the encoder; FFmpeg inserts a
    // conversion before it where needed.
    parts.push_back(Format("format=pix_fmts=%s", av_get_pix_fmt_name(format)));
    description = Join(parts);
    return true;
}

namespace {

AVSampleFormat ChooseSampleFormat(const AVCodecContext* decoder, const AVCodec* encoder)
{
    if (!encoder->sample_fmts)
        return decoder->sample_fmt;
    for (const AVSampleFormat* format = encoder->sample_fmts; *format != AV_SAMPLE_FMT_NONE; ++format)
        if (*format == decoder->sample_fmt)
            return *format;
    return encoder->sample_fmts[0];
}

// The rate asked for, else the source's; a rate the encoder cannot use is an error when asked
// for, and otherwise becomes the nearest it can. 0 after an error line.
int ChooseSampleRate(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const int rate = options.sampleRate > 0 ? options.sampleRate : decoder->sample_rate;
    if (!encoder->supported_samplerates)
        return rate;
    // The list ends with 0. For a 96000 Hz source and a list of 48000 and 44100 the result is
    // 48000; on a tie the earlier entry stays, as the comparison is strict.
    int nearest = 0;
    for (const int* candidate = encoder->supported_samplerates; *candidate; ++candidate) {
        if (*candidate == rate)
            return rate;
        if (!nearest || std::abs(*candidate - rate) < std::abs(nearest - rate))
            nearest = *candidate;
    }
    if (options.sampleRate > 0) {
        reporter.Error(Format("option -ar \"%d\": the encoder %s cannot use this sample rate", rate, encoder->name));
        return 0;
    }
    return nearest;
}

// The channel layout asked for (by count), else the source's, as far as the encoder can write
// it: a layout of the same count, else stereo, else its first. Empty after an error line.
std::string ChooseChannelLayout(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const int channels = options.channels > 0 ? options.channels : decoder->ch_layout.nb_channels;
    AVChannelLayout layout {};
    // The source's layout is kept only if its speaker positions are known and its count is the
    // wanted one; otherwise the default for the count is used, such as 5.1 for six.
    if (decoder->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && decoder->ch_layout.nb_channels == channels)
        av_channel_layout_copy(&layout, &decoder->ch_layout);
    else
        av_channel_layout_default(&layout, channels);
    if (encoder->ch_layouts && !SameLayoutIn(encoder->ch_layouts, layout)) {
        const AVChannelLayout* choice = nullptr;
        for (const AVChannelLayout* candidate = encoder->ch_layouts; candidate->nb_channels && !choice; ++candidate)
            if (candidate->nb_channels == channels)
                choice = candidate;
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // Falling back to another count is allowed only for the source's layout; a count the user
        // named fails instead.
        if (!choice && options.channels > 0) {
            av_channel_layout_uninit(&layout);
            reporter.Error(Format("option -ac \"%d\": the encoder %s cannot write this many channels", channels, encoder->name));
            return {};
        }
        if (!choice && SameLayoutIn(encoder->ch_layouts, stereo))
            choice = &stereo;
        if (!choice)
            choice = encoder->ch_layouts;
        av_channel_layout_uninit(&layout);
        av_channel_layout_copy(&layout, choice);
    }
    char name[128] = {};
    av_channel_layout_describe(&layout, name, sizeof name);
    av_channel_layout_uninit(&layout);
    return name;
}

} // namespace

// The order matters: cutting comes first, then gaps are filled by timestamp, and aformat comes
// last so the sink delivers what the encoder takes.
bool EncoderSetup::AudioFilters(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    double trimStart, double trimEnd, bool alignToVideo, std::string& description, ProgressReporter& reporter)
{
    std::vector<std::string> parts;
    const std::string trim = TrimFilter("atrim", trimStart, trimEnd);
    if (!trim.empty())
        parts.push_back(trim);
    // Formats such as AVI store no start time for the sound: sound that begins later than the
    // picture (or leaves a gap) would play early. Silence filled in from timestamp 0 keeps the
    // two together in every format; stretching stays off unless asked for.
    const bool fillFromStart = alignToVideo && !options.copyTimestamps;
    // Without a sample count but with filling this gives aresample=async=1:first_pts=0; the 1 is
    // the smallest value that turns filling on. With 1000 and copied timestamps it gives
    // aresample=async=1000, with no fixed start.
    if (options.audioSyncSamples > 0 || fillFromStart)
        parts.push_back(Format("aresample=async=%d", std::max(1, options.audioSyncSamples)) +
            (fillFromStart ? ":first_pts=0" : ""));
    // A rate of 0 has already been reported; skipping the layout step avoids a second error line,
    // and both failures then meet in the one test below.
    const int rate = ChooseSampleRate(options, decoder, encoder, reporter);
    const std::string layout = rate > 0 ? ChooseChannelLayout(options, decoder, encoder, reporter) : std::string();
    if (layout.empty())
        return false;
    parts.push_back(Format("aformat=sample_fmts=%s:sample_rates=%d:channel_layouts=%s",
        av_get_sample_fmt_name(ChooseSampleFormat(decoder, encoder)), rate, layout.c_str()));
    description = Join(parts);
    return true;
}

namespace {

// Reads 64 values without checking, so callers test the size first. Memory comes from av_malloc
// because the codec context frees the matrix with FFmpeg's own functions.
uint16_t* MakeMatrix(const std::vector<int>& values)
{
    auto* matrix = static_cast<uint16_t*>(av_malloc(64 * sizeof(uint16_t)));
    if (matrix)
        for (size_t i = 0; i < 64; ++i)
            matrix[i] = static_cast<uint16_t>(values[i]);
    return matrix;
}

// "start,end,q/start,end,q...": q > 0 is a quantizer, q < 0 a quality factor in percent.
bool ApplyRateOverride(AVCodecContext* encoder, const std::string& text, ProgressReporter& reporter)
{
    std::vector<RcOverride> entries;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, '/')) {
        int start = 0;
        int end = 0;
        int q = 0;
        if (std::sscanf(item.c_str(), "%d,%d,%d", &start, &end, &q) != 3 || start < 0 || end < start) {
            reporter.Error("option -rc_override \"" + text + "\": start,end,q entries separated by '/' are expected");
            return false;
        }
        RcOverride entry {};
        entry.start_frame = start;
        entry.end_frame = end;
        // "0,99,4/100,200,-50" gives frames 0 to 99 quantizer 4 with factor 1, and frames 100 to
        // 200 no fixed quantizer but factor 0.5.
        entry.qscale = q > 0 ? q : 0;
        entry.quality_factor = q > 0 ? 1.0f : -q / 100.0f;
        entries.push_back(entry);
    }
    // The context takes the list over and frees it, so it must come from FFmpeg's allocator and
    // not from the vector.
    encoder->rc_override = static_cast<RcOverride*>(av_malloc_array(entries.size(), sizeof(RcOverride)));
    if (!encoder->rc_override)
        return false;
    std::copy(entries.begin(), entries.end(), encoder->rc_override);
    encoder->rc_override_count = static_cast<int>(entries.size());
    return true;
}

// Takes the context over: on success it is handed back, on failure it is freed on return, after
// its settings have gone into the error line.
ffmpeg::CodecContextPtr OpenEncoder(ffmpeg::CodecContextPtr context, const AVCodec* encoder, const char* kind,
    ProgressReporter& reporter)
{
    const int result = avcodec_open2(context.get(), encoder, nullptr);
    if (result < 0) {
        std::string detail;
        if (context->codec_type == AVMEDIA_TYPE_VIDEO)
            detail = Format(", %dx%d %s at %.3f frames per second", context->width, context->height,
                av_get_pix_fmt_name(context->pix_fmt), av_q2d(context->framerate));
        else
            detail = Format(", %d Hz, %d channels", context->sample_rate, context->ch_layout.nb_channels);
        reporter.Error(std::string("the ") + kind + " encoder " + encoder->name + " does not accept these settings (" +
            ffmpeg::ErrorText(result) + detail + ")");
        return nullptr;
    }
    return context;
}

} // namespace

// `sink` must belong to a configured filter graph, since size, format and rate are read from it.
// The fields are set before opening, as the encoder reads them then.
ffmpeg::CodecContextPtr EncoderSetup::OpenVideoEncoder(const EngineOptions& options, const AVCodec* encoder,
    AVFilterContext* sink, const AVOutputFormat* muxer, int pass, const std::string& passStats,
    ProgressReporter& reporter)
{
    ffmpeg::CodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        reporter.Error("out of memory");
        return nullptr;
    }
    context->width = av_buffersink_get_w(sink);
    context->height = av_buffersink_get_h(sink);
    context->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(sink));
    context->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(sink);
    AVRational rate = av_buffersink_get_frame_rate(sink);
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational { 25, 1 };
    context->framerate = rate;
    // At a constant rate one tick is one frame: 30000/1001 gives a time base of 1001/30000.
    context->time_base = options.videoSync == 0 ? av_buffersink_get_time_base(sink) : av_inv_q(rate);
    if (IsFullRangeJpegFormat(context->pix_fmt))
        context->color_range = AVCOL_RANGE_JPEG;
    context->thread_count = options.threads;
    // Such containers keep codec headers once, outside the packets; the encoder must know this
    // before it opens.
    if (muxer->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!CodecSettings::Apply(context.get(), options.videoEncoder, "video encoder", reporter))
        return nullptr;
    if (options.intraMatrix.size() == 64)
        context->intra_matrix = MakeMatrix(options.intraMatrix);
    if (options.interMatrix.size() == 64)
        context->inter_matrix = MakeMatrix(options.interMatrix);
    if (!options.rcOverride.empty() && !ApplyRateOverride(context.get(), options.rcOverride, reporter))
        return nullptr;
    // The first pass makes the encoder produce statistics, the second reads them; any other value
    // sets neither flag.
    if (pass == 1)
        context->flags |= AV_CODEC_FLAG_PASS1;
    if (pass == 2) {
        context->flags |= AV_CODEC_FLAG_PASS2;
        // Owned by the caller (the encoder never frees it) and alive as long as the encoder.
        context->stats_in = const_cast<char*>(passStats.c_str());
    }
    return OpenEncoder(std::move(context), encoder, "video", reporter);
}

ffmpeg::CodecContextPtr EncoderSetup::OpenAudioEncoder(const EngineOptions& options, const AVCodec* encoder,
    AVFilterContext* sink, const AVOutputFormat* muxer, ProgressReporter& reporter)
{
    ffmpeg::CodecContextPtr context(avcodec_alloc_context3(encoder));
    if (!context) {
        reporter.Error("out of memory");
        return nullptr;
    }
    context->sample_fmt = static_cast<AVSampleFormat>(av_buffersink_get_format(sink));
    context->sample_rate = av_buffersink_get_sample_rate(sink);
    if (av_buffersink_get_ch_layout(sink, &context->ch_layout) < 0) {
        reporter.Error("out of memory");
        return nullptr;
    }
    // One tick is one sample, so timestamps count samples.
    context->time_base = AVRational { 1, context->sample_rate };
    context->thread_count = options.threads;
    if (muxer->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!CodecSettings::Apply(context.get(), options.audioEncoder, "audio encoder", reporter))
        return nullptr;
    // The frame size is known only once the encoder is open: AAC, for example, usually asks for
    // 1024 samples per frame, and the sink then regroups the sound to that.
    context = OpenEncoder(std::move(context), encoder, "audio", reporter);
    // Encoders that take fixed-size frames get exactly that from the filters.
    if (context && !(encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && context->frame_size > 0)
        av_buffersink_set_frame_size(sink, static_cast<unsigned>(context->frame_size));
    return context;
}

} // namespace tezo
