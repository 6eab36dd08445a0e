// DVD titles in the preview's player, which opens them through the source opener like any file:
// every picture and all the sound of a title to its end, a seek while playing, snapshots in the
// shape the title is shown in, the position of the picture on show, and an encrypted title that
// ends the playback by itself.

#include "dvd/support/DvdTitles.h"
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace fwtest;

namespace {

class DvdPreviewTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = ScratchDir("dvd-preview");
        s_title = MakeDvdTitle(s_dir, "wide", Recipe(true, true, 4.0, {0, 2}, "ac3"));
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_title.empty());
        fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    }
    void TearDown() override { m_run.Stop(); }

    static inline std::string s_dir;
    static inline std::string s_title;
    PlaybackRun m_run;
};

TEST_F(DvdPreviewTest, ATitlePlaysEveryPictureAndItsSoundToTheEnd)
{
    fw::SetPlayerPacing(fw::PlayerPacing::AsFastAsPossible);
    ASSERT_TRUE(m_run.Start(s_title, 320, 180));
    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 20000)) << "the end was never reached";
    const fw::PlaybackStats stats = fw::GetPlaybackStats();
    EXPECT_TRUE(stats.opened);
    EXPECT_TRUE(stats.hasVideo);
    EXPECT_TRUE(stats.hasAudio);
    EXPECT_TRUE(stats.reachedEnd);
    EXPECT_EQ(stats.picturesShown, 100);
    EXPECT_NEAR(avp_get_length(), 4.0, 0.05);
}

TEST_F(DvdPreviewTest, ASeekWhilePlayingGoesToItsPlace)
{
    // Long enough after the seek's place for a slow machine to get the sound going again and see
    // the clocks agree for a while before the title ends.
    const std::string title = MakeDvdTitle(s_dir, "long", Recipe(true, true, 10.0, {0, 5}, "ac3"));
    ASSERT_FALSE(title.empty());
    ASSERT_TRUE(m_run.Start(title, 320, 180));
    ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0; }, 10000));
    avp_set_cur_pos(2.5);
    ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() >= 2.0 && avp_get_cur_pos() < 3.5; }, 5000))
        << "at " << avp_get_cur_pos();
    // Sound goes on with the pictures from the new place, and in step with them. A busy machine
    // (the sanitizer runs) may take a while to get the sound output going again, so wait for it
    // rather than for a fixed time.
    const double soundBefore = fw::GetPlaybackStats().soundSecondsPlayed;
    ASSERT_TRUE(WaitFor([soundBefore] { return fw::GetPlaybackStats().soundSecondsPlayed > soundBefore + 0.3; },
                        5000))
        << "no sound after the seek";
    // In step by the player's own clocks; a reading just after the machine held up a picture may
    // not be, so the agreement is waited for.
    const ClockAgreement clocks = WaitForClocksTogether(0.1, 200, 10000);
    EXPECT_TRUE(clocks.together) << "the sound was " << clocks.distance << " s from the pictures";
    EXPECT_GT(avp_get_cur_pos(), 2.0);
}

TEST_F(DvdPreviewTest, SnapshotsHaveTheShapeTheTitleIsShownIn)
{
    struct Case {
        const char* what;
        std::string title;
        int width, height;
    };
    const Case cases[] = {
        {"PAL 16:9", s_title, 1024, 576},
        {"PAL 4:3", MakeDvdTitle(s_dir, "narrow", Recipe(true, false, 3.0, {0}, "ac3")), 768, 576},
        {"NTSC 4:3", MakeDvdTitle(s_dir, "ntsc", Recipe(false, false, 3.0, {0}, "mp2")), 640, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.title.empty());
        ASSERT_TRUE(m_run.Start(c.title, 320, 180));
        ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0; }, 10000));
        const std::string path = s_dir + "/snapshot.bmp";
        ASSERT_EQ(avp_capture(path.c_str()), 1);
        const std::string bmp = ReadFileBytes(path);
        ASSERT_GE(bmp.size(), 54u);
        auto little16 = [&bmp](size_t at) { return static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8; };
        EXPECT_EQ(little16(18), c.width);
        EXPECT_EQ(little16(22), c.height);
        m_run.Stop();
    }
}

TEST_F(DvdPreviewTest, ATitlesPositionIsThatOfThePictureOnShow)
{
    // The position of a title is the player's own, as for any file: it starts at 0 (never below,
    // also before the first picture), runs with the pictures and stands at a seek's target. The
    // DVD library's time runs ahead of it by what the player has read ahead.
    ASSERT_TRUE(m_run.Start(s_title, 320, 180));
    double lowest = 0;
    ASSERT_TRUE(WaitFor([&lowest] {
        lowest = std::min(lowest, avp_get_cur_pos());
        return avp_get_cur_pos() > 1.0;
    }, 10000));
    EXPECT_GE(lowest, 0.0);
    avp_toggle_pause();
    fw::SeekToPicture(2.5);
    ASSERT_TRUE(WaitFor([] { return !fw::GetPlaybackStats().seeking; }, 5000));
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 2.5);
}

TEST_F(DvdPreviewTest, AnEncryptedTitleEndsThePlaybackWithTheSourcesReason)
{
    const std::string encrypted = CopySplitTitle(s_title, s_dir + "/encrypted", 1);
    ScrambleSectors(encrypted, 0, 1000000);
    ASSERT_TRUE(m_run.Start(encrypted));
    ASSERT_TRUE(WaitFor([this] { return m_run.Finished(); }, 10000));
    const fw::PlaybackStats stats = m_run.FinalStats();
    EXPECT_EQ(stats.error, fw::PlaybackError::CannotOpen);
    EXPECT_EQ(stats.sourceError, fw::SourceError::DvdTitleUnreadable);
}

} // namespace
