#pragma once
// Watching child processes from the runner tests: a process's state (waits are fwtest::WaitUntil).

#include "support/Waiting.h"

namespace fwtest {

// The process state letter from /proc/<pid>/stat ('T' stopped, 'Z' zombie), or 0 when gone.
char ProcessState(long pid);

} // namespace fwtest
