#include "engine/FilterChain.h"

#include "engine/ChannelLayout.h"
#include "engine/FailureText.h"
#include "engine/PixelFormats.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tezo {

namespace {

std::string Join(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : ",") + part;
    return joined;
}

std::string TrimFilter(const char* name, TrimRange trim)
{
    std::string cut;
    if (trim.start >= 0)
        cut = TextFormat::Printf("start=%.6f", trim.start);
    if (trim.end > 0)
        cut += TextFormat::Printf("%send=%.6f", cut.empty() ? "" : ":", trim.end);
    return cut.empty() ? cut : std::string(name) + "=" + cut;
}

// "the encoder <name> <what>", where an option asks what the chosen encoder cannot do.
std::string EncoderText(const AVCodec* encoder, const char* what)
{
    return std::string("the encoder ") + encoder->name + " " + what;
}

// ---- Video ----

// The pixel formats an encoder takes; JPEG encoders only their full-range ones, which every
// viewer shows correctly.
std::vector<AVPixelFormat> EncoderPixelFormats(const AVCodec* encoder)
{
    std::vector<AVPixelFormat> formats;
    if (!encoder->pix_fmts)
        return formats;
    const bool jpeg = encoder->id == AV_CODEC_ID_MJPEG;
    for (const AVPixelFormat* format = encoder->pix_fmts; *format != AV_PIX_FMT_NONE; ++format)
        if (!jpeg || IsFullRangeJpegFormat(*format))
            formats.push_back(*format);
    if (formats.empty())
        formats.push_back(encoder->pix_fmts[0]);
    return formats;
}

// The pixel format asked for, else the encoder's best for the source's. AV_PIX_FMT_NONE after
// an error line.
AVPixelFormat ChoosePixelFormat(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const std::vector<AVPixelFormat> supported = EncoderPixelFormats(encoder);
    if (!options.pixelFormat.empty()) {
        const AVPixelFormat wanted = av_get_pix_fmt(options.pixelFormat.c_str());
        const bool accepted = supported.empty() || std::find(supported.begin(), supported.end(), wanted) != supported.end();
        if (!accepted) {
            reporter.Error(FailureText::Option("pix_fmt", options.pixelFormat,
                EncoderText(encoder, "cannot take this pixel format")));
            return AV_PIX_FMT_NONE;
        }
        return wanted;
    }
    if (supported.empty())
        return decoder->pix_fmt;
    std::vector<AVPixelFormat> list = supported;
    list.push_back(AV_PIX_FMT_NONE);
    const AVPixelFormat best = avcodec_find_best_pix_fmt_of_list(list.data(), decoder->pix_fmt, 0, nullptr);
    return best == AV_PIX_FMT_NONE ? supported.front() : best;
}

AVRational ChooseFrameRate(const EngineOptions& options, const AVCodecContext* decoder, const AVCodec* encoder,
    ProgressReporter& reporter)
{
    const bool asked = options.frameRateNum > 0;
    AVRational rate = asked ? AVRational { options.frameRateNum, options.frameRateDen } : decoder->framerate;
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 240)
        rate = AVRational { 25, 1 };
    if (rate.num > 65535 || rate.den > 65535)
        rate = av_d2q(av_q2d(rate), 65535);
    if (encoder->supported_framerates) {
        const int nearest = av_find_nearest_q_idx(rate, encoder->supported_framerates);
        const AVRational allowed = encoder->supported_framerates[nearest];
        if (av_cmp_q(allowed, rate) != 0) {
            if (asked)
                reporter.Warning(TextFormat::Printf("the encoder %s cannot use %.3f frames per second; %.3f is used",
                    encoder->name, av_q2d(rate), av_q2d(allowed)));
            rate = allowed;
        }
    }
    return rate;
}

// ---- Audio ----

bool SameLayoutIn(const AVChannelLayout* list, const AVChannelLayout& layout)
{
    for (; list && list->nb_channels; ++list)
        if (av_channel_layout_compare(list, &layout) == 0)
            return true;
    return false;
}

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
    int nearest = 0;
    for (const int* candidate = encoder->supported_samplerates; *candidate; ++candidate) {
        if (*candidate == rate)
            return rate;
        if (!nearest || std::abs(*candidate - rate) < std::abs(nearest - rate))
            nearest = *candidate;
    }
    if (options.sampleRate > 0) {
        reporter.Error(FailureText::Option("ar", TextFormat::Integer(rate),
            EncoderText(encoder, "cannot use this sample rate")));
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
    ChannelLayout layout;
    if (decoder->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && decoder->ch_layout.nb_channels == channels)
        layout.CopyFrom(decoder->ch_layout);
    else
        layout.SetDefault(channels);
    if (!encoder->ch_layouts || SameLayoutIn(encoder->ch_layouts, layout.Get()))
        return layout.Name();

    const AVChannelLayout* choice = nullptr;
    for (const AVChannelLayout* candidate = encoder->ch_layouts; candidate->nb_channels && !choice; ++candidate)
        if (candidate->nb_channels == channels)
            choice = candidate;
    if (!choice && options.channels > 0) {
        reporter.Error(FailureText::Option("ac", TextFormat::Integer(channels),
            EncoderText(encoder, "cannot write this many channels")));
        return {};
    }
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (!choice && SameLayoutIn(encoder->ch_layouts, stereo))
        choice = &stereo;
    if (!choice)
        choice = encoder->ch_layouts;
    layout.CopyFrom(*choice);
    return layout.Name();
}

} // namespace

