// The mended clock of a source whose stamps jump: which jumps are closed up as restarts of the
// whole source, and which are one stream's own bad stamps, as a table of packets read in a file's
// order.

#include "TwoStreamReads.h"
#include "engine/SourceClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using enginetest::Interleaved;
using enginetest::Join;
using enginetest::Picture;
using enginetest::Read;
using tezo::SourceClock;

namespace {

constexpr int64_t kNone = AV_NOPTS_VALUE;

std::vector<Read> OnlyKind(const std::vector<Read>& reads, bool picture)
{
    std::vector<Read> kept;
    for (const Read& r : reads)
        if (r.picture == picture)
            kept.push_back(r);
    return kept;
}

// `count` stamps from `first` on, `step` apart.
std::vector<int64_t> Run(int64_t first, int count, int64_t step)
{
    std::vector<int64_t> stamps;
    for (int i = 0; i < count; ++i)
        stamps.push_back(first + i * step);
    return stamps;
}

std::vector<int64_t> Then(std::vector<int64_t> stamps, const std::vector<int64_t>& more)
{
    stamps.insert(stamps.end(), more.begin(), more.end());
    return stamps;
}

std::vector<int64_t> Unstamped(int count) { return std::vector<int64_t>(count, kNone); }

struct ClockCase {
    const char* name;
    std::vector<Read> reads;
    bool readsPicture;
    bool readsSound;
    std::vector<int64_t> pictures; // the pictures' stamps on the way out, in order
    std::vector<int64_t> sound;    // the sound's (kNone: none, laid by its samples)
    bool mended;
    bool soundBySamples;
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class SourceClockCases : public ::testing::TestWithParam<ClockCase> {};

} // namespace

TEST_P(SourceClockCases, ClosesRestartsOfTheWholeSourceOnly)
{
    const ClockCase& c = GetParam();
    enginetest::TwoStreamReads streams;
    ASSERT_TRUE(streams.Ready());

    SourceClock clock(c.readsPicture ? streams.Video() : nullptr, c.readsSound ? streams.Audio() : nullptr);
    std::deque<ffmpeg::PacketPtr> ready;
    ASSERT_TRUE(streams.Feed(c.reads, clock, ready));

    // Every packet goes on once, each stream's in the file's order.
    ASSERT_EQ(c.reads.size(), ready.size());
    std::vector<int64_t> pictures;
    std::vector<int64_t> sound;
    int64_t lastPicture = -1;
    int64_t lastSound = -1;
    for (const ffmpeg::PacketPtr& packet : ready) {
        const bool picture = packet->stream_index == 0;
        int64_t& last = picture ? lastPicture : lastSound;
        EXPECT_GT(packet->pos, last);
        last = packet->pos;
        EXPECT_EQ(packet->pts, packet->dts);
        (picture ? pictures : sound).push_back(packet->dts);
    }
    EXPECT_EQ(c.pictures, pictures);
    EXPECT_EQ(c.sound, sound);
    EXPECT_EQ(c.mended, clock.Mended());
    EXPECT_EQ(c.soundBySamples, clock.SoundBySamples());
}

INSTANTIATE_TEST_SUITE_P(Jumps, SourceClockCases,
    ::testing::Values(
        // Joined recordings: both clocks start again from zero after a second.
        ClockCase { "RestartOfBothIsClosed", Join(Interleaved(0, 24, 0), Interleaved(0, 24, 0)), true, true,
            Run(0, 50, 1), Run(0, 100, 20), true, false },
        // A broadcast whose clock leaps 100 seconds ahead.
        ClockCase { "LeapOfBothIsClosed", Join(Interleaved(0, 24, 0), Interleaved(2500, 2524, 100000)), true, true,
            Run(0, 50, 1), Run(0, 100, 20), true, false },
        // A step back of less than a tenth of a second is rounding, not a jump.
        ClockCase { "SmallStepBackIsLeftAlone", Join(Interleaved(0, 24, 0), Interleaved(25, 49, 1000, 0, -60)), true, true,
            Run(0, 50, 1), Then(Run(0, 50, 20), Run(940, 50, 20)), false, false },
        // Ogg sound pages stamped half a second back while the picture runs on: the picture keeps its
        // clock, the sound goes on right after the sound before it and is laid by its samples.
        ClockCase { "SoundSteppingBackAloneIsLaidBySamples",
            Join(Interleaved(0, 24, 0), Interleaved(25, 49, 1000, 0, -500)), true, true, Run(0, 50, 1),
            Then(Run(0, 51, 20), Unstamped(49)), true, true },
        // Once laid by samples, the sound stays so, whatever its stamps say later.
        ClockCase { "SoundStaysLaidBySamples",
            Join(Join(Interleaved(0, 24, 0), Interleaved(25, 49, 1000, 0, -500)), Interleaved(50, 74, 2000)), true, true,
            Run(0, 75, 1), Then(Run(0, 51, 20), Unstamped(99)), true, true },
        // Pictures stamped back alone while the sound runs on keep their stamps: no restart.
        ClockCase { "PictureSteppingBackAloneKeepsItsStamps",
            Join(Interleaved(0, 24, 0), Interleaved(25, 49, 1000, -10)), true, true, Then(Run(0, 25, 1), Run(15, 25, 1)),
            Run(0, 100, 20), false, false },
        // Sound read alone: nothing tells a restart from bad stamps; laid end to end, both come right.
        ClockCase { "SoundReadAloneIsLaidBySamples", OnlyKind(Join(Interleaved(0, 24, 0), Interleaved(0, 24, 0)), false),
            false, true, {}, Then(Run(0, 51, 20), Unstamped(49)), true, true },
        // Pictures read alone that start again: closed up.
        ClockCase { "PictureReadAloneIsClosed", OnlyKind(Join(Interleaved(0, 24, 0), Interleaved(0, 24, 0)), true),
            true, false, Run(0, 50, 1), {}, true, false },
        // The sound ends, then the picture starts again: judged without the sound, a restart.
        ClockCase { "JumpAfterTheOtherStreamEndedIsJudgedAlone",
            Join(Interleaved(0, 24, 0), { Picture(0), Picture(1), Picture(2) }), true, true, Run(0, 28, 1), Run(0, 50, 20),
            true, false }),
    [](const ::testing::TestParamInfo<ClockCase>& param) { return std::string(param.param.name); });
