#pragma once
// The one way a worker thread reaches a window: the call is handed to the main thread and runs
// there only while the window still exists.
//
// A window that worker threads report to owns a MainThreadCaller (or a MainThreadLatest) as a
// member, made and destroyed on the main thread. Workers post through it, or through a Handle
// taken from it, which they may keep even after the window is gone: calls posted after that, or
// still queued when the window goes, are dropped on the main thread and never run. A call never
// runs on the posting thread. Without a toolkit application (tests without one, the end of the
// process) calls are dropped.

#include <functional>
#include <memory>

namespace fw {

class MainThreadCaller {
public:
    // A weak reference to the caller's owner, for worker threads that may outlive it.
    class Handle {
    public:
        Handle() = default;
        // Any thread: runs `call` on the main thread unless the owner is gone by then.
        void Post(std::function<void()> call) const;

    private:
        friend class MainThreadCaller;
        explicit Handle(std::weak_ptr<void> owner) : m_owner(std::move(owner)) {}
        std::weak_ptr<void> m_owner;
    };

    MainThreadCaller();
    ~MainThreadCaller();
    MainThreadCaller(const MainThreadCaller&) = delete;
    MainThreadCaller& operator=(const MainThreadCaller&) = delete;

    // Any thread, while the owner exists.
    void Post(std::function<void()> call) const { GetHandle().Post(std::move(call)); }
    Handle GetHandle() const { return Handle(m_alive); }

    // Hands `call` to the main thread, where it runs only if `owner` is still alive then.
    static void PostWhileAlive(std::weak_ptr<void> owner, std::function<void()> call);

private:
    // Lives exactly as long as the owner; queued calls hold it weakly.
    std::shared_ptr<void> m_alive;
};

} // namespace fw
