#include "engine/StreamFilter.h"

#include "engine/ChannelLayout.h"
#include "engine/FailureText.h"
#include "engine/ProgressReporter.h"
#include "engine/TextFormat.h"

namespace tezo {

namespace {

// What the graph's source learns about the frames it will be given.
std::string SourceArguments(StreamKind kind, const AVCodecContext* decoder, AVRational timeBase)
{
    if (kind == StreamKind::Audio) {
        ChannelLayout layout;
        layout.CopyKnown(decoder->ch_layout);
        return TextFormat::Printf("time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", timeBase.num,
            timeBase.den, decoder->sample_rate, av_get_sample_fmt_name(decoder->sample_fmt), layout.Name().c_str());
    }
    // A source that does not mark its pixels has square ones, as every player shows it; left
    // unknown, a change of size would lose the picture's shape (the scaler keeps the display
    // aspect only of a known pixel aspect).
    const AVRational aspect = decoder->sample_aspect_ratio.num > 0 && decoder->sample_aspect_ratio.den > 0
        ? decoder->sample_aspect_ratio
        : AVRational { 1, 1 };
    std::string arguments = TextFormat::Printf("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
        decoder->width, decoder->height, decoder->pix_fmt, timeBase.num, timeBase.den, aspect.num, aspect.den);
    if (decoder->framerate.num > 0 && decoder->framerate.den > 0)
        arguments += TextFormat::Printf(":frame_rate=%d/%d", decoder->framerate.num, decoder->framerate.den);
    return arguments;
}

} // namespace

bool StreamFilter::Build(StreamKind kind, const AVCodecContext* decoder, AVRational timeBase,
    const std::string& description, ProgressReporter& reporter)
{
    const bool video = kind == StreamKind::Video;
    const std::string filters = std::string(KindName(kind)) + " filters";
    m_timeBase = timeBase;
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    // The same scaler quality as the ffmpeg tool.
    m_graph->scale_sws_opts = av_strdup("flags=bicubic");

    const std::string arguments = SourceArguments(kind, decoder, timeBase);
    const AVFilter* source = avfilter_get_by_name(video ? "buffer" : "abuffer");
    const AVFilter* sink = avfilter_get_by_name(video ? "buffersink" : "abuffersink");
    int result = avfilter_graph_create_filter(&m_source, source, "in", arguments.c_str(), nullptr, m_graph.get());
    if (result >= 0)
        result = avfilter_graph_create_filter(&m_sink, sink, "out", nullptr, nullptr, m_graph.get());
    if (result < 0) {
        reporter.Error(FailureText::Cannot("set up the " + filters, result));
        return false;
    }

    // The description runs from the source's pad "in" to the sink's pad "out".
    ffmpeg::FilterInOutPtr outputs(avfilter_inout_alloc());
    ffmpeg::FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    const std::string chain = description.empty() ? (video ? "null" : "anull") : description;
    result = avfilter_graph_parse_ptr(m_graph.get(), chain.c_str(), ffmpeg::InOut(inputs), ffmpeg::InOut(outputs), nullptr);
    if (result >= 0)
        result = avfilter_graph_config(m_graph.get(), nullptr);
    if (result < 0) {
        reporter.Error(FailureText::Cannot("build the " + filters + " \"" + chain + "\"", result));
        return false;
    }
    return true;
}

int StreamFilter::Push(AVFrame* frame)
{
    if (!frame)
        return av_buffersrc_close(m_source, m_endPts, AV_BUFFERSRC_FLAG_PUSH);
    if (frame->pts != AV_NOPTS_VALUE) {
        int64_t length = frame->pkt_duration;
        if (frame->nb_samples > 0 && frame->sample_rate > 0)
            length = av_rescale_q(frame->nb_samples, AVRational { 1, frame->sample_rate }, m_timeBase);
        const int64_t end = frame->pts + (length > 0 ? length : 0);
        if (m_endPts == AV_NOPTS_VALUE || end > m_endPts)
            m_endPts = end;
    }
    return av_buffersrc_add_frame_flags(m_source, frame, 0);
}

int StreamFilter::Pull(AVFrame* frame) { return av_buffersink_get_frame(m_sink, frame); }

} // namespace tezo
