// Seeks that land on the picture of their target (fw::SeekToPicture), over media with a single
// key picture at the start, where a seek to a key picture would always land at the beginning:
// the target's own picture is shown, also while paused (which stays paused at the target),
// stepping a second at a time, back and forth, past the last picture, and the sound before the
// target is not played; a DVD title does the same.
#include "dvd/support/DvdTitles.h"
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace fwtest;

namespace {

class SeekToPictureTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("seek_to_picture")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    void SetUp() override { fw::SetPlayerPacing(fw::PlayerPacing::RealTime); }
    void TearDown() override { m_run.Stop(); }

    // Plays the 8-second clip with one key picture until its first picture is out, then pauses.
    void PlayAndPause()
    {
        ASSERT_TRUE(m_run.Start(s_media->OneKeyPicture(8)));
        ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0; }, 10000)) << "nothing was shown";
        SleepMs(200);
        avp_toggle_pause();
    }

    static PreviewMedia* s_media;
    PlaybackRun m_run;
};

PreviewMedia* SeekToPictureTest::s_media = nullptr;

int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

// Resumes a paused playback at `from` seconds, lets it play about `milliseconds` and checks that
// it went on from there at the usual pace: the position and the picture moved by the time since
// the resume, which a busy machine may stretch, less what the machine held the player up.
void ExpectResumedAtTheUsualPace(double from, int milliseconds, bool pictures)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point resumed = Clock::now();
    avp_toggle_pause();
    SleepMs(milliseconds);
    const auto secondsSince = [resumed] { return std::chrono::duration<double>(Clock::now() - resumed).count(); };
    const double before = secondsSince();
    const double position = avp_get_cur_pos();
    const int shown = ShownIndex();
    const double after = secondsSince();
    const double lateness = fw::GetPlaybackStats().worstLatenessSeconds;
    EXPECT_LT(position, from + after + 0.2) << "it hurried";
    EXPECT_GT(position, from + before - 0.2 - lateness) << "it did not go on";
    if (pictures) {
        EXPECT_LE(shown, IndexAt(from + after) + 5) << "it hurried";
        EXPECT_GE(shown, IndexAt(from + before - lateness) - 5) << "it did not go on";
    }
}

TEST_F(SeekToPictureTest, PausedShowsTheTargetsPictureAndStaysThere)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    fw::SeekToPicture(3.0);
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 3.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(3.0); }, 5000)) << "shown " << ShownIndex();
    // Still paused: neither the picture nor the position moves.
    SleepMs(500);   // not a wait: a while to stay paused
    EXPECT_EQ(ShownIndex(), IndexAt(3.0));
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 3.0);
    EXPECT_FALSE(fw::GetPlaybackStats().seeking);

    // Resuming goes on from there at the usual pace.
    ExpectResumedAtTheUsualPace(3.0, 400, true);
}

TEST_F(SeekToPictureTest, SecondStepsBackAndForthWhilePaused)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    for (double target : {1.0, 2.0, 3.0, 2.0, 1.0, 0.0, 6.0, 5.0}) {
        SCOPED_TRACE(target);
        fw::SeekToPicture(target);
        ASSERT_TRUE(WaitFor([target] { return ShownIndex() == IndexAt(target); }, 5000)) << "shown " << ShownIndex();
        EXPECT_DOUBLE_EQ(avp_get_cur_pos(), target);
    }
    // Steps faster than pictures come out end on the last one asked for.
    for (double target : {1.0, 2.0, 3.0, 4.0})
        fw::SeekToPicture(target);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(4.0); }, 5000)) << "shown " << ShownIndex();
    SleepMs(300);   // not a wait: a while for the last one to stay
    EXPECT_EQ(ShownIndex(), IndexAt(4.0));
}

