#include "player/support/PlaybackRun.h"

#include <chrono>
#include <thread>

namespace fwtest {

bool PlaybackRun::Start(const std::string& path, int width, int height, fw::PictureSink* sink)
{
    m_started = false;
    m_finished = false;
    m_refreshes = 0;
    fw::PlaybackThread::Hooks hooks;
    hooks.started = [this] { m_started = true; };
    hooks.refreshed = [this] { ++m_refreshes; };
    hooks.finished = [this](const fw::PlaybackStats& stats) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_final = stats;
        }
        m_finished = true;
    };
    return m_thread.Start(path, width, height, std::move(hooks), sink);
}

fw::PlaybackStats PlaybackRun::FinalStats() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_final;
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < until)
        SleepMs(5);
    return done();
}

} // namespace fwtest
