// Without any sound output that SDL can start (this program runs with an output name SDL does
// not know), the player still plays: pictures at their pace, sound-only files by the clock of
// a silent output, each to its end.
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace fwtest;

TEST(NoSoundDeviceTest, FilesPlaySilentlyToTheirEnd)
{
    const PreviewMedia media(ScratchDir("no_sound_device"));
    for (const std::string& path : {media.SoundOnly(2), media.Clip(2)}) {
        SCOPED_TRACE(path);
        PlaybackRun run;
        ASSERT_TRUE(run.Start(path));
        ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() > 0.5; }, 5000)) << "the clock does not run";
        ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000)) << "the end was never reached";
        EXPECT_FALSE(run.Finished()) << "the playback failed";
        // The silent output pulls in real time: a busy machine may let it run a little past the end
        // before the end is noticed.
        EXPECT_NEAR(fw::GetPlaybackStats().soundSecondsPlayed, 2.0, 0.25);
        run.Stop();
    }
}
