// A paused playback waits instead of working: its event loop refreshes only now and then (a
// pause toggle and a seek wake it at once), and it still answers at once: resuming goes on, a
// seek while paused shows its picture, a stop ends it. Also the snapshot of a paused playback,
// which is the picture on show, not the next one decoded.
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fwtest;

namespace {

class PausedPlaybackTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("paused_playback")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    void SetUp() override { fw::SetPlayerPacing(fw::PlayerPacing::RealTime); }
    void TearDown() override { m_run.Stop(); }

    static PreviewMedia* s_media;
    PlaybackRun m_run;
};

PreviewMedia* PausedPlaybackTest::s_media = nullptr;

int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

TEST_F(PausedPlaybackTest, APausedPlaybackRefreshesOnlyNowAndThenYetAnswersAtOnce)
{
    struct Case {
        const char* what;
        std::string path;
        bool pictures;
    };
    const Case cases[] = {
        {"pictures and sound", s_media->Clip(6), true},
        {"sound only", s_media->SoundOnly(6), false},
        {"pictures only", s_media->PicturesOnly(6), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_run.Start(c.path));
        ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() > 0.5; }, 10000)) << "it did not play";
        avp_toggle_pause();
        SleepMs(200);
        // Playing, it refreshes at least 25 times a second; paused, twice at the most: a busy
        // machine can only make that fewer.
        const int before = m_run.Refreshes();
        SleepMs(1000);
        EXPECT_LE(m_run.Refreshes() - before, 3);

        if (c.pictures) {
            // A seek while paused shows its picture without waiting for the next refresh.
            fw::SeekToPicture(3.0);
            EXPECT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(3.0); }, 3000)) << "shown " << ShownIndex();
            EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 3.0);
        }
        const double held = avp_get_cur_pos();
        avp_toggle_pause();
        EXPECT_TRUE(WaitFor([held] { return avp_get_cur_pos() > held + 0.3; }, 3000)) << "resuming did not go on";
        m_run.Stop();
        EXPECT_EQ(avp_get_cur_pos(), 0.0);
    }
}

TEST_F(PausedPlaybackTest, TheSnapshotOfAPausedPlaybackIsThePictureOnShow)
{
    ASSERT_TRUE(m_run.Start(s_media->Clip(6)));
    ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0; }, 10000));
    // The next picture is decoded and waiting long before it is shown: the snapshot must not be
    // that one.
    for (int pause = 0; pause < 4; ++pause) {
        SCOPED_TRACE(pause);
        SleepMs(300);
        avp_toggle_pause();
        SleepMs(100);
        const int shown = ShownIndex();
        const std::string path = s_media->dir + "/paused" + std::to_string(pause) + ".bmp";
        ASSERT_EQ(avp_capture(path.c_str()), 1);
        EXPECT_EQ(BmpIndex(path), shown);
        avp_toggle_pause();
    }
    // Paused after a seek, too.
    avp_toggle_pause();
    fw::SeekToPicture(4.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() == IndexAt(4.0); }, 4000)) << "shown " << ShownIndex();
    const std::string path = s_media->dir + "/sought.bmp";
    ASSERT_EQ(avp_capture(path.c_str()), 1);
    EXPECT_EQ(BmpIndex(path), IndexAt(4.0));
}

} // namespace
