/*
 * Turns a stream's display matrix into a clockwise quarter turn.
 */
#include "media/UprightRotation.h"

#include "ffmpeg/FFmpeg.h"

#include <cmath>

namespace fw {

int UprightRotation(const AVStream* stream)
{
    const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    // The matrix's angle is counter-clockwise.
    const double degrees = -av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(degrees))
        return 0;
    const int quarterTurns = static_cast<int>(std::lround(degrees / 90.0));
    // The remainder keeps its sign, so 4 is added: -90 degrees gives -1, then 3, then 270.
    return ((quarterTurns % 4) + 4) % 4 * 90;
}

} // namespace fw
