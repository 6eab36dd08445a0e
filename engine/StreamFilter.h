#pragma once
// One filter graph from a decoded stream to its encoder: trimming, deinterlacing, cropping,
// scaling, padding, frame-rate and format conversion for video; trimming, resampling and
// channel mixing for audio.
//
// The graph is built for the frames the decoder announced. Frames that arrive in another shape
// (a picture size, pixel format, sample rate or channel layout that changes mid-stream) first
// pass through an adapter graph that brings them to that shape, so that what reaches the encoder
// never changes.

#include "ffmpeg/FFmpeg.h"
#include "engine/FrameShape.h"
#include "engine/StreamKind.h"

#include <atomic>
#include <memory>
#include <string>

namespace tezo {

class ProgressReporter;

class StreamFilter {
public:
    // Builds "buffer -> description -> buffersink" (or the audio pair) from a decoder's output.
    // `timeBase` is the time base of the frames that will be pushed. Returns false, after
    // printing an error line, when the graph cannot be built. The reporter must outlive this
    // object (an adapter built later reports through it). `threads`: how many threads the
    // scaler and the filters that work in slices share out a frame among; 0 for as many as
    // suits the machine.
    bool Build(StreamKind kind, const AVCodecContext* decoder, AVRational timeBase, const std::string& description,
        ProgressReporter& reporter, int threads = 0);
    // The same for frames of `shape` at `frameRate` (video, may be 0/1), such as another graph's output.
    bool Build(const FrameShape& shape, AVRational frameRate, AVRational timeBase, const std::string& description,
        ProgressReporter& reporter, int threads = 0);
    // Graphs that share out one stream's frames say once, together, that the stream changes shape.
    // `reported` must outlive this object.
    void ShareChangeWarning(std::atomic<bool>& reported) { m_changeReported = &reported; }

    // Passes a decoded frame into the graph, taking its data (null at the end of the stream,
    // which then ends where the last frame ended, so that a constant-rate filter keeps the last
    // picture). A frame of another shape than the decoder announced is adapted first.
    int Push(AVFrame* frame);
    // Takes a filtered frame; AVERROR(EAGAIN) when more input is needed, AVERROR_EOF at the end.
    int Pull(AVFrame* frame);

    // The graph's end, which tells the encoder what the frames will be like. Owned by the graph.
    AVFilterContext* Sink() const { return m_sink; }

private:
    int PushIntoGraph(AVFrame* frame);
    // An adapter for frames of `shape`, replacing the one before (whose frames it flushes).
    int StartAdapter(const FrameShape& shape);
    // Moves what the adapter has ready into the graph; with `flush`, ends the adapter first and
    // lets it go afterwards.
    int TakeFromAdapter(bool flush);

    StreamKind m_kind = StreamKind::Video;
    FrameShape m_shape;                  // of the frames the graph was built for
    AVRational m_frameRate { 0, 1 };
    int m_threads = 1;
    ProgressReporter* m_reporter = nullptr;
    ffmpeg::FilterGraphPtr m_graph;
    AVFilterContext* m_source = nullptr; // owned by m_graph, which never moves
    AVFilterContext* m_sink = nullptr;   // owned by m_graph, which never moves
    AVRational m_timeBase { 1, 1 };      // of the pushed frames
    int64_t m_endPts = AV_NOPTS_VALUE;   // where the last pushed frame ends

    // Frames of another shape go through the adapter, built for their shape.
    std::unique_ptr<StreamFilter> m_adapter;
    FrameShape m_adapterShape;
    ffmpeg::FramePtr m_adapted;
    std::atomic<bool> m_ownChangeReported { false };
    std::atomic<bool>* m_changeReported = &m_ownChangeReported;
};

} // namespace tezo
