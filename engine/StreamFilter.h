#pragma once
// One filter graph from a decoded stream to its encoder: trimming, deinterlacing, cropping,
// scaling, padding, frame-rate and format conversion for video; trimming, resampling and
// channel mixing for audio.

#include "media/FFmpeg.h"
#include "engine/StreamKind.h"

#include <string>

namespace tezo {

class ProgressReporter;

class StreamFilter {
public:
    // Builds "buffer -> description -> buffersink" (or the audio pair) from a decoder's output.
    // `timeBase` is the time base of the frames that will be pushed. Returns false, after
    // printing an error line, when the graph cannot be built.
    bool Build(StreamKind kind, const AVCodecContext* decoder, AVRational timeBase, const std::string& description,
        ProgressReporter& reporter);

    // Passes a decoded frame into the graph (null at the end of the stream, which then ends
    // where the last frame ended, so that a constant-rate filter keeps the last picture).
    int Push(AVFrame* frame);
    // Takes a filtered frame; AVERROR(EAGAIN) when more input is needed, AVERROR_EOF at the end.
    int Pull(AVFrame* frame);

    // The graph's end, which tells the encoder what the frames will be like. Owned by the graph.
    AVFilterContext* Sink() const { return m_sink; }

private:
    ffmpeg::FilterGraphPtr m_graph;
    AVFilterContext* m_source = nullptr; // owned by m_graph, which never moves
    AVFilterContext* m_sink = nullptr;   // owned by m_graph, which never moves
    AVRational m_timeBase { 1, 1 };      // of the pushed frames
    int64_t m_endPts = AV_NOPTS_VALUE;   // where the last pushed frame ends
};

} // namespace tezo
