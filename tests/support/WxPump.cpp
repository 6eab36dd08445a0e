#include "support/WxPump.h"
#include "support/Waiting.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <dlfcn.h>

namespace fwtest {

namespace {

void PumpOnce()
{
    // Without a running main loop the toolkit makes a temporary one for the yield.
    wxYield();
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
}

// The toolkit's own functions that tell whether the display has more to say. They are looked up
// in the process rather than linked, so that tests without a display (or the toolkit's headers)
// are unaffected.
struct DisplayFunctions {
    using DefaultDisplay = void* (*)();
    using Sync = void (*)(void*);
    using EventsPending = int (*)();
    DefaultDisplay defaultDisplay = reinterpret_cast<DefaultDisplay>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    Sync sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    EventsPending eventsPending = reinterpret_cast<EventsPending>(dlsym(RTLD_DEFAULT, "gtk_events_pending"));
};

const DisplayFunctions& Display()
{
    static const DisplayFunctions functions;
    return functions;
}

// Waits until the display server has handled every request sent so far (drawing included); the
// events it answered with are then queued for the next yield.
void SyncWithDisplay()
{
    if (!Display().defaultDisplay || !Display().sync)
        return;
    if (void* display = Display().defaultDisplay())
        Display().sync(display);
}

// Whether the toolkit or the display has events for this process that are not handled yet.
bool EventsPending()
{
    if (wxTheApp && wxTheApp->HasPendingEvents())
        return true;
    return Display().eventsPending && Display().defaultDisplay && Display().defaultDisplay() &&
           Display().eventsPending() != 0;
}

// When `span` from now will have passed. A steady clock: the toolkit's stopwatch follows
// the wall clock, which a virtual machine may move by a minute at once.
std::chrono::steady_clock::time_point DeadlineIn(std::chrono::milliseconds span)
{
    return std::chrono::steady_clock::now() + span;
}

} // namespace

void PumpEvents(int milliseconds)
{
    const auto deadline = DeadlineIn(std::chrono::milliseconds(milliseconds));
    do {
        PumpOnce();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < deadline);
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto deadline = DeadlineIn(Budget(std::chrono::milliseconds(milliseconds)));
    // Asked once per round, and its answer is the one returned: a condition that pumps itself
    // (PumpPending's) may say no when asked again right after saying yes.
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        PumpOnce();
        wxMilliSleep(2);
    }
}

bool PumpPending(int milliseconds)
{
    // Done when, right after the display server has caught up (and with it the drawing that the
    // last round of events did), nothing is left to handle.
    return PumpUntil([] {
        SyncWithDisplay();
        PumpOnce();
        SyncWithDisplay();
        return !EventsPending();
    }, milliseconds);
}

} // namespace fwtest
