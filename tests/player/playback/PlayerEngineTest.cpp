// The player engine through its interface, headless (SDL's dummy sound output), over generated
// media whose pictures show their own index: playing, pausing, seeking, the end of the media,
// files with only pictures or only sound, a clock that starts late, an unknown length, a size
// change in mid-stream, files that cannot be played, and stopping at awkward moments.
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace fwtest;

namespace {

class PlayerEngineTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("player_engine")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    void SetUp() override { fw::SetPlayerPacing(fw::PlayerPacing::RealTime); }
    void TearDown() override { m_run.Stop(); }

    // Starts `path` and waits until its first picture (or, without pictures, its first sound)
    // is out.
    void PlayUntilShowing(const std::string& path)
    {
        m_asked = Clock::now();
        ASSERT_TRUE(m_run.Start(path));
        ASSERT_TRUE(WaitFor([] { return fw::GetPlaybackStats().picturesShown > 0 || fw::GetPlaybackStats().soundSecondsPlayed > 0; }, 10000))
            << "nothing was shown or played of " << path;
        m_showing = Clock::now();
    }

    // The position keeps time with the clock on the wall: it is never ahead of the time since the
    // playback was asked for, and behind the time since something of it was out by no more than
    // `slack` and the time the machine held the player up (the player's own lateness).
    void ExpectPositionKeepsTime(double slack) const
    {
        const double sinceShowing = SecondsSince(m_showing);
        const double position = avp_get_cur_pos();
        const double sinceAsked = SecondsSince(m_asked);
        EXPECT_LT(position, sinceAsked + 0.1) << "ahead of the time played";
        EXPECT_GT(position, sinceShowing - slack - fw::GetPlaybackStats().worstLatenessSeconds)
            << "behind the time played";
    }

    using Clock = std::chrono::steady_clock;
    static double SecondsSince(Clock::time_point then)
    {
        return std::chrono::duration<double>(Clock::now() - then).count();
    }

    static PreviewMedia* s_media;
    PlaybackRun m_run;
    Clock::time_point m_asked;     // when the last PlayUntilShowing started its playback
    Clock::time_point m_showing;   // when something of it was out
};

PreviewMedia* PlayerEngineTest::s_media = nullptr;

// The index the position stands for.
int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

// The picture on show (`shownIndex` reads its index) is the one the position stands for, the
// position read just before and just after it: a picture the machine held up lags by no more
// than the player's own lateness.
void ExpectPictureOfThePosition(const std::function<int()>& shownIndex)
{
    const double before = avp_get_cur_pos();
    const int shown = shownIndex();
    const double after = avp_get_cur_pos();
    const int lateness = static_cast<int>(std::ceil(fw::GetPlaybackStats().worstLatenessSeconds * kIndexedRate));
    EXPECT_GE(shown, IndexAt(before) - 3 - lateness) << "at " << before << " s";
    EXPECT_LE(shown, IndexAt(after) + 3) << "at " << after << " s";
}

TEST_F(PlayerEngineTest, WithoutPlaybackEveryQueryAnswersNothing)
{
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
    EXPECT_EQ(avp_get_length(), 0.0);
    avp_set_cur_pos(12.0);
    EXPECT_EQ(avp_toggle_pause(), 1);
    EXPECT_EQ(avp_capture("/tmp/never-written.bmp"), 0);
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.bmp"));
    EXPECT_EQ(avp_lock(), nullptr);
    avp_unlock();   // nothing held: nothing happens
    EXPECT_EQ(avp_stop(), 1);
    EXPECT_FALSE(fw::PlaybackEnded());
}

