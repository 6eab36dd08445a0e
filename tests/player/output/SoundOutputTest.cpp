// What reaches the sound output (SDL's "disk" output, which writes it to a file): the tone of
// the file (a tone at an eighth of full scale), or silence with the sound gate closed, while the sound clock runs either way.
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

using namespace fwtest;

namespace {

// The loudest 16-bit sample the output received in the last playback.
int LoudestSample()
{
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file ? file : "", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, bytes.data() + i, 2);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

} // namespace

TEST(SoundOutputTest, TheSoundGateSilencesTheOutputButNotTheClock)
{
    const PreviewMedia media(ScratchDir("sound_output"));
    for (int gate : {1, 0, 1}) {
        SCOPED_TRACE(gate);
        avp_volumon(gate);
        PlaybackRun run;
        ASSERT_TRUE(run.Start(media.SoundOnly(2)));
        ASSERT_TRUE(WaitFor([] { return fw::PlaybackEnded(); }, 6000)) << "the end was never reached";
        EXPECT_NEAR(fw::GetPlaybackStats().soundSecondsPlayed, 2.0, 0.1);
        run.Stop();
        if (gate)
            EXPECT_GT(LoudestSample(), 3000) << "the tone did not reach the output";
        else
            EXPECT_EQ(LoudestSample(), 0) << "sound got through the closed gate";
    }
}
