// Sound stamped past the end of the picture: which gaps in the sound's time are closed and which
// are kept, as a table of packets read in a file's order.

#include "TwoStreamReads.h"
#include "engine/SoundPastPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

using enginetest::Interleaved;
using enginetest::Join;
using enginetest::Read;
using enginetest::Sound;
using tezo::SoundPastPicture;

namespace {

struct GapCase {
    const char* name;
    std::vector<Read> reads;
    std::vector<int64_t> expectedRun; // sound packets' times that follow one another on the way out
};

class SoundPastPictureCases : public ::testing::TestWithParam<GapCase> {};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.name; }

} // namespace

TEST_P(SoundPastPictureCases, ClosesOnlyGapsThatNoPictureReaches)
{
    const GapCase& c = GetParam();
    enginetest::TwoStreamReads streams;
    ASSERT_TRUE(streams.Ready());

    SoundPastPicture sound(streams.Video(), streams.Audio(), 0);
    std::deque<ffmpeg::PacketPtr> ready;
    ASSERT_TRUE(streams.Feed(c.reads, sound, ready));

    // Every packet goes on once, the sound in its order.
    ASSERT_EQ(c.reads.size(), ready.size());
    std::vector<int64_t> soundTimes;
    for (const ffmpeg::PacketPtr& packet : ready)
        if (packet->stream_index == 1)
            soundTimes.push_back(packet->pts);
    EXPECT_NE(soundTimes.end(), std::search(soundTimes.begin(), soundTimes.end(), c.expectedRun.begin(), c.expectedRun.end()))
        << ::testing::PrintToString(soundTimes);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SoundPastPictureCases,
    ::testing::Values(
        // A dropout while the picture runs stays: the sound chain fills it to keep the two together.
        GapCase { "GapWithinThePictureIsKept", Join(Interleaved(0, 24, 0), Interleaved(25, 49, 1500)), { 980, 1500, 1520 } },
        // Sound that begins late (a second of picture before it) keeps its place too.
        GapCase { "LateStartIsKept", Interleaved(0, 49, 1000), { 1000, 1020 } },
        // The end of the sound stamped a minute late, after the last picture: laid right after the
        // sound before it.
        GapCase { "GapPastTheLastPictureIsClosed",
            Join(Interleaved(0, 24, 0), { Sound(60000), Sound(60020), Sound(90000), Sound(90020) }),
            { 980, 1000, 1020, 1040, 1060 } },
        // Sound read ahead of the picture (a file interleaved loosely) goes on as stamped once the
        // picture gets there.
        GapCase { "GapThatThePictureReachesLaterIsKept",
            Join(Join(Interleaved(0, 24, 0), { Sound(1500), Sound(1520) }), Interleaved(25, 49, 1540)),
            { 980, 1500, 1520, 1540 } },
        // Without packet lengths no gap can be told from a packet's own length.
        GapCase { "SoundWithoutLengthsIsLeftAsStamped",
            Join(Interleaved(0, 24, 1000), { Sound(1000, 0), Sound(1020, 0), Sound(60000, 0) }), { 1000, 1020, 60000 } }),
    [](const ::testing::TestParamInfo<GapCase>& param) { return std::string(param.param.name); });
