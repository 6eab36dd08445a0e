// Playbacks side by side: each fw::Playback has its own stream, surface, clock, pictures and
// snapshots, so two play at once without either noticing what the other does, and the player
// interface, which drives the default playback, knows of neither.
#include "player/PlayerInterface.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

using namespace fwtest;

namespace {

int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

// A sink that keeps the newest picture it was given.
class NewestPicture : public fw::PictureSink {
public:
    void PictureShown(std::shared_ptr<const fw::PlayerSurface> picture) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_newest = std::move(picture);
    }
    // The index the newest picture shows; -1 before the first.
    int Index() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_newest ? IndexOn(*m_newest) : -1;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const fw::PlayerSurface> m_newest;   // guarded by m_lock
};

// The width of the surface `playback` draws into; -1 without one.
int SurfaceWidth(fw::Playback& playback)
{
    playback.Lock();
    const fw::PlayerSurface* surface = playback.LockedScreen();
    const int width = surface ? surface->w : -1;
    playback.Unlock();
    return width;
}

class SideBySideTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("side_by_side")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    static PreviewMedia* s_media;
};

PreviewMedia* SideBySideTest::s_media = nullptr;

TEST_F(SideBySideTest, TwoPlaybacksPlayAtOnceEachOnItsOwn)
{
    fw::Playback first;
    fw::Playback second;
    NewestPicture firstPictures;
    NewestPicture secondPictures;
    PlaybackRun firstRun(first);
    PlaybackRun secondRun(second);
    ASSERT_TRUE(firstRun.Start(s_media->OneKeyPicture(8), 160, 120, &firstPictures));
    ASSERT_TRUE(secondRun.Start(s_media->Clip(6), 320, 240, &secondPictures));
    ASSERT_TRUE(WaitFor([&] { return first.Stats().picturesShown > 0 && second.Stats().picturesShown > 0; }, 10000))
        << "the two did not both play";

    // The player interface drives neither of them.
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
    EXPECT_EQ(avp_lock(), nullptr);
    avp_unlock();
    // Each draws into a surface of its own.
    EXPECT_EQ(SurfaceWidth(first), 160);
    EXPECT_EQ(SurfaceWidth(second), 320);

    // The first, paused and sought, shows its picture and stays there; the second goes on.
    first.TogglePause();
    first.SeekToPicture(5.0);
    ASSERT_TRUE(WaitFor([&] { return firstPictures.Index() == IndexAt(5.0); }, 5000)) << "shown " << firstPictures.Index();
    const double secondBefore = second.GetCurPos();
    ASSERT_TRUE(WaitFor([&] { return second.GetCurPos() > secondBefore + 0.5; }, 5000)) << "the second stood still";
    EXPECT_LT(secondPictures.Index(), IndexAt(5.0) - 10) << "the second showed the first's place";
    EXPECT_DOUBLE_EQ(first.GetCurPos(), 5.0) << "the first did not stay paused";
    EXPECT_EQ(firstPictures.Index(), IndexAt(5.0));

    // Each snapshot is its own picture on show.
    const std::string firstShot = s_media->dir + "/first.bmp";
    const std::string secondShot = s_media->dir + "/second.bmp";
    ASSERT_EQ(first.Capture(firstShot.c_str()), 1);
    ASSERT_EQ(second.Capture(secondShot.c_str()), 1);
    EXPECT_EQ(BmpIndex(firstShot), IndexAt(5.0));
    EXPECT_GE(BmpIndex(secondShot), 0);
    EXPECT_LT(BmpIndex(secondShot), IndexAt(5.0) - 10);

    // Stopping the second leaves the first, which resumes from its place.
    secondRun.Stop();
    EXPECT_EQ(second.GetCurPos(), 0.0);
    EXPECT_EQ(SurfaceWidth(second), -1);
    first.TogglePause();
    ASSERT_TRUE(WaitFor([&] { return first.GetCurPos() > 5.3; }, 5000)) << "the first did not go on";

    // And the default playback plays beside it.
    PlaybackRun defaultRun;
    ASSERT_TRUE(defaultRun.Start(s_media->Clip(3)));
    ASSERT_TRUE(WaitFor([] { return avp_get_cur_pos() > 0.3; }, 10000)) << "the default playback did not play";
    EXPECT_GT(first.GetCurPos(), 5.3);
    defaultRun.Stop();
    EXPECT_TRUE(first.Stats().opened) << "stopping the default playback stopped another";
}

} // namespace
