#include "engine/StreamFilter.h"

#include "engine/ProgressReporter.h"

#include <cstdio>
#include <cstring>

namespace tezo {

bool StreamFilter::Build(const AVCodecContext* decoder, AVRational timeBase, const std::string& description,
    ProgressReporter& reporter)
{
    const bool video = decoder->codec_type == AVMEDIA_TYPE_VIDEO;
    m_timeBase = timeBase;
    const char* kind = video ? "video" : "audio";
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph) {
        reporter.Error("out of memory");
        return false;
    }
    // The same scaler quality as the ffmpeg tool.
    m_graph->scale_sws_opts = av_strdup("flags=bicubic");

    char arguments[512];
    if (video) {
        // A source that does not mark its pixels has square ones, as every player shows it;
        // left unknown, a change of size would lose the picture's shape (the scaler keeps the
        // display aspect only of a known pixel aspect).
        const AVRational aspect = decoder->sample_aspect_ratio.num > 0 && decoder->sample_aspect_ratio.den > 0
            ? decoder->sample_aspect_ratio
            : AVRational { 1, 1 };
        std::snprintf(arguments, sizeof arguments,
            "video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", decoder->width, decoder->height,
            decoder->pix_fmt, timeBase.num, timeBase.den, aspect.num, aspect.den);
        if (decoder->framerate.num > 0 && decoder->framerate.den > 0) {
            const size_t used = std::strlen(arguments);
            std::snprintf(arguments + used, sizeof arguments - used, ":frame_rate=%d/%d", decoder->framerate.num,
                decoder->framerate.den);
        }
    } else {
        AVChannelLayout layout {};
        if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, decoder->ch_layout.nb_channels);
        else
            av_channel_layout_copy(&layout, &decoder->ch_layout);
        char layoutName[128] = {};
        av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
        av_channel_layout_uninit(&layout);
        std::snprintf(arguments, sizeof arguments, "time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s",
            timeBase.num, timeBase.den, decoder->sample_rate, av_get_sample_fmt_name(decoder->sample_fmt), layoutName);
    }

    const AVFilter* source = avfilter_get_by_name(video ? "buffer" : "abuffer");
    const AVFilter* sink = avfilter_get_by_name(video ? "buffersink" : "abuffersink");
    int result = avfilter_graph_create_filter(&m_source, source, "in", arguments, nullptr, m_graph.get());
    if (result >= 0)
        result = avfilter_graph_create_filter(&m_sink, sink, "out", nullptr, nullptr, m_graph.get());
    if (result < 0) {
        reporter.Error(std::string("cannot set up the ") + kind + " filters (" + ffmpeg::ErrorText(result) + ")");
        return false;
    }

    // The description runs from the source's pad "in" to the sink's pad "out".
    ffmpeg::FilterInOutPtr outputs(avfilter_inout_alloc());
    ffmpeg::FilterInOutPtr inputs(avfilter_inout_alloc());
    if (!outputs || !inputs) {
        reporter.Error("out of memory");
        return false;
    }
    outputs->name = av_strdup("in");
    outputs->filter_ctx = m_source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = m_sink;
    AVFilterInOut* rawInputs = inputs.release();
    AVFilterInOut* rawOutputs = outputs.release();
    const std::string chain = description.empty() ? (video ? "null" : "anull") : description;
    result = avfilter_graph_parse_ptr(m_graph.get(), chain.c_str(), &rawInputs, &rawOutputs, nullptr);
    inputs.reset(rawInputs);
    outputs.reset(rawOutputs);
    if (result >= 0)
        result = avfilter_graph_config(m_graph.get(), nullptr);
    if (result < 0) {
        reporter.Error(std::string("cannot build the ") + kind + " filters \"" + chain + "\" (" + ffmpeg::ErrorText(result) + ")");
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
