/*
 * Reduces decoders, frames and filter graph ends to one comparable description, and writes the
 * filter texts that depend on it. The three Of... readers all go through Of, so a shape taken from
 * a decoder can be compared with one taken from a frame. SourceArguments describes the frames that
 * enter a graph, and ChainTo gives the filters that turn them into another shape of the same kind.
 */
#include "engine/FrameShape.h"

#include "engine/ChannelLayout.h"
#include "engine/TextFormat.h"

#include <algorithm>
#include <cmath>

namespace tezo {

namespace {

// A source that does not mark its pixels has square ones, as every player shows it.
AVRational KnownPixelAspect(AVRational aspect)
{
    return aspect.num > 0 && aspect.den > 0 ? aspect : AVRational { 1, 1 };
}

// Layouts are kept and compared as names, so the unknown orders must first become known ones;
// otherwise a frame and its decoder could describe the same sound differently.
std::string LayoutName(const AVChannelLayout& layout)
{
    ChannelLayout known;
    known.CopyKnown(layout);
    return known.Name();
}

const char* SampleFormatName(int format)
{
    const char* name = av_get_sample_fmt_name(static_cast<AVSampleFormat>(format));
    return name ? name : "none";
}

const char* PixelFormatName(int format)
{
    const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(format));
    return name ? name : "none";
}

// An even number of pixels near `value`, at least 2 and at most `limit`.
int EvenAtMost(double value, int limit)
{
    // Halving, rounding and doubling gives the nearest even number: 405.4 becomes 202.7, then 203,
    // then 406. The limit is applied last and wins over evenness, so an odd limit can come back as
    // it is.
    const int even = std::max(2, static_cast<int>(std::lround(value / 2.0)) * 2);
    return std::min(even, limit);
}

} // namespace

FrameShape FrameShape::OfDecoder(StreamKind kind, const AVCodecContext* decoder)
{
    const int format = kind == StreamKind::Video ? static_cast<int>(decoder->pix_fmt) : static_cast<int>(decoder->sample_fmt);
    return Of(kind, decoder->width, decoder->height, format, decoder->sample_aspect_ratio, decoder->sample_rate,
        decoder->ch_layout);
}

FrameShape FrameShape::OfFrame(StreamKind kind, const AVFrame* frame)
{
    return Of(kind, frame->width, frame->height, frame->format, frame->sample_aspect_ratio, frame->sample_rate,
        frame->ch_layout);
}

FrameShape FrameShape::OfSink(StreamKind kind, const AVFilterContext* sink)
{
    // The sink fills this layout with a copy that belongs to the caller. Of keeps just its name,
    // so the copy can be released before returning; for video it stays empty and releasing it does
    // nothing.
    AVChannelLayout layout {};
    if (kind == StreamKind::Audio)
        av_buffersink_get_ch_layout(sink, &layout);
    FrameShape shape = Of(kind, av_buffersink_get_w(sink), av_buffersink_get_h(sink), av_buffersink_get_format(sink),
        av_buffersink_get_sample_aspect_ratio(sink), av_buffersink_get_sample_rate(sink), layout);
    av_channel_layout_uninit(&layout);
    return shape;
}

FrameShape FrameShape::Of(StreamKind kind, int width, int height, int format, AVRational pixelAspect, int sampleRate,
    const AVChannelLayout& layout)
{
    FrameShape shape;
    shape.m_kind = kind;
    // Only the fields of the shape's own kind are set; the others keep their defaults, and Matches
    // does not look at them.
    if (kind == StreamKind::Video) {
        shape.m_width = width;
        shape.m_height = height;
        shape.m_pixelFormat = format;
        shape.m_pixelAspect = KnownPixelAspect(pixelAspect);
    } else {
        shape.m_sampleRate = sampleRate;
        shape.m_sampleFormat = format;
        shape.m_layout = LayoutName(layout);
    }
    return shape;
}

bool FrameShape::Matches(const FrameShape& other) const
{
    if (m_kind != other.m_kind)
        return false;
    if (m_kind == StreamKind::Video)
        return m_width == other.m_width && m_height == other.m_height && m_pixelFormat == other.m_pixelFormat;
    return m_sampleRate == other.m_sampleRate && m_sampleFormat == other.m_sampleFormat && m_layout == other.m_layout;
}

std::string FrameShape::SourceArguments(AVRational timeBase, AVRational frameRate) const
{
    if (m_kind == StreamKind::Audio)
        return TextFormat::Printf("time_base=%d/%d:sample_rate=%d:sample_fmt=%s:channel_layout=%s", timeBase.num,
            timeBase.den, m_sampleRate, SampleFormatName(m_sampleFormat), m_layout.c_str());
    // Left unknown, the pixel aspect would lose the picture's shape in a change of size (the
    // scaler keeps the display aspect only of a known pixel aspect).
    std::string arguments = TextFormat::Printf("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d", m_width,
        m_height, m_pixelFormat, timeBase.num, timeBase.den, m_pixelAspect.num, m_pixelAspect.den);
    // An unknown rate such as 0/1 is left out of the arguments.
    if (frameRate.num > 0 && frameRate.den > 0)
        arguments += TextFormat::Printf(":frame_rate=%d/%d", frameRate.num, frameRate.den);
    return arguments;
}

std::string FrameShape::ChainTo(const FrameShape& target) const
{
    // aformat only states which formats may pass; aresample, placed before it, does the
    // converting.
    if (m_kind == StreamKind::Audio)
        return TextFormat::Printf("aresample,aformat=sample_fmts=%s:sample_rates=%d:channel_layouts=%s",
            SampleFormatName(target.m_sampleFormat), target.m_sampleRate, target.m_layout.c_str());

    // The picture as shown (its display aspect) fitted into the target's picture as shown; an
    // aspect within 2 % of the target's fills it.
    const double shown = m_width * av_q2d(m_pixelAspect) / std::max(1, m_height);
    const double targetPixel = av_q2d(target.m_pixelAspect);
    const double targetShown = target.m_width * targetPixel / std::max(1, target.m_height);
    int width = target.m_width;
    int height = target.m_height;
    if (shown > targetShown * 1.02)
        height = EvenAtMost(target.m_width * targetPixel / shown, target.m_height);
    else if (shown < targetShown / 1.02)
        width = EvenAtMost(target.m_height * shown / targetPixel, target.m_width);
    std::string chain = TextFormat::Printf("scale=%d:%d", width, height);
    // Dividing by 4 and doubling keeps the offsets even, so that the picture stays aligned with
    // the colour samples of formats that share them between two pixels. A width of 1440 in 1920
    // starts at 240; one of 1438 also does, leaving 242 on the right.
    if (width != target.m_width || height != target.m_height)
        chain += TextFormat::Printf(",pad=%d:%d:%d:%d:color=black", target.m_width, target.m_height,
            (target.m_width - width) / 4 * 2, (target.m_height - height) / 4 * 2);
    // scale adjusts the pixel aspect to keep the display aspect, so the target's own value has to
    // be set after it.
    chain += TextFormat::Printf(",setsar=%d/%d,format=pix_fmts=%s", target.m_pixelAspect.num, target.m_pixelAspect.den,
        PixelFormatName(target.m_pixelFormat));
    return chain;
}

std::string FrameShape::Describe() const
{
    if (m_kind == StreamKind::Audio)
        return TextFormat::Printf("%d Hz %s", m_sampleRate, m_layout.c_str());
    return TextFormat::Printf("%dx%d %s", m_width, m_height, PixelFormatName(m_pixelFormat));
}

} // namespace tezo
