#pragma once
// What a decoded stream's frames are like, as far as a filter graph built for them depends on
// it: a picture's size and pixel format, a sound's sample rate, sample format and channel layout.
// Broadcast recordings (SD breaks in an HD programme) and joined files change these mid-stream.

#include "ffmpeg/FFmpeg.h"
#include "engine/StreamKind.h"

#include <string>

namespace tezo {

class FrameShape {
public:
    // What a decoder said when it was opened; what the first frames are like.
    static FrameShape OfDecoder(StreamKind kind, const AVCodecContext* decoder);
    // What one decoded frame is like.
    static FrameShape OfFrame(StreamKind kind, const AVFrame* frame);
    // What the frames a filter graph's end delivers are like.
    static FrameShape OfSink(StreamKind kind, const AVFilterContext* sink);

    // Whether frames of `other` can go into a graph built for this shape. The pixel aspect does
    // not count: frames carry their own, and a graph takes any.
    bool Matches(const FrameShape& other) const;

    // The arguments of the graph's source ("buffer" or "abuffer") for frames of this shape with
    // timestamps in `timeBase`; `frameRate` (video, may be 0/1) as far as known.
    std::string SourceArguments(AVRational timeBase, AVRational frameRate) const;

    // The filters that bring frames of this shape to `target`: a picture is scaled to fit the
    // target's size with its shape kept (black bars where the two shapes differ) and takes the
    // target's pixel format and pixel aspect; sound is resampled and remixed.
    std::string ChainTo(const FrameShape& target) const;

    StreamKind Kind() const { return m_kind; }

    // "720x576 yuv420p" or "48000 Hz stereo", for messages.
    std::string Describe() const;

private:
    // Decoders and frames tell the same facts; `format` is the pixel or the sample format.
    static FrameShape Of(StreamKind kind, int width, int height, int format, AVRational pixelAspect, int sampleRate,
        const AVChannelLayout& layout);

    StreamKind m_kind = StreamKind::Video;
    // Video.
    int m_width = 0;
    int m_height = 0;
    int m_pixelFormat = -1;
    AVRational m_pixelAspect { 1, 1 }; // square where the source does not say
    // Audio.
    int m_sampleRate = 0;
    int m_sampleFormat = -1;
    std::string m_layout; // the layout's name; unknown orders as the usual layout of their count
};

} // namespace tezo
