#include "convert/runner/ChildProcess.h"

#include "media/UniqueFd.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fw {

namespace {

// Makes `fd` the child's descriptor `target`, inheritable across exec.
bool InstallDescriptor(int fd, int target)
{
    if (fd == target)
        return fcntl(fd, F_SETFD, 0) == 0;
    return dup2(fd, target) == target;
}

// Runs in the child between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecChild(char* const* argv, pid_t parent, int stdinFd, int stdoutFd,
                            int stderrFd, int errorPipe)
{
    // The kernel kills the engine when the launching thread ends; if the application has ended
    // already before this line, the child must not run on as an orphan.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);

    int failure = 0;
    if (!InstallDescriptor(stdinFd, STDIN_FILENO) || !InstallDescriptor(stdoutFd, STDOUT_FILENO) ||
        !InstallDescriptor(stderrFd, STDERR_FILENO))
        failure = errno;

    if (failure == 0) {
        // Signals the application ignores or blocks would stay ignored in the engine. The stop
        // signals stay blocked until the engine has installed its handlers for them (it unblocks
        // them then): a stop sent in its first instants would otherwise kill it without a word.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGTERM);
        sigaddset(&stopSignals, SIGINT);
        sigprocmask(SIG_SETMASK, &stopSignals, nullptr);
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGTSTP, SIGTTIN, SIGTTOU})
            sigaction(sig, &defaultAction, nullptr);
#if defined(SYS_close_range)
        // Nothing else of the application leaks into the engine (old kernels: best effort).
        syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
        execv(argv[0], argv);
        failure = errno;
    }
    ssize_t ignored = write(errorPipe, &failure, sizeof failure);
    (void)ignored;
    _exit(127);
}

} // namespace

pid_t ChildProcess::Launch(const std::vector<std::string>& argv, int stdoutFd, int stderrFd, int& error)
{
    error = 0;
    if (argv.empty() || argv.front().empty()) {
        error = ENOENT;
        return 0;
    }
    // Everything the child needs is prepared before fork: it may not allocate afterwards.
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    fw::UniqueFd input(open("/dev/null", O_RDONLY | O_CLOEXEC));
    int errorPipe[2];
    if (!input.IsValid() || pipe2(errorPipe, O_CLOEXEC) != 0) {
        error = errno;
        return 0;
    }
    fw::UniqueFd errorRead(errorPipe[0]);
    fw::UniqueFd errorWrite(errorPipe[1]);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(pointers.data(), parent, input.Get(), stdoutFd, stderrFd, errorWrite.Get());
    if (pid < 0) {
        error = errno;
        return 0;
    }

    // The error pipe closes on a successful exec; before that the child may report why it failed.
    errorWrite.Reset();
    int childError = 0;
    ssize_t got;
    do {
        got = read(errorRead.Get(), &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof childError)) {
        Reap(pid);
        error = childError != 0 ? childError : ECHILD;
        return 0;
    }
    return pid;
}

int ChildProcess::WaitForEnd(pid_t pid, int& endSignal)
{
    endSignal = 0;
    siginfo_t info {};
    int result;
    do {
        result = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        return -1;
    if (info.si_code == CLD_EXITED)
        return info.si_status;
    if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED)
        endSignal = info.si_status;
    return -1;
}

void ChildProcess::Reap(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace fw
