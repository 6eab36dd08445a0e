/*
 * Runs a stream's frames through a libavfilter graph and hands the filtered ones out. Build comes
 * first: it makes the graph's two ends and keeps the shape, rate and time base that later frames
 * are judged by. Push sends a frame of that shape straight in; another shape goes through a second
 * StreamFilter, the adapter, whose output is drained into the same graph. The adapter is flushed
 * before the route changes or the stream ends, so that frames keep their order.
 */
#include "engine/StreamFilter.h"

#include "engine/FailureText.h"
#include "engine/ProgressReporter.h"

#include <algorithm>
#include <thread>

namespace tezo {

namespace {

// Scaling a large picture down is the heaviest work after decoding it: the picture's filters share
// it out among half the machine's cores (decoding and encoding keep the rest busy), at least one
// and at most eight. Sound filters have nothing to share out.
int FilterThreads(StreamKind kind)
{
    if (kind == StreamKind::Audio)
        return 1;
    // hardware_concurrency() may return 0 when the count is unknown; the lower bound then gives 1.
    // Twelve cores give 6 threads, 32 give 8 rather than 16.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 8);
}

} // namespace

bool StreamFilter::Build(StreamKind kind, const AVCodecContext* decoder, AVRational timeBase,
    const std::string& description, ProgressReporter& reporter, int threads)
{
    const AVRational frameRate = kind == StreamKind::Video ? decoder->framerate : AVRational { 0, 1 };
    return Build(FrameShape::OfDecoder(kind, decoder), frameRate, timeBase, description, reporter, threads);
}

bool StreamFilter::Build(const FrameShape& shape, AVRational frameRate, AVRational timeBase,
    const std::string& description, ProgressReporter& reporter, int threads)
{
    const bool video = shape.Kind() == StreamKind::Video;
    m_kind = shape.Kind();
    m_shape = shape;
    m_frameRate = frameRate;
    m_reporter = &reporter;
    const std::string filters = std::string(KindName(m_kind)) + " filters";
    m_timeBase = timeBase;
    m_graph.reset(avfilter_graph_alloc());
    if (!m_graph) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    // The same scaler quality as the ffmpeg tool; the scaler and the filters that can work in
    // slices share them out among a few threads.
    if (threads <= 0)
        threads = FilterThreads(m_kind);
    // Kept after 0 has been resolved, so that an adapter built later gets the same count.
    m_threads = threads;
    m_graph->scale_sws_opts = av_strdup(("flags=bicubic:threads=" + std::to_string(threads)).c_str());
    // Set before the first filter is created, because the graph sets up its threading at that
    // point.
    m_graph->nb_threads = threads;

    const std::string arguments = shape.SourceArguments(timeBase, frameRate);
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
    // Seen from the chain's side: the source's output feeds its "in", and its "out" feeds the
    // sink.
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
    if (!frame) {
        // The adapter's last frames must enter the graph before it closes, and they may still move
        // m_endPts. AVERROR_EOF is only the adapter's ordinary end.
        const int flushed = TakeFromAdapter(true);
        if (flushed < 0 && flushed != AVERROR_EOF)
            return flushed;
        return av_buffersrc_close(m_source, m_endPts, AV_BUFFERSRC_FLAG_PUSH);
    }
    const FrameShape shape = FrameShape::OfFrame(m_kind, frame);
    if (shape.Matches(m_shape)) {
        // Back in the announced shape: what the adapter still holds comes first.
        const int flushed = TakeFromAdapter(true);
        if (flushed < 0 && flushed != AVERROR_EOF)
            return flushed;
        return PushIntoGraph(frame);
    }
    // Successive frames of one odd shape share an adapter. With a graph built for 1280x720, a
    // first 640x480 frame starts one, the next 640x480 frame reuses it, and a 1280x720 frame ends
    // it.
    if (!m_adapter || !shape.Matches(m_adapterShape)) {
        const int started = StartAdapter(shape);
        if (started < 0)
            return started;
    }
    const int result = m_adapter->Push(frame);
    if (result < 0)
        return result;
    return TakeFromAdapter(false);
}

int StreamFilter::PushIntoGraph(AVFrame* frame)
{
    // Read before the frame is handed over, since the graph takes its data. Sound is measured by
    // its samples: pts 96000 with 1024 samples at 48000 Hz and a 1/48000 time base ends at 97024.
    // An earlier end never lowers m_endPts.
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

// The flush also drops the old adapter, so none is left when the new build fails; Build has then
// printed the reason, and AVERROR(EINVAL) only passes the failure on.
int StreamFilter::StartAdapter(const FrameShape& shape)
{
    const int flushed = TakeFromAdapter(true);
    if (flushed < 0 && flushed != AVERROR_EOF)
        return flushed;
    if (!m_adapted) {
        m_adapted = ffmpeg::MakeFrame();
        if (!m_adapted)
            return AVERROR(ENOMEM);
    }
    // exchange() lets just one of the graphs sharing the flag print this, even when several change
    // shape at once.
    if (!m_changeReported->exchange(true)) {
        const bool video = m_kind == StreamKind::Video;
        m_reporter->Warning(std::string(video ? "the picture" : "the sound") + " changes from " + m_shape.Describe() +
            " to " + shape.Describe() + " during the source: " +
            (video ? "such pictures are fitted into " : "such sound is converted to ") + m_shape.Describe());
    }
    auto adapter = std::make_unique<StreamFilter>();
    if (!adapter->Build(shape, m_frameRate, m_timeBase, shape.ChainTo(m_shape), *m_reporter, m_threads))
        return AVERROR(EINVAL);
    m_adapter = std::move(adapter);
    m_adapterShape = shape;
    return 0;
}

// Returns 0 when there is no adapter or it merely needs more input. A flush that went well ends in
// AVERROR_EOF, which the callers accept; other negative values are failures.
int StreamFilter::TakeFromAdapter(bool flush)
{
    if (!m_adapter)
        return 0;
    int result = flush ? m_adapter->Push(nullptr) : 0;
    const AVRational adapterBase = av_buffersink_get_time_base(m_adapter->Sink());
    while (result >= 0) {
        result = m_adapter->Pull(m_adapted.get());
        if (result < 0)
            break;
        AVFrame* frame = m_adapted.get();
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(frame->pts, adapterBase, m_timeBase);
        result = PushIntoGraph(frame);
        // Empties the frame for the next Pull, also when the graph refused it and left its data in
        // place.
        av_frame_unref(frame);
    }
    if (flush)
        m_adapter.reset();
    return result == AVERROR(EAGAIN) ? 0 : result;
}

int StreamFilter::Pull(AVFrame* frame) { return av_buffersink_get_frame(m_sink, frame); }

} // namespace tezo
