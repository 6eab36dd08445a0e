#pragma once
// The latest-value form of MainThreadCaller: a worker sets a value as often as it likes, and the
// main thread is handed only the newest one. Bursts merge: at most one call is queued at a time,
// and it delivers whatever value is newest when it runs, so a busy main thread never finds a pile
// of stale calls. Delivery happens only while the owner (the window holding this as a member)
// exists.

#include "app/MainThreadCaller.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace fw {

template <typename T>
class MainThreadLatest {
    struct State;

public:
    // A weak reference for worker threads that may outlive the owner.
    class Handle {
    public:
        Handle() = default;
        // Any thread: makes `value` the one to deliver; dropped when the owner is gone.
        void Set(T value) const
        {
            if (const std::shared_ptr<State> state = m_state.lock())
                SetOn(state, std::move(value));
        }

    private:
        friend class MainThreadLatest;
        explicit Handle(std::weak_ptr<State> state) : m_state(std::move(state)) {}
        std::weak_ptr<State> m_state;
    };

    // Main thread. `deliver` runs on the main thread with each value that is handed over.
    explicit MainThreadLatest(std::function<void(T)> deliver)
        : m_state(std::make_shared<State>())
    {
        m_state->deliver = std::move(deliver);
    }
    // Main thread. A worker holding a Handle may keep the shared state alive a little longer, so
    // the owner's end is marked rather than inferred.
    ~MainThreadLatest()
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->ownerGone = true;
        m_state->pending.reset();
    }
    MainThreadLatest(const MainThreadLatest&) = delete;
    MainThreadLatest& operator=(const MainThreadLatest&) = delete;

    // Any thread, while the owner exists.
    void Set(T value) { SetOn(m_state, std::move(value)); }
    // Main thread: forgets a value still on its way (a value the main thread set itself wins over
    // an older one from a worker).
    void Discard()
    {
        std::lock_guard<std::mutex> hold(m_state->lock);
        m_state->pending.reset();
    }
    Handle GetHandle() const { return Handle(m_state); }

private:
    struct State {
        std::function<void(T)> deliver;   // set before any worker sees the state; main thread only
        std::mutex lock;
        std::optional<T> pending;         // guarded by lock: the value waiting for the main thread
        bool queued = false;              // guarded by lock: a delivery call is queued
        bool ownerGone = false;           // guarded by lock: nothing is delivered any more
    };

    static void SetOn(const std::shared_ptr<State>& state, T value)
    {
        {
            std::lock_guard<std::mutex> hold(state->lock);
            if (state->ownerGone)
                return;
            state->pending = std::move(value);
            if (state->queued)
                return;
            state->queued = true;
        }
        std::weak_ptr<State> weak = state;
        MainThreadCaller::PostWhileAlive(weak, [weak] {
            if (const std::shared_ptr<State> alive = weak.lock())
                Deliver(*alive);
        });
    }

    static void Deliver(State& state)
    {
        std::optional<T> value;
        {
            std::lock_guard<std::mutex> hold(state.lock);
            state.queued = false;
            if (state.ownerGone)
                return;
            value.swap(state.pending);
        }
        if (value)
            state.deliver(std::move(*value));
    }

    std::shared_ptr<State> m_state;
};

} // namespace fw
