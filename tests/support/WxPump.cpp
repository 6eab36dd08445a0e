#include "support/WxPump.h"

#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>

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

// When `milliseconds` from now will have passed. A steady clock: the toolkit's stopwatch follows
// the wall clock, which a virtual machine may move by a minute at once.
std::chrono::steady_clock::time_point DeadlineIn(int milliseconds)
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
}

} // namespace

void PumpEvents(int milliseconds)
{
    const auto deadline = DeadlineIn(milliseconds);
    do {
        PumpOnce();
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < deadline);
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    const auto deadline = DeadlineIn(milliseconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        PumpOnce();
        wxMilliSleep(2);
    }
    return done();
}

} // namespace fwtest
