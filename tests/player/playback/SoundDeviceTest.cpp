// The sound output belongs to one playback at a time and only while it plays: each playback
// opens its device once, when its file opens, and closes it when it ends, whichever playback
// played before (the default one, another, one stopped, one played to its end, one that could
// not be played), and the snapshot's shutter sound gives the output back once it has sounded or
// is cut short. SDL's dummy output, the one a desktop without sound ends up with, takes a single
// device at a time: a device left open leaves the next playback without sound ("Audio device
// already open").
#include "player/PlayerInterface.h"
#include "player/ShutterSound.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fwtest;

namespace {

class SoundDeviceTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("sound_device")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }
    void SetUp() override { fw::SetPlayerPacing(fw::PlayerPacing::RealTime); }

    // Plays `path` through `playback` until its sound has been heard for a while; false when the
    // playback never sounded.
    static ::testing::AssertionResult Sounds(fw::Playback& playback, const std::string& path)
    {
        PlaybackRun run(playback);
        if (!run.Start(path))
            return ::testing::AssertionFailure() << "not started";
        const bool sounded = WaitFor([&playback] {
            const fw::PlaybackStats stats = playback.Stats();
            return stats.hasAudio && stats.soundSecondsPlayed > 0.3;
        }, 8000);
        const fw::PlaybackStats stats = playback.Stats();
        run.Stop();
        if (!sounded)
            return ::testing::AssertionFailure() << "no sound: sound stream open " << stats.hasAudio << ", "
                                                 << stats.soundSecondsPlayed << " s played";
        return ::testing::AssertionSuccess();
    }

    static PreviewMedia* s_media;
};

PreviewMedia* SoundDeviceTest::s_media = nullptr;

TEST_F(SoundDeviceTest, EveryPlaybackInTurnHasTheSound)
{
    fw::Playback other;
    const std::string clip = s_media->Clip(3);
    struct Turn {
        const char* what;
        std::function<::testing::AssertionResult()> play;
    };
    const Turn turns[] = {
        {"the default playback", [&] { return Sounds(fw::DefaultPlayback(), clip); }},
        {"another playback after it", [&] { return Sounds(other, clip); }},
        {"the default one again", [&] { return Sounds(fw::DefaultPlayback(), clip); }},
        {"the same one twice", [&] { return Sounds(fw::DefaultPlayback(), s_media->SoundOnly(2)); }},
        {"after a playback that played to its end",
         [&] {
             PlaybackRun ended;
             if (!ended.Start(s_media->SoundOnly(1)) || !WaitFor([] { return fw::PlaybackEnded(); }, 8000))
                 return ::testing::AssertionFailure() << "the short one did not reach its end";
             ended.Stop();
             return Sounds(other, clip);
         }},
        {"after an unplayable file", [&] {
             PlaybackRun failed;
             if (!failed.Start(s_media->Corrupt()) || !WaitFor([&failed] { return failed.Finished(); }, 8000))
                 return ::testing::AssertionFailure() << "the unplayable file did not end";
             failed.Stop();
             return Sounds(fw::DefaultPlayback(), clip);
         }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::string(turn.what) + ", round " + std::to_string(round + 1));
            EXPECT_TRUE(turn.play());
        }
    }
}

TEST_F(SoundDeviceTest, TheShutterSoundGivesTheOutputBack)
{
    const std::string aiff = MakeMedia(s_media->dir, "click.aiff",
                                       "-f lavfi -i sine=frequency=2000:duration=0.25 -ac 1 -c:a pcm_s16be");
    fw::ShutterSound shutter;
    ASSERT_TRUE(shutter.Load(aiff));
    const std::string clip = s_media->Clip(3);

    // Once it has sounded, the output is free again, also for a second click and playback.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        shutter.Play();
        EXPECT_TRUE(WaitFor([&shutter] { return !shutter.IsSounding(); }, 3000)) << "the shutter keeps the output";
        EXPECT_TRUE(Sounds(fw::DefaultPlayback(), clip));
    }
    // Cut short, at once.
    shutter.Play();
    shutter.Stop();
    EXPECT_FALSE(shutter.IsSounding());
    EXPECT_TRUE(Sounds(fw::DefaultPlayback(), clip));
}

} // namespace
