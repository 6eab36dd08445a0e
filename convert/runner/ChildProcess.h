#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace fw {

// Launching one engine process, and learning its end, on Linux.
//
// The child gets /dev/null as standard input and the given descriptors as standard output and
// standard error; it is executed directly from the argument vector (no shell, no PATH search), so
// every argument reaches it byte for byte. It asks the kernel to kill it (SIGKILL) when the
// launching thread ends: whoever launches must keep that thread alive until the child has been
// reaped (the runner launches from the thread that waits for the child).
class ChildProcess {
public:
    // Starts argv[0] with the arguments argv. Returns the pid, or 0 with `error` set to the errno
    // of the failure (fork, or exec: missing file, no permission...). A child whose exec failed
    // has been reaped already. Async-signal-safe only between fork and exec.
    static pid_t Launch(const std::vector<std::string>& argv, int stdoutFd, int stderrFd, int& error);

    // Blocks until the child has ended, without reaping it (the pid stays ours and cannot be
    // reused while the caller marks it as ended). Returns the exit status for a normal exit, -1
    // for an end by a signal or when waiting failed; `endSignal` is the signal that ended the
    // child, 0 for a normal exit or a failed wait.
    static int WaitForEnd(pid_t pid, int& endSignal);

    // Releases the ended child's pid.
    static void Reap(pid_t pid);
};

} // namespace fw