TEST_F(SeekToPictureTest, WhilePlayingLandsOnTheTargetNotOnTheKeyPicture)
{
    ASSERT_TRUE(m_run.Start(s_media->OneKeyPicture(8)));
    ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().audioClock > 1.2; }, 10000));
    fw::SeekToPicture(5.0);
    // A seek to the key picture would start again at 0 and take five seconds to get there.
    // Meanwhile the sound heard is that of before the seek or of the target, never the sound
    // between the key picture and the target.
    double earliestSound = 1e9;
    ASSERT_TRUE(WaitFor([&earliestSound] {
        earliestSound = std::min(earliestSound, fw::GetPlaybackStats().audioClock);
        return std::abs(ShownIndex() - IndexAt(5.0)) <= 5;
    }, 2500)) << "shown " << ShownIndex();
    ASSERT_TRUE(WaitFor([&earliestSound] {
        const double clock = fw::GetPlaybackStats().audioClock;
        earliestSound = std::min(earliestSound, clock);
        return clock > 5.2;
    }, 2000));
    EXPECT_GT(earliestSound, 1.0);
}

TEST_F(SeekToPictureTest, PastTheLastPictureShowsTheLastOne)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    fw::SeekToPicture(8.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(8.0) - 1; }, 5000)) << "shown " << ShownIndex();
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 8.0);
    // And a step back from there still works.
    fw::SeekToPicture(7.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(7.0); }, 5000)) << "shown " << ShownIndex();
}

TEST_F(SeekToPictureTest, AnOrdinarySeekWhilePausedStillWaitsForResuming)
{
    ASSERT_NO_FATAL_FAILURE(PlayAndPause());
    const int held = SteadyReading<int>(ShownIndex, 100);
    avp_set_cur_pos(4.0);
    SleepMs(400);   // not a wait: a while for the paused picture to stay
    EXPECT_EQ(ShownIndex(), held);
    // A seek to a picture after it shows its picture.
    fw::SeekToPicture(2.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(2.0); }, 5000)) << "shown " << ShownIndex();
}

// A checksum of the surface's pixels; 0 without a surface.
uint64_t SurfaceChecksum()
{
    const unsigned char* pixels = avp_lock();
    const fw::PlayerSurface* surface = fw::LockedScreen();
    uint64_t sum = 0;
    if (pixels && surface) {
        const size_t bytes = static_cast<size_t>(surface->pitch) * surface->h;
        for (size_t i = 0; i < bytes; ++i)
            sum = sum * 1099511628211ULL + pixels[i];
    }
    avp_unlock();
    return sum;
}

TEST_F(SeekToPictureTest, ADvdTitleShowsTheTargetsPictureWhilePaused)
{
    const std::string title = MakeDvdTitle(ScratchDir("seek_to_picture_dvd"), "title", Recipe(true, false, 4.0, {0, 2}, "ac3"));
    ASSERT_FALSE(title.empty());
    ASSERT_TRUE(m_run.Start(title, 320, 240));
    ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0; }, 10000));
    avp_toggle_pause();
    SleepMs(100);
    for (double target : {1.0, 3.0, 2.0}) {
        SCOPED_TRACE(target);
        const int64_t shown = fw::GetPlaybackStats().picturesShown;
        const uint64_t before = SurfaceChecksum();
        fw::SeekToPicture(target);
        // The count of pictures shown goes up just before the picture reaches the surface.
        ASSERT_TRUE(WaitFor([shown, before] {
            return fw::GetPlaybackStats().picturesShown > shown && !fw::GetPlaybackStats().seeking &&
                   SurfaceChecksum() != before;
        }, 5000)) << "no new picture was shown";
        EXPECT_DOUBLE_EQ(avp_get_cur_pos(), target);
    }
    SleepMs(300);   // not a wait: a while to stay paused
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 2.0) << "still paused";
    // Resumed, it goes on from there.
    ExpectResumedAtTheUsualPace(2.0, 400, false);
}

TEST_F(SeekToPictureTest, WithoutPlaybackNothingHappens)
{
    fw::SeekToPicture(3.0);
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
}

} // namespace
