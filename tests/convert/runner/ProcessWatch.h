#pragma once
// Watching child processes from the runner tests: polling for a condition, and a process's state.

#include <chrono>
#include <functional>

namespace fwtest {

// Polls `condition` until it holds; false when `limit` passes first. Waits are generous: nothing
// is timed, the limit only ends a test that would otherwise hang.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(60));

// The process state letter from /proc/<pid>/stat ('T' stopped, 'Z' zombie), or 0 when gone.
char ProcessState(long pid);

} // namespace fwtest
