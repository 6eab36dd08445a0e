#pragma once
// Waiting for conditions in tests. Every wait has a budget that only a failing test spends; the
// budget grows by the time factor, so that the sanitizer builds and slow or busy machines wait as
// long as they need instead of failing.

#include <chrono>
#include <functional>

namespace fwtest {

// How much longer than on an idle developer machine things may take here: FW_TEST_TIME_FACTOR
// (scripts/test.sh sets it larger for the sanitizer builds; a slow machine may set it too),
// never less than 1.
double TimeFactor();

// `budget` grown by the time factor.
std::chrono::milliseconds Budget(std::chrono::milliseconds budget);

// The budget of a wait that names none.
constexpr std::chrono::milliseconds kDefaultBudget{10000};

// Polls `done` every `interval` until it answers true or the budget (grown by the time factor) is
// spent; returns done(). For conditions that other threads or processes make true.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds budget = kDefaultBudget,
               std::chrono::milliseconds interval = std::chrono::milliseconds(5));

} // namespace fwtest
