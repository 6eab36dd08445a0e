// The video panel as a playback's picture sink: pictures pushed from another thread show only
// once the main thread has taken them, a burst of them merges into its newest one (one frame
// notice, not one per picture), and pictures discarded after a stop never show.
#include "player/support/PreviewMedia.h"
#include "preview/SDLPanel.h"
#include "support/WxPump.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <memory>
#include <thread>

using namespace fwtest;

namespace {

// A surface the size of an indexed picture that shows `index` (as IndexOn reads it).
std::shared_ptr<const fw::PlayerSurface> IndexedSurface(int index)
{
    auto surface = std::make_shared<fw::PlayerSurface>(kIndexedWidth, kIndexedHeight);
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            const int bit = x * 10 / surface->w;
            if (index & (1 << bit))
                std::fill_n(surface->pixels.begin() + y * surface->pitch + x * 3, 3, 235);
        }
    }
    return surface;
}

class VideoPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "video", wxPoint(20, 20), wxDefaultSize);
        m_video = new SDLPanel(m_frame, wxID_ANY);
        m_frame->SetClientSize(kIndexedWidth, kIndexedHeight);
        m_frame->Show();
        PumpPending();
        m_video->Bind(wxEVT_REFRESH_FRAME, [notices = m_notices](wxCommandEvent& event) {
            ++*notices;
            event.Skip();
        });
    }
    void TearDown() override
    {
        m_frame->Destroy();
        PumpPending();
    }

    wxFrame* m_frame = nullptr;
    SDLPanel* m_video = nullptr;
    // Frame notices the video panel got; shared, since the panel may outlive the test's body.
    std::shared_ptr<int> m_notices = std::make_shared<int>(0);
};

TEST_F(VideoPanelTest, ABurstOfPushedPicturesShowsAsItsNewestOnTheMainThread)
{
    // A playback's thread pushes a hundred pictures while the main thread is busy elsewhere.
    std::thread playback([this] {
        for (int index = 1; index <= 100; ++index)
            m_video->PictureShown(IndexedSurface(index));
    });
    playback.join();
    EXPECT_EQ(m_video->GetScreen(), nullptr) << "a picture was taken on the playback's thread";

    ASSERT_TRUE(PumpUntil([this] { return m_video->GetScreen() != nullptr; }, 5000)) << "no picture arrived";
    // Whatever else the burst posted has run.
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(IndexOn(*m_video->GetScreen()), 100) << "the newest picture did not win";
    EXPECT_EQ(*m_notices, 1) << "the burst was not merged";
    // Painted: the bars of index 100 (bits 2, 5 and 6) are lit on the screen, once the paint the
    // picture asked for has come.
    const wxImage& shown = m_video->GetShownPicture();
    const auto lit = [&shown](int bit) {
        return shown.GetGreen(kIndexedWidth * (2 * bit + 1) / 20, kIndexedHeight / 2);
    };
    ASSERT_TRUE(PumpUntil([&] { return shown.IsOk() && lit(2) > 200; }, 5000)) << "the picture was not painted";
    EXPECT_GT(lit(5), 200);
    EXPECT_EQ(lit(0), 0);
}

TEST_F(VideoPanelTest, PicturesDiscardedAfterAStopNeverShow)
{
    m_video->PictureShown(IndexedSurface(7));
    ASSERT_TRUE(PumpUntil([this] { return m_video->GetScreen() != nullptr; }, 5000));
    // The stop: the panel goes black, and what the playback pushed before its thread ended is
    // dropped.
    m_video->SetScreen(nullptr);
    m_video->PictureShown(IndexedSurface(8));
    m_video->DiscardPictures();
    ASSERT_TRUE(PumpPending());
    EXPECT_EQ(m_video->GetScreen(), nullptr);
    // The next playback's pictures show again.
    m_video->PictureShown(IndexedSurface(9));
    ASSERT_TRUE(PumpUntil([this] { return m_video->GetScreen() != nullptr; }, 5000));
    EXPECT_EQ(IndexOn(*m_video->GetScreen()), 9);
}

} // namespace