TEST_F(PlayerEngineTest, PlaysPicturesAndSoundAtTheirPaceToTheEnd)
{
    const std::string clip = s_media->Clip(3);
    PlayUntilShowing(clip);
    EXPECT_TRUE(m_run.Started());
    EXPECT_EQ(avp_get_length(), 3.0);

    SleepMs(1000);
    ExpectPositionKeepsTime(0.35);
    ExpectPictureOfThePosition(ShownIndex);

    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000)) << "the end was never reached";
    const fw::PlaybackStats stats = fw::GetPlaybackStats();
    EXPECT_TRUE(stats.hasVideo);
    EXPECT_TRUE(stats.hasAudio);
    EXPECT_EQ(stats.picturesShown, 3 * kIndexedRate);
    // The sound follows the pictures: where the machine held them up, it was shortened or held.
    EXPECT_NEAR(stats.soundSecondsPlayed, 3.0, 0.15 + stats.worstLatenessSeconds);
    EXPECT_EQ(ShownIndex(), 3 * kIndexedRate - 1);
    EXPECT_GE(avp_get_cur_pos(), 2.9);
    EXPECT_GT(m_run.Refreshes(), 30);
    EXPECT_FALSE(m_run.Finished()) << "the playback waits for its stop at the end";
}

TEST_F(PlayerEngineTest, PauseFreezesPictureAndClockAndResumingGoesOnWithoutHurrying)
{
    PlayUntilShowing(s_media->Clip(4));
    SleepMs(700);
    avp_toggle_pause();
    // A picture being drawn and the sound already in the output as the pause came still go out.
    const double pausedAt = avp_get_cur_pos();
    const int pausedPicture = SteadyReading<int>(ShownIndex, 100);
    const double soundAtPause = SteadyReading<double>([] { return fw::GetPlaybackStats().soundSecondsPlayed; }, 100);
    SleepMs(600);   // not a wait: a while for the clock, the picture and the sound to stay
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), pausedAt) << "the clock moved while paused";
    EXPECT_EQ(ShownIndex(), pausedPicture) << "the picture changed while paused";
    EXPECT_NEAR(fw::GetPlaybackStats().soundSecondsPlayed, soundAtPause, 0.001) << "sound was played while paused";

    const Clock::time_point resumed = Clock::now();
    avp_toggle_pause();
    SleepMs(400);
    // Resuming goes on from the paused place at the usual pace: after 0.4 s about 10 pictures
    // on, not the 15 more that a catch-up after the 0.6 s pause would add. Measured against the
    // time since the resume, which a busy machine may stretch; the player may be held up too.
    const double before = SecondsSince(resumed);
    const double moved = avp_get_cur_pos() - pausedAt;
    const int pictures = ShownIndex() - pausedPicture;
    const double after = SecondsSince(resumed);
    const double lateness = fw::GetPlaybackStats().worstLatenessSeconds;
    EXPECT_LT(moved, after + 0.2) << "it hurried to catch up";
    EXPECT_GT(moved, before - 0.2 - lateness) << "it did not go on";
    EXPECT_LT(pictures, IndexAt(after) + 5) << "it hurried to catch up";
    EXPECT_GT(pictures, IndexAt(before - lateness) - 5) << "it did not go on";
    // Twice toggled: running.
    EXPECT_GT(fw::GetPlaybackStats().soundSecondsPlayed, soundAtPause + 0.1);
}

TEST_F(PlayerEngineTest, SeekWhilePlayingShowsThePictureOfTheTarget)
{
    PlayUntilShowing(s_media->Clip(4));
    SleepMs(300);
    avp_set_cur_pos(2.6);
    // Until something of the new place is shown the position is the target.
    EXPECT_NEAR(avp_get_cur_pos(), 2.6, 0.001);
    ASSERT_TRUE(WaitFor([] { return std::abs(ShownIndex() - IndexAt(2.6)) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex();
    EXPECT_NEAR(avp_get_cur_pos(), 2.6, 0.5);

    // Back again.
    avp_set_cur_pos(0.4);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() <= IndexAt(0.4) + kIndexedGop; }, 3000)) << "shown " << ShownIndex();
}

