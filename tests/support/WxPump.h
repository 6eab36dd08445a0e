#pragma once
// Running the toolkit's queued events from a test, which has no main loop of its own.

#include <functional>

namespace fwtest {

// Handles queued events and idle work for about `milliseconds`. Not a wait: a test that needs
// something to have happened waits for it with PumpUntil.
void PumpEvents(int milliseconds);

// Handles queued events until `done` answers true or the budget of `milliseconds` (grown by the
// time factor, see Waiting.h) is spent; returns the last answer of `done`, which is asked once
// after every round of events.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000);

// Lets the toolkit and the display catch up: waits until the display server has answered all
// this process asked of it (a shown window, a new size), then handles the events queued, and
// those they queue in turn, until none is left or the budget of `milliseconds` (grown by the time
// factor) is spent; returns whether none is left. What a worker thread posted to the main thread
// before it ended has then run, so a test can check that nothing more arrives. Timers and worker
// threads still running are not waited for: wait for what they do with PumpUntil.
bool PumpPending(int milliseconds = 5000);

} // namespace fwtest
