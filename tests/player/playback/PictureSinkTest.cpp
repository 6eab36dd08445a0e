// The pictures a playback pushes to its sink: every picture it shows, once and in order, on the
// playback's own thread, each a whole copy of the surface as it was drawn; nothing while paused
// but the picture of a seek; nothing after the stop.
#include "player/Playback.h"
#include "player/support/PlaybackRun.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using namespace fwtest;

namespace {

int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

// A sink that notes every picture it is given: the index it shows, the thread it came on, and
// the newest picture itself.
class PictureLog : public fw::PictureSink {
public:
    void PictureShown(std::shared_ptr<const fw::PlayerSurface> picture) override
    {
        const int index = IndexOn(*picture);
        std::lock_guard<std::mutex> hold(m_lock);
        m_indices.push_back(index);
        m_threads.insert(std::this_thread::get_id());
        m_newest = std::move(picture);
    }
    std::vector<int> Indices() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_indices;
    }
    size_t Count() const { return Indices().size(); }
    std::set<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_threads;
    }
    std::shared_ptr<const fw::PlayerSurface> Newest() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_newest;
    }
    int NewestIndex() const
    {
        const auto newest = Newest();
        return newest ? IndexOn(*newest) : -1;
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_indices;                        // guarded by m_lock
    std::set<std::thread::id> m_threads;               // guarded by m_lock
    std::shared_ptr<const fw::PlayerSurface> m_newest;   // guarded by m_lock
};

class PictureSinkTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("picture_sink")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    static PreviewMedia* s_media;
    fw::Playback m_playback;
    PictureLog m_pictures;
    PlaybackRun m_run{m_playback};
};

PreviewMedia* PictureSinkTest::s_media = nullptr;

TEST_F(PictureSinkTest, EveryPictureShownReachesTheSinkOnceAndInOrder)
{
    m_playback.SetPacing(fw::PlayerPacing::AsFastAsPossible);
    ASSERT_TRUE(m_run.Start(s_media->PicturesOnly(2), 160, 120, &m_pictures));
    ASSERT_TRUE(WaitFor([this] { return m_playback.Ended(); }, 10000)) << "the end was never reached";

    std::vector<int> expected;
    for (int index = 0; index < 2 * kIndexedRate; ++index)
        expected.push_back(index);
    EXPECT_EQ(m_pictures.Indices(), expected);
    EXPECT_EQ(static_cast<int64_t>(m_pictures.Count()), m_playback.Stats().picturesShown);
    // All on the playback's own thread.
    const std::set<std::thread::id> threads = m_pictures.Threads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());

    // The newest picture is the surface as it stands, whole.
    m_playback.Lock();
    const fw::PlayerSurface* surface = m_playback.LockedScreen();
    ASSERT_NE(surface, nullptr);
    const auto newest = m_pictures.Newest();
    EXPECT_EQ(newest->w, surface->w);
    EXPECT_EQ(newest->h, surface->h);
    EXPECT_EQ(newest->pitch, surface->pitch);
    EXPECT_TRUE(newest->pixels == surface->pixels) << "the picture pushed is not the one on the surface";
    m_playback.Unlock();
}

TEST_F(PictureSinkTest, PausedOnlyTheSeeksPictureIsPushedAndNothingAfterTheStop)
{
    ASSERT_TRUE(m_run.Start(s_media->OneKeyPicture(8), 160, 120, &m_pictures));
    ASSERT_TRUE(WaitFor([this] { return m_pictures.Count() > 5; }, 10000)) << "no pictures came";
    m_playback.TogglePause();
    // What was on its way when the pause came is out once the count stays.
    const size_t paused = SteadyReading<size_t>([this] { return m_pictures.Count(); }, 300);
    SleepMs(700);   // not a wait: a while for the paused playback to push nothing
    EXPECT_EQ(m_pictures.Count(), paused) << "a paused playback pushed pictures";

    m_playback.SeekToPicture(3.0);
    ASSERT_TRUE(WaitFor([this] { return m_pictures.NewestIndex() == IndexAt(3.0); }, 5000))
        << "the seek's picture did not come; newest " << m_pictures.NewestIndex();
    SleepMs(300);   // not a wait: a while for nothing more to come
    EXPECT_EQ(m_pictures.Count(), paused + 1) << "only the seek's picture is new";

    m_run.Stop();
    const size_t stopped = m_pictures.Count();
    SleepMs(200);   // not a wait: the thread is gone, nothing may come
    EXPECT_EQ(m_pictures.Count(), stopped);
    // The sink's picture outlives the playback's surface.
    EXPECT_EQ(m_pictures.NewestIndex(), IndexAt(3.0));
}

} // namespace
