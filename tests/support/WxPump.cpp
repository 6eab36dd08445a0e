#include "support/WxPump.h"

#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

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

} // namespace

void PumpEvents(int milliseconds)
{
    wxStopWatch watch;
    do {
        PumpOnce();
        wxMilliSleep(2);
    } while (watch.Time() < milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds)
{
    wxStopWatch watch;
    while (!done() && watch.Time() < milliseconds) {
        PumpOnce();
        wxMilliSleep(2);
    }
    return done();
}

} // namespace fwtest
