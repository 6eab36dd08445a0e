#pragma once
// The threads of one conversion's steps (reading, decoding, filtering, encoding, writing). Each
// step runs once on a thread of its own; the owner waits for them all, looking at a condition of
// its own now and then while it waits, and every thread is joined before this object goes.
// Each thread carries the name of its step (see ThreadName).

#include "engine/ThreadName.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tezo {

class StageThreads {
public:
    StageThreads() = default;
    StageThreads(const StageThreads&) = delete;
    StageThreads& operator=(const StageThreads&) = delete;
    ~StageThreads() { JoinAll(); }

    // Runs `step` on a new thread named `name`; std::system_error when no thread can be started.
    void Start(const std::string& name, std::function<void()> step)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_running;
        }
        try {
            m_threads.emplace_back([this, name, step = std::move(step)] {
                NameThisThread(name);
                step();
                StepEnded();
            });
        } catch (...) {
            StepEnded(); // it never began
            throw;
        }
    }

    // Waits until every step has ended, calling `look` at least every `interval` meanwhile (a
    // signal handler cannot wake a waiting thread: what it sets is looked at instead).
    void Wait(std::chrono::milliseconds interval, const std::function<void()>& look)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        while (m_running > 0) {
            m_ended.wait_for(hold, interval);
            hold.unlock();
            look();
            hold.lock();
        }
        hold.unlock();
        JoinAll();
    }

private:
    void StepEnded()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        --m_running;
        m_ended.notify_all();
    }

    void JoinAll()
    {
        for (std::thread& thread : m_threads)
            if (thread.joinable())
                thread.join();
        m_threads.clear();
    }

    // Guarded by m_lock: how many steps still run.
    std::mutex m_lock;
    std::condition_variable m_ended;
    int m_running = 0;
    std::vector<std::thread> m_threads; // touched only by the owner's thread
};

} // namespace tezo