TEST_F(PlayerEngineTest, SeekWhilePausedMovesOnlyAfterResuming)
{
    PlayUntilShowing(s_media->Clip(4));
    SleepMs(300);
    avp_toggle_pause();
    const int pausedPicture = SteadyReading<int>(ShownIndex, 100);
    avp_set_cur_pos(3.0);
    SleepMs(400);   // not a wait: a while for the paused picture to stay
    EXPECT_EQ(ShownIndex(), pausedPicture);
    EXPECT_NEAR(avp_get_cur_pos(), 3.0, 0.001) << "a paused seek reports its target";
    avp_toggle_pause();
    ASSERT_TRUE(WaitFor([] { return std::abs(ShownIndex() - IndexAt(3.0)) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex();
}

TEST_F(PlayerEngineTest, SeekAfterTheEndPlaysAgain)
{
    PlayUntilShowing(s_media->Clip(2));
    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000));
    avp_set_cur_pos(0.0);
    ASSERT_TRUE(WaitFor([] { return ShownIndex() >= 0 && ShownIndex() < 20; }, 3000)) << "shown " << ShownIndex();
    EXPECT_FALSE(fw::PlaybackEnded());
}

TEST_F(PlayerEngineTest, PicturesOnlyAndSoundOnlyFilesPlayToTheirEnd)
{
    struct Case {
        const char* what;
        std::string path;
        bool pictures;
    };
    const Case cases[] = {
        {"pictures only", s_media->PicturesOnly(2), true},
        {"wave sound", s_media->SoundOnly(2), false},
        {"mp3 sound", s_media->Mp3(2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayUntilShowing(c.path);
        SleepMs(500);
        ExpectPositionKeepsTime(0.3);
        ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000)) << "the end was never reached";
        const fw::PlaybackStats stats = fw::GetPlaybackStats();
        EXPECT_EQ(stats.hasVideo, c.pictures);
        EXPECT_EQ(stats.hasAudio, !c.pictures);
        if (c.pictures) {
            EXPECT_EQ(stats.picturesShown, 2 * kIndexedRate);
        } else {
            EXPECT_NEAR(stats.soundSecondsPlayed, 2.0, 0.1);
            EXPECT_EQ(SurfaceBrightness(), 0.0) << "a file without pictures leaves the surface black";
            EXPECT_GE(avp_get_cur_pos(), 1.9);
        }
        m_run.Stop();
    }
}

TEST_F(PlayerEngineTest, PositionsCountFromTheFilesFirstTimeStamp)
{
    PlayUntilShowing(s_media->LateStart(3));
    EXPECT_EQ(avp_get_length(), 3.0);
    SleepMs(800);
    // The file's clock starts at 30 s; positions must not.
    ExpectPositionKeepsTime(0.4);
    avp_set_cur_pos(2.0);
    ASSERT_TRUE(WaitFor([] { return std::abs(ShownIndex() - IndexAt(2.0)) <= kIndexedGop; }, 3000))
        << "shown " << ShownIndex();
}

TEST_F(PlayerEngineTest, SoundAndPicturesThatStartAtDifferentTimesPlayTogether)
{
    for (const std::string& path : {s_media->SoundStartsLater(), s_media->PicturesStartLater()}) {
        SCOPED_TRACE(path);
        PlayUntilShowing(path);
        // Once both have begun (the later one at 1.5 s), the player's clocks agree; a reading taken
        // just after a busy machine held up a picture may not, so the agreement is waited for.
        ASSERT_TRUE(WaitFor([] {
            const fw::PlaybackStats stats = fw::GetPlaybackStats();
            return fw::PlaybackEnded() || (stats.audioClock > 1.6 && stats.videoClock > 1.6);
        }, 10000)) << "the later stream never began";
        const ClockAgreement clocks = WaitForClocksTogether(0.1, 300, 10000);
        EXPECT_TRUE(clocks.together) << "sound and pictures are out of step: the sound was " << clocks.distance
                                     << " s from the pictures";
        // The position counts from the start of the file, not from where either stream begins.
        ExpectPositionKeepsTime(0.35);
        m_run.Stop();
    }
}

TEST_F(PlayerEngineTest, UnknownLengthPlaysToTheEnd)
{
    PlayUntilShowing(s_media->UnknownLength(2));
    EXPECT_EQ(avp_get_length(), 0.0);
    SleepMs(500);
    EXPECT_FALSE(fw::PlaybackEnded());
    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000));
    EXPECT_EQ(fw::GetPlaybackStats().picturesShown, 2 * kIndexedRate);
}

