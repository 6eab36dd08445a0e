#include "app/MainThreadCaller.h"

#include <wx/app.h>

namespace fw {

MainThreadCaller::MainThreadCaller() : m_alive(std::make_shared<char>(0)) {}

// Destroyed on the main thread, which is the thread that runs queued calls: once this has run,
// every queued call finds its owner gone.
MainThreadCaller::~MainThreadCaller() = default;

void MainThreadCaller::Handle::Post(std::function<void()> call) const { PostWhileAlive(m_owner, std::move(call)); }

void MainThreadCaller::PostWhileAlive(std::weak_ptr<void> owner, std::function<void()> call)
{
    if (owner.expired())
        return;
    // The application object outlives every window, so it carries the call; CallAfter may be used
    // from any thread.
    wxAppConsole* const app = wxAppConsole::GetInstance();
    if (!app)
        return;
    app->CallAfter([owner = std::move(owner), call = std::move(call)] {
        if (!owner.expired())
            call();
    });
}

} // namespace fw
