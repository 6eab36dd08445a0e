/*
 * Carries one playback from making its surface to freeing it on a separate thread, which the
 * starting thread controls through two flags under one lock. Run reports its stages through the
 * hooks; if the file does not open, only surfaceReady and finished are called. Stop joins the
 * thread, so a hook must not call it.
 */
#include "preview/PlaybackThread.h"
#include "preview/PlayerInterface.h"

#include <system_error>

namespace fw {

PlaybackThread::~PlaybackThread() { Stop(); }

bool PlaybackThread::Start(const std::string& path, int width, int height, Hooks hooks)
{
    if (IsActive()) {
        if (!HasEnded())
            return false;
        m_thread.join();
    }
    m_hooks = std::move(hooks);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = false;
        m_ended = false;
    }
    try {
        m_thread = std::thread(&PlaybackThread::Run, this, path, width, height);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void PlaybackThread::Stop()
{
    if (!IsActive())
        return;
    {
        // Either the playback is open (and this asks it to end), or it will never be opened.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = true;
        if (!m_ended)
            avp_stop();
    }
    m_thread.join();
}

bool PlaybackThread::HasEnded() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_ended;
}

void PlaybackThread::Refreshed(void* self)
{
    const Hooks& hooks = static_cast<PlaybackThread*>(self)->m_hooks;
    if (hooks.refreshed)
        hooks.refreshed();
}

void PlaybackThread::Run(std::string path, int width, int height)
{
    PlayerSurface* surface = avp_init(width, height);
    if (m_hooks.surfaceReady)
        m_hooks.surfaceReady(surface);
    bool opened = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        opened = !m_stopAsked && avp_open(path.c_str()) == 1;
    }
    PlaybackStats stats;
    if (opened) {
        if (m_hooks.started)
            m_hooks.started();
        avp_run(&PlaybackThread::Refreshed, this);
        // Read before avp_stop below: once the playback is gone, the statistics come back empty.
        stats = GetPlaybackStats();
    }
    {
        // From here Stop no longer calls avp_stop and only joins. The surface is still to be freed
        // and the finished hook still to run, so HasEnded can be true before both; the join in
        // Start waits for them.
        std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    // The owner frees what it made; no other thread touches this playback any more.
    if (opened)
        avp_stop();
    avp_deinit();
    if (m_hooks.finished)
        m_hooks.finished(stats);
}

} // namespace fw
