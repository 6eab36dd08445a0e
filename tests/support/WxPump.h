#pragma once
// Running the toolkit's queued events from a test, which has no main loop of its own.

#include <functional>

namespace fwtest {

// Handles queued events and idle work for about `milliseconds`.
void PumpEvents(int milliseconds);

// Handles queued events until `done` answers true or `milliseconds` pass; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int milliseconds);

} // namespace fwtest
