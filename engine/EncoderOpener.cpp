#include "engine/EncoderOpener.h"

#include "engine/CodecSettings.h"
#include "engine/FailureText.h"
#include "engine/LibraryLog.h"
#include "engine/PixelFormats.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace tezo {

namespace {

// A quantizer matrix the encoder owns (and frees); null when memory ran out.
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
            reporter.Error(FailureText::Option("rc_override", text, "start,end,q entries separated by '/' are expected"));
            return false;
        }
        RcOverride entry {};
        entry.start_frame = start;
        entry.end_frame = end;
        entry.qscale = q > 0 ? q : 0;
        entry.quality_factor = q > 0 ? 1.0f : -q / 100.0f;
        entries.push_back(entry);
    }
    // The encoder owns (and frees) the list.
    encoder->rc_override = static_cast<RcOverride*>(av_malloc_array(entries.size(), sizeof(RcOverride)));
    if (!encoder->rc_override)
        return false;
    std::copy(entries.begin(), entries.end(), encoder->rc_override);
    encoder->rc_override_count = static_cast<int>(entries.size());
    return true;
}

// Whether the encoder has an option of its own named `name` (libx264's "stats": where it keeps
// its two-pass statistics, by default a file in the working folder).
bool HasPrivateOption(const AVCodec* codec, const char* name)
{
    return codec->priv_class &&
        av_opt_find(const_cast<AVClass**>(&codec->priv_class), name, nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

// A context for `codec` with the settings every encoder shares; null after an error line.
ffmpeg::CodecContextPtr NewContext(const EngineOptions& options, const AVCodec* codec, const AVOutputFormat* muxer,
    ProgressReporter& reporter)
{
    ffmpeg::CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        reporter.Error(FailureText::OutOfMemory());
        return nullptr;
    }
    context->thread_count = options.threads;
    if (muxer->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return context;
}

// The MPEG-1, MPEG-2 and MPEG-4 encoders can encode a picture in slices side by side. Every slice
// costs a hand-over between threads per picture, which a small picture does not repay: one slice
// per eight rows of macroblocks, at most one per core. (-threads sets the count itself.)
void ShareOutSlices(AVCodecContext* context, const AVCodec* codec, const EngineOptions& options)
{
    const bool mpeg = codec->id == AV_CODEC_ID_MPEG1VIDEO || codec->id == AV_CODEC_ID_MPEG2VIDEO ||
        codec->id == AV_CODEC_ID_MPEG4;
    if (options.threads > 0 || !mpeg || !(codec->capabilities & AV_CODEC_CAP_SLICE_THREADS))
        return;
    constexpr int kMacroblockRowsPerSlice = 8;
    const int rows = (context->height + 15) / 16;
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    context->thread_type = FF_THREAD_SLICE;
    context->thread_count = std::clamp(rows / kMacroblockRowsPerSlice, 1, cores);
}

// What the library's rate control says when a second pass's bit rate cannot be kept.
constexpr char kRateTooLowMessage[] = "bitrate too low for this video";

// Opens the set-up context; null after an error line that names the settings it refused.
ffmpeg::CodecContextPtr Open(ffmpeg::CodecContextPtr context, const AVCodec* codec, ProgressReporter& reporter)
{
    // The library's own rate control, when the first pass's statistics show that the bit rate
    // cannot be kept, says so and refuses to open; FFmpeg 5.1 then frees its buffers twice while
    // it cleans up, and the process aborts. The engine ends before that, in its own words.
    std::optional<LibraryLog::FatalMessage> rateRefusal;
    if (context->flags & AV_CODEC_FLAG_PASS2)
        rateRefusal.emplace(kRateTooLowMessage,
            TextFormat::Printf("the bit rate of %lld kbit/s is too low for this video: the video encoder %s cannot keep to it "
                               "in the second pass; choose a higher bit rate",
                static_cast<long long>(context->bit_rate / 1000), codec->name));
    const int result = avcodec_open2(context.get(), codec, nullptr);
    rateRefusal.reset();
    if (result >= 0)
        return context;
    const bool video = context->codec_type == AVMEDIA_TYPE_VIDEO;
    const std::string settings = video
        ? TextFormat::Printf("%dx%d %s at %.3f frames per second", context->width, context->height,
              av_get_pix_fmt_name(context->pix_fmt), av_q2d(context->framerate))
        : TextFormat::Printf("%d Hz, %d channels", context->sample_rate, context->ch_layout.nb_channels);
    reporter.Error(std::string("the ") + (video ? "video" : "audio") + " encoder " + codec->name +
        " does not accept these settings (" + FailureText::Reason(result) + ", " + settings + ")");
    return nullptr;
}

} // namespace

ffmpeg::CodecContextPtr EncoderOpener::OpenVideo(const EngineOptions& options, const AVCodec* codec,
    AVFilterContext* sink, const AVOutputFormat* muxer, PassRole pass, const std::string& statsIn,
    const std::string& statsFile, ProgressReporter& reporter)
{
    ffmpeg::CodecContextPtr context = NewContext(options, codec, muxer, reporter);
    if (!context)
        return nullptr;
    context->width = av_buffersink_get_w(sink);
    context->height = av_buffersink_get_h(sink);
    ShareOutSlices(context.get(), codec, options);
    context->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(sink));
    context->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(sink);
    AVRational rate = av_buffersink_get_frame_rate(sink);
    if (rate.num <= 0 || rate.den <= 0)
        rate = AVRational { 25, 1 };
    context->framerate = rate;
    context->time_base = options.videoSync == 0 ? av_buffersink_get_time_base(sink) : av_inv_q(rate);
    if (IsFullRangeJpegFormat(context->pix_fmt))
        context->color_range = AVCOL_RANGE_JPEG;
    if (!CodecSettings::Apply(context.get(), options.videoEncoder, "video encoder", reporter))
        return nullptr;
    if (options.intraMatrix.size() == 64)
        context->intra_matrix = MakeMatrix(options.intraMatrix);
    if (options.interMatrix.size() == 64)
        context->inter_matrix = MakeMatrix(options.interMatrix);
    if (!options.rcOverride.empty() && !ApplyRateOverride(context.get(), options.rcOverride, reporter))
        return nullptr;
    if (pass != PassRole::Single && !statsFile.empty() && HasPrivateOption(codec, "stats") &&
        av_opt_set(context->priv_data, "stats", statsFile.c_str(), 0) < 0) {
        reporter.Error(FailureText::Option("pass", "2", std::string("the encoder ") + codec->name +
            " cannot keep its statistics in \"" + statsFile + "\""));
        return nullptr;
    }
    if (pass == PassRole::First)
        context->flags |= AV_CODEC_FLAG_PASS1;
    if (pass == PassRole::Second) {
        context->flags |= AV_CODEC_FLAG_PASS2;
        // The encoder only reads the statistics (and never frees them); the caller keeps them.
        context->stats_in = const_cast<char*>(statsIn.c_str());
    }
    return Open(std::move(context), codec, reporter);
}

ffmpeg::CodecContextPtr EncoderOpener::OpenAudio(const EngineOptions& options, const AVCodec* codec,
    AVFilterContext* sink, const AVOutputFormat* muxer, ProgressReporter& reporter)
{
    ffmpeg::CodecContextPtr context = NewContext(options, codec, muxer, reporter);
    if (!context)
        return nullptr;
    context->sample_fmt = static_cast<AVSampleFormat>(av_buffersink_get_format(sink));
    context->sample_rate = av_buffersink_get_sample_rate(sink);
    if (av_buffersink_get_ch_layout(sink, &context->ch_layout) < 0) {
        reporter.Error(FailureText::OutOfMemory());
        return nullptr;
    }
    context->time_base = AVRational { 1, context->sample_rate };
    if (!CodecSettings::Apply(context.get(), options.audioEncoder, "audio encoder", reporter))
        return nullptr;
    context = Open(std::move(context), codec, reporter);
    // Encoders that take fixed-size frames get exactly that from the filters.
    if (context && !(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && context->frame_size > 0)
        av_buffersink_set_frame_size(sink, static_cast<unsigned>(context->frame_size));
    return context;
}

} // namespace tezo
