// The turn the engine and the player give a stream's pictures, read from its display matrix.
#include "ffmpeg/FFmpeg.h"
#include "media/UprightRotation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace {

// A stream of a fresh container with a display matrix that turns its pictures clockwise by
// `angle` degrees (as FFmpeg's av_display_rotation_set makes it); none when there is no angle, an
// all-zero matrix when `degenerate`.
struct StreamWithMatrix {
    ffmpeg::OutputFormatContextPtr container{avformat_alloc_context()};
    AVStream* stream = nullptr;

    StreamWithMatrix(std::optional<double> angle, bool degenerate = false)
    {
        stream = avformat_new_stream(container.get(), nullptr);
        if (!angle && !degenerate)
            return;
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(int32_t)));
        if (degenerate)
            std::memset(matrix, 0, 9 * sizeof(int32_t));
        else
            av_display_rotation_set(matrix, *angle);
    }
};

TEST(UprightRotation, WholeClockwiseQuarterTurnsFromTheDisplayMatrix)
{
    const struct {
        std::optional<double> clockwise;
        int expected;
    } cases[] = {
        {std::nullopt, 0},
        {0, 0},
        {90, 90},     // the usual portrait phone video
        {-90, 270},   // a phone held the other way
        {180, 180},
        {-180, 180},
        {270, 270},
        {-270, 90},
        {450, 90},    // more than a full turn
        {30, 0},      // odd angles round to the nearest quarter turn
        {-30, 0},
        {50, 90},
        {-50, 270},
        {-100, 270},
        {-140, 180},
        {170, 180},
    };
    for (const auto& c : cases) {
        const StreamWithMatrix source(c.clockwise);
        ASSERT_NE(source.stream, nullptr);
        EXPECT_EQ(fw::UprightRotation(source.stream), c.expected)
            << (c.clockwise ? std::to_string(*c.clockwise) : std::string("no matrix"));
    }
}

TEST(UprightRotation, AMatrixWithoutARotationLeavesThePictureAsItIs)
{
    const StreamWithMatrix source(std::nullopt, true);
    EXPECT_EQ(fw::UprightRotation(source.stream), 0);
}

} // namespace
