#include "preview/PanelPlayback.h"
#include "app/ZunLanguage.h"
#include "preview/PlayerInterface.h"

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

bool PanelPlayback::Start(const std::string& path, int width, int height)
{
    return m_player.Start(path, width, height, MakeHooks(++m_generation));
}

void PanelPlayback::Stop()
{
    ++m_generation;
    m_positions.Discard();
    m_player.Stop();
}

PlaybackThread::Hooks PanelPlayback::MakeHooks(unsigned int generation)
{
    // These run on the playback's thread: they only hand news to the main thread.
    const MainThreadCaller::Handle mainThread = m_mainThread.GetHandle();
    const MainThreadLatest<Notice>::Handle positions = m_positions.GetHandle();
    PlaybackThread::Hooks hooks;
    hooks.surfaceReady = [this, mainThread, generation](PlayerSurface* surface) {
        PostIfCurrent(mainThread, generation, [this, surface] { m_callbacks.surfaceReady(surface); });
    };
    hooks.started = [this, mainThread, generation] {
        PostIfCurrent(mainThread, generation, [this] { m_callbacks.started(); });
    };
    hooks.refreshed = [positions, generation] {
        Notice notice;
        notice.generation = generation;
        notice.position.position = avp_get_cur_pos();
        notice.position.length = avp_get_length();
        notice.position.ended = PlaybackEnded();
        positions.Set(notice);
    };
    hooks.finished = [this, mainThread, generation](const PlaybackStats& stats) {
        PostIfCurrent(mainThread, generation, [this, stats] { m_callbacks.finished(stats); });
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
    if (notice.generation == m_generation)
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