std::optional<std::string> FilterChain::Video(const EngineOptions& options, const AVCodecContext* decoder, int rotation,
    const AVCodec* encoder, TrimRange trim, ProgressReporter& reporter, std::string* scaleAhead)
{
    if (scaleAhead)
        scaleAhead->clear();
    std::vector<std::string> parts;
    const std::string cut = TrimFilter("trim", trim);
    if (!cut.empty())
        parts.push_back(cut);
    if (options.deinterlace)
        parts.push_back("yadif");

    // The picture is turned upright first, as players show it: crop and size then mean what the
    // user sees.
    int width = decoder->width;
    int height = decoder->height;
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
            reporter.Error(TextFormat::Printf("cropping %d, %d, %d and %d pixels leaves nothing of the %dx%d picture",
                options.crop.top, options.crop.bottom, options.crop.left, options.crop.right, decoder->width,
                decoder->height));
            return std::nullopt;
        }
        parts.push_back(TextFormat::Printf("crop=%d:%d:%d:%d", width, height, options.crop.left, options.crop.top));
    }
    const int croppedWidth = width;
    const int croppedHeight = height;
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
        return std::nullopt;
    // The whole encoded picture must be a multiple of the chroma block.
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format);
    const int alignX = layout ? 1 << layout->log2_chroma_w : 1;
    const int alignY = layout ? 1 << layout->log2_chroma_h : 1;
    const int padX = options.pad.left + options.pad.right;
    const int padY = options.pad.top + options.pad.bottom;
    width = std::max(alignX, width - (width + padX) % alignX);
    height = std::max(alignY, height - (height + padY) % alignY);

    if (width != croppedWidth || height != croppedHeight) {
        parts.push_back(TextFormat::Printf("scale=%d:%d", width, height));
        // Scaling goes straight to the encoder's pixel format, as in the chain, and only cutting
        // by time (which does not care about the size) comes before it.
        if (scaleAhead && !options.deinterlace && rotation == 0 && !options.crop.Any())
            *scaleAhead = TextFormat::Printf("scale=%d:%d,format=pix_fmts=%s", width, height, av_get_pix_fmt_name(format));
    }
    if (options.pad.Any())
        parts.push_back(TextFormat::Printf("pad=%d:%d:%d:%d:color=0x%s", width + padX, height + padY, options.pad.left,
            options.pad.top, options.padColor.c_str()));
    if (options.aspectNum > 0)
        parts.push_back(TextFormat::Printf("setdar=dar=%d/%d", options.aspectNum, options.aspectDen));
    if (options.topFieldFirst >= 0)
        parts.push_back(options.topFieldFirst ? "setfield=tff" : "setfield=bff");
    if (options.videoSync != 0) {
        const AVRational rate = ChooseFrameRate(options, decoder, encoder, reporter);
        parts.push_back(TextFormat::Printf("fps=fps=%d/%d", rate.num, rate.den));
    }
    parts.push_back(TextFormat::Printf("format=pix_fmts=%s", av_get_pix_fmt_name(format)));
    return Join(parts);
}

std::optional<std::string> FilterChain::Audio(const EngineOptions& options, const AVCodecContext* decoder,
    const AVCodec* encoder, TrimRange trim, bool alignToVideo, ProgressReporter& reporter)
{
    std::vector<std::string> parts;
    const std::string cut = TrimFilter("atrim", trim);
    if (!cut.empty())
        parts.push_back(cut);
    // Formats such as AVI store no start time for the sound: sound that begins later than the
    // picture (or leaves a gap) would play early. Silence filled in from timestamp 0 keeps the
    // two together in every format; stretching stays off unless asked for.
    const bool fillFromStart = SoundFollowsPicture(options, alignToVideo);
    if (options.audioSyncSamples > 0 || fillFromStart)
        parts.push_back(TextFormat::Printf("aresample=async=%d", std::max(1, options.audioSyncSamples)) +
            (fillFromStart ? ":first_pts=0" : ""));
    const int rate = ChooseSampleRate(options, decoder, encoder, reporter);
    const std::string layout = rate > 0 ? ChooseChannelLayout(options, decoder, encoder, reporter) : std::string();
    if (layout.empty())
        return std::nullopt;
    parts.push_back(TextFormat::Printf("aformat=sample_fmts=%s:sample_rates=%d:channel_layouts=%s",
        av_get_sample_fmt_name(ChooseSampleFormat(decoder, encoder)), rate, layout.c_str()));
    return Join(parts);
}

bool FilterChain::SoundFollowsPicture(const EngineOptions& options, bool alignToVideo)
{
    return alignToVideo && !options.copyTimestamps;
}

} // namespace tezo
