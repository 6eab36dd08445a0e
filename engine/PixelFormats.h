#pragma once
// What the engine needs to know about pixel formats beyond the library's own tables.

#include "ffmpeg/FFmpeg.h"

namespace tezo {

// The JPEG formats that use the full range of values (0-255) rather than the video range.
inline bool IsFullRangeJpegFormat(AVPixelFormat format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P;
}

} // namespace tezo
