/*
 * Gives a playback its owner thread: Start launches Run, which makes the surface, opens the
 * stream, loops until it ends and frees both. Stop may come at any point of this, so m_lock orders
 * it against Open: before Open it keeps the stream from being made, after it the stream is asked
 * to end. Once m_ended is set, Stop leaves the playback alone and only joins.
 */
#include "player/PlaybackThread.h"

#include <system_error>

namespace fw {

PlaybackThread::~PlaybackThread() { Stop(); }

bool PlaybackThread::Start(const std::string& path, int width, int height, Hooks hooks, PictureSink* sink)
{
    if (IsActive()) {
        if (!HasEnded())
            return false;
        // Assigning to a std::thread that is still joinable ends the process, so the finished one
        // is joined first.
        m_thread.join();
    }
    m_hooks = std::move(hooks);
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = false;
        m_ended = false;
    }
    try {
        m_thread = std::thread(&PlaybackThread::Run, this, path, width, height, sink);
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
        // Either the stream is open (and this asks it to end), or it will never be opened.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = true;
        if (!m_ended)
            m_playback.Stop();
    }
    // Joined without m_lock, which Run still needs to set m_ended.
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

void PlaybackThread::Run(std::string path, int width, int height, PictureSink* sink)
{
    m_playback.Init(width, height);
    bool opened = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        opened = !m_stopAsked && m_playback.Open(path, sink);
    }
    PlaybackStats stats;
    if (opened) {
        if (m_hooks.started)
            m_hooks.started();
        m_playback.Run(&PlaybackThread::Refreshed, this);
        // Read before Stop frees the stream; afterwards the report would be empty.
        stats = m_playback.Stats();
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_ended = true;
    }
    // The owner frees what it made; no other thread touches this stream any more.
    if (opened)
        m_playback.Stop();
    m_playback.Deinit();
    if (m_hooks.finished)
        m_hooks.finished(stats);
}

} // namespace fw