TEST_F(PlayerEngineTest, PicturesThatChangeSizeInMidStreamKeepPlaying)
{
    PlayUntilShowing(s_media->SizeChange());
    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 8000));
    const fw::PlaybackStats stats = fw::GetPlaybackStats();
    EXPECT_GE(stats.picturesShown, 2 * kIndexedRate - 2);
    // The larger pictures are scaled into the same surface: the last one shows index 24 of
    // the second part.
    EXPECT_EQ(ShownIndex(), kIndexedRate - 1);
}

TEST_F(PlayerEngineTest, PicturesMarkedAsTurnedAreShownUpright)
{
    PlayUntilShowing(s_media->TurnedQuarter());
    SleepMs(600);
    {
        SCOPED_TRACE("the picture is turned as its display matrix says");
        ExpectPictureOfThePosition(ShownIndexTurned);
    }
    // Snapshots are turned as they are shown: 120 wide, 160 high.
    const std::string path = s_media->dir + "/turned.bmp";
    ASSERT_EQ(avp_capture(path.c_str()), 1);
    std::ifstream bmp(path, std::ios::binary);
    unsigned char header[26] = {};
    bmp.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[18] | (header[19] << 8), kIndexedHeight);
    EXPECT_EQ(header[22] | (header[23] << 8), kIndexedWidth);
}

TEST_F(PlayerEngineTest, FilesThatCannotBePlayedEndTheLoopBySelf)
{
    struct Case {
        const char* what;
        std::string path;
        fw::PlaybackError error;
    };
    const Case cases[] = {
        {"random bytes", s_media->Corrupt(), fw::PlaybackError::CannotOpen},
        {"a text file", s_media->TextFile(), fw::PlaybackError::CannotOpen},
        {"a missing file", s_media->dir + "/missing.mp4", fw::PlaybackError::CannotOpen},
        {"a folder", s_media->dir, fw::PlaybackError::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_run.Start(c.path));
        ASSERT_TRUE(WaitFor([this] { return m_run.Finished(); }, 5000)) << "the playback did not end by itself";
        EXPECT_EQ(m_run.FinalStats().error, c.error);
        EXPECT_FALSE(m_run.FinalStats().opened);
        EXPECT_EQ(avp_get_cur_pos(), 0.0);
        EXPECT_EQ(avp_capture((s_media->dir + "/never.bmp").c_str()), 0);
        m_run.Stop();
    }
}

TEST_F(PlayerEngineTest, StoppingAtAnyMomentFreesEverything)
{
    const std::string clip = s_media->Clip(3);
    for (int delay : {0, 1, 3, 10, 30, 60, 150}) {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(m_run.Start(clip));
        SleepMs(delay);
        m_run.Stop();
        EXPECT_EQ(avp_get_cur_pos(), 0.0);
        EXPECT_EQ(avp_get_length(), 0.0);
        EXPECT_EQ(avp_lock(), nullptr);
        avp_unlock();
    }
    // And a stop asked for from inside the refresh callback, as the panels do at the end.
    PlayUntilShowing(clip);
    m_run.Stop();
}

TEST_F(PlayerEngineTest, AsFastAsPossibleShowsEveryPictureWithoutWaiting)
{
    fw::SetPlayerPacing(fw::PlayerPacing::AsFastAsPossible);
    const std::string clip = s_media->PicturesOnly(4);
    const Clock::time_point asked = Clock::now();
    ASSERT_TRUE(m_run.Start(clip));
    ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 10000)) << "the end was never reached";
    // Not grown for slow machines: pictures paced in real time take four seconds on any machine.
    EXPECT_LT(SecondsSince(asked), 3.5) << "four seconds took real time";
    EXPECT_EQ(fw::GetPlaybackStats().picturesShown, 4 * kIndexedRate);
}

} // namespace
