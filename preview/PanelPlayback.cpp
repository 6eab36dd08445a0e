#include "preview/PanelPlayback.h"
#include "app/ZunLanguage.h"
#include "preview/SDLPanel.h"

#include <wx/slider.h>

#include <algorithm>
#include <optional>

namespace fw {

namespace {

constexpr unsigned int kCannotPlayText = 672;
constexpr unsigned int kNothingPlayableText = 673;

} // namespace

PanelPlayback::PanelPlayback(Callbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_positions([this](Notice notice) { Deliver(notice); })
{
}

PanelPlayback::~PanelPlayback() { Stop(); }

void PanelPlayback::SetView(SDLPanel* video, wxSlider* slider)
{
    m_video = video;
    m_slider = slider;
}

bool PanelPlayback::Start(const std::string& path)
{
    m_lastSliderValue = 0;
    m_video->SetMessage(wxEmptyString);
    // The surface takes the video panel's size at this moment.
    const wxSize size = m_video->GetClientSize();
    return m_player.Start(path, std::max(1, size.x), std::max(1, size.y), MakeHooks(++m_generation), m_video);
}

void PanelPlayback::Stop()
{
    ++m_generation;
    m_positions.Discard();
    m_player.Stop();
    // The thread is gone: no picture of it arrives after those still on their way.
    if (m_video)
        m_video->DiscardPictures();
    ClearState();
}

bool PanelPlayback::StopShown()
{
    if (!IsActive())
        return false;
    m_video->SetScreen(nullptr);
    PostRefresh();
    m_video->Refresh(false);
    m_video->Update();
    Stop();
    m_slider->SetValue(0);
    m_lastSliderValue = 0;
    return true;
}

void PanelPlayback::FollowPosition(const PlaybackPosition& at)
{
    if (at.length <= 0)
        return;
    const int range = m_slider->GetMax() - m_slider->GetMin();
    const int value = std::clamp(static_cast<int>(std::max(0.0, at.position) * range / at.length), 0, range);
    if (value != m_lastSliderValue) {
        m_slider->SetValue(value);
        m_lastSliderValue = value;
    }
}

void PanelPlayback::PostRefresh()
{
    if (m_video)
        wxQueueEvent(m_video->GetEventHandler(), new wxCommandEvent(wxEVT_REFRESH_FRAME, 0));
}

void PanelPlayback::TogglePause()
{
    if (!m_playing)
        return;
    Player().TogglePause();
    m_paused = !m_paused;
}

void PanelPlayback::Resume()
{
    if (m_playing && m_paused)
        TogglePause();
}

void PanelPlayback::HoldForDrag()
{
    if (m_playing && !m_paused && !m_heldForDrag) {
        Player().TogglePause();
        m_heldForDrag = true;
    }
}

void PanelPlayback::EndDrag()
{
    if (m_playing && !m_paused && m_heldForDrag) {
        Player().TogglePause();
        m_heldForDrag = false;
    }
}

void PanelPlayback::SeekToPicture(double seconds)
{
    Player().SeekToPicture(seconds);
    // Counted after the seek was asked for, so that a position read under the new count is
    // already the seek's (see the refresh hook).
    ++m_seeks;
    m_positions.Discard();
}

void PanelPlayback::ClearState()
{
    m_playing = false;
    m_paused = false;
    m_heldForDrag = false;
    m_pictureShown = false;
}

void PanelPlayback::OnStarted()
{
    ClearState();
    m_playing = true;
    if (m_callbacks.started)
        m_callbacks.started();
}

void PanelPlayback::OnFinished(const PlaybackStats& stats)
{
    Stop();
    m_video->SetScreen(nullptr);
    m_video->SetMessage(FailureText(stats));
    PostRefresh();
}

PlaybackThread::Hooks PanelPlayback::MakeHooks(unsigned int generation)
{
    // These run on the playback's thread: they only hand news to the main thread.
    const MainThreadCaller::Handle mainThread = m_mainThread.GetHandle();
    const MainThreadLatest<Notice>::Handle positions = m_positions.GetHandle();
    Playback& player = Player();
    PlaybackThread::Hooks hooks;
    hooks.started = [this, mainThread, generation] {
        PostIfCurrent(mainThread, generation, [this] { OnStarted(); });
    };
    // Only news goes to the main thread: a paused playback keeps refreshing with nothing new,
    // and the windows then have nothing to do.
    hooks.refreshed = [positions, generation, &player, seeks = &m_seeks, last = std::optional<Notice>()]() mutable {
        Notice notice;
        notice.generation = generation;
        // Read first: a position read afterwards is of the seeks counted here or later ones.
        notice.seeks = seeks->load();
        notice.position.position = player.GetCurPos();
        notice.position.length = player.GetLength();
        notice.position.ended = player.Ended();
        const PlaybackStats stats = player.Stats();
        notice.position.opened = stats.opened;
        notice.position.hasPictures = stats.hasVideo;
        notice.position.pictureShown = stats.hasVideo && stats.picturesShown > 0;
        if (last && last->seeks == notice.seeks && last->position == notice.position)
            return;
        last = notice;
        positions.Set(notice);
    };
    hooks.finished = [this, mainThread, generation](const PlaybackStats& stats) {
        PostIfCurrent(mainThread, generation, [this, stats] { OnFinished(stats); });
    };
    return hooks;
}

void PanelPlayback::PostIfCurrent(const MainThreadCaller::Handle& mainThread, unsigned int generation,
                                  std::function<void()> call)
{
    // `m_generation` is read on the main thread only, inside the posted call.
    mainThread.Post([this, generation, call = std::move(call)] {
        if (generation == m_generation)
            call();
    });
}

void PanelPlayback::Deliver(const Notice& notice)
{
    if (notice.generation != m_generation || notice.seeks != m_seeks)
        return;
    m_pictureShown = notice.position.pictureShown;
    if (m_callbacks.refreshed)
        m_callbacks.refreshed(notice.position);
}

wxString PanelPlayback::FailureText(const PlaybackStats& stats)
{
    switch (stats.error) {
    case PlaybackError::None: return wxEmptyString;
    case PlaybackError::CannotOpen: return g_language.GetString(kCannotPlayText);
    case PlaybackError::NoStreamInfo:
    case PlaybackError::NoDecodableStream: return g_language.GetString(kNothingPlayableText);
    }
    return wxEmptyString;
}

} // namespace fw
