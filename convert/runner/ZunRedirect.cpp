#include "convert/runner/ZunRedirect.h"
#include "app/FileSystemPath.h"

#include "convert/runner/ChildProcess.h"
#include "convert/runner/CommandLineText.h"
#include "convert/runner/LineSplitter.h"
#include "media/EngineProtocol.h"
#include "media/UniqueFd.h"

#include <wx/log.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

std::mutex g_mutex;

// How a child's end is learnt on Linux: each child has a wait thread that launches it and then
// blocks in waitid(WNOWAIT) on that one pid. The pid is marked as ended under the runner's lock
// before it is reaped, so pause, resume and stop (which signal under the same lock) never reach
// a released pid that the system may have handed to another process. The same thread then tells
// the reader that no more output can come, waits until the reader has handed over the child's
// last lines, and reports the end. Because the child was launched by this thread with
// PR_SET_PDEATHSIG, and the thread ends only after the child was reaped, an engine cannot outlive
// the application.

namespace {

// How long a kill waits for the killed child's last lines before it gives up waiting.
constexpr std::chrono::seconds kKillWait{5};
// After the child has ended its pipes are read only until they are empty, and at most this much:
// a process the engine left behind could otherwise keep the reader going forever.
constexpr size_t kMaxDrainBytes = 16 * 1024 * 1024;
constexpr size_t kReadChunk = 64 * 1024;

bool MakeNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool MakeOutputPipe(fw::UniqueFd& readEnd, fw::UniqueFd& writeEnd)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    readEnd.Reset(fds[0]);
    writeEnd.Reset(fds[1]);
    return MakeNonBlocking(readEnd.Get());
}

// Reads what one pipe holds now into its splitter. Returns the bytes read, 0 at end of stream
// (the stream is then finished), or -1 when nothing is there yet.
ssize_t ReadInto(int fd, fw::LineSplitter& lines)
{
    char buffer[kReadChunk];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        lines.Feed(buffer, static_cast<size_t>(got));
        return got;
    }
    if (got < 0 && (errno == EAGAIN || errno == EINTR))
        return -1;
    lines.Finish();
    return 0;
}

wxString ErrnoText(int error)
{
    return wxString::FromUTF8(std::strerror(error));
}

} // namespace

ZunRedirect::ZunRedirect() = default;

ZunRedirect::~ZunRedirect()
{
    StopAndWaitForThreads();
}

void ZunRedirect::StopAndWaitForThreads()
{
    TerminateChildProcess();
    std::unique_lock<std::mutex> lock(m_lock);
    m_changed.wait(lock, [this] { return m_activeThreads == 0; });
}

void ZunRedirect::OnChildStarted(const wxString&) {}
void ZunRedirect::OnChildStdOutWrite(const wxString&) {}
void ZunRedirect::OnChildStdErrWrite(const wxString&) {}
void ZunRedirect::OnChildTerminate(int) {}

wxString ZunRedirect::QuoteArgument(const wxString& text)
{
    return fw::CommandLineText::Quote(text);
}

bool ZunRedirect::StartChildProcess(const wxString& command, const wxString& arch)
{
    (void)arch;  // one way to learn a child's end on every architecture here
    return Launch(fw::CommandLineText::Split(command), command);
}

bool ZunRedirect::StartChildProcess(const wxArrayString& argv, const wxString& arch)
{
    (void)arch;
    std::vector<wxString> arguments(argv.begin(), argv.end());
    return Launch(arguments, fw::CommandLineText::Join(arguments));
}

bool ZunRedirect::Launch(const std::vector<wxString>& arguments, const wxString& commandText)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_started)
            return false;
        m_started = true;
    }
    m_childRunning.store(true, std::memory_order_release);
    wxLogDebug("Launching: %s", commandText);

    if (arguments.empty() || arguments.front().empty()) {
        OnChildStarted(commandText);
        EndWithoutChild("Cannot start the converter engine: no engine command was given.");
        return false;
    }
    std::vector<std::string> argv;
    for (const wxString& argument : arguments)
        argv.push_back(fw::ToFileSystem(argument));

    fw::UniqueFd stdoutRead, stdoutWrite, stderrRead, stderrWrite;
    fw::UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake.IsValid() || !MakeOutputPipe(stdoutRead, stdoutWrite) ||
        !MakeOutputPipe(stderrRead, stderrWrite)) {
        const int error = errno;
        OnChildStarted(commandText);
        EndWithoutChild("Cannot start the converter engine: " + ErrnoText(error));
        return false;
    }

    // The wait thread launches the child itself (see the comment at the top of this file) and
    // hands back the pid; from here on it owns the write ends and the wake descriptor.
    std::promise<LaunchResult> launched;
    std::future<LaunchResult> reply = launched.get_future();
    const int wakeFd = wake.Get();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_readerDone = false;
        ++m_activeThreads;
    }
    try {
        std::thread([this, argv, out = std::move(stdoutWrite), err = std::move(stderrWrite),
                     wakeOwned = std::move(wake), launched = std::move(launched)]() mutable {
            RunWaitThread(argv, out.Release(), err.Release(), wakeOwned.Release(), launched);
        }).detach();
    } catch (const std::system_error& error) {
        // The descriptors moved into the thread's function were closed with it.
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_readerDone = true;
            --m_activeThreads;
        }
        OnChildStarted(commandText);
        EndWithoutChild("Cannot start the converter engine: " + wxString::FromUTF8(error.what()));
        return false;
    }

    const LaunchResult result = reply.get();
    if (result.pid <= 0) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_readerDone = true;
        }
        OnChildStarted(commandText);
        EndWithoutChild("Cannot start the converter engine " + arguments.front() + ": " +
                        ErrnoText(result.error));
        return false;
    }

    m_pid.store(result.pid, std::memory_order_release);
    OnChildStarted(commandText);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_activeThreads;
    }
    try {
        std::thread(&ZunRedirect::RunReaderThread, this, stdoutRead.Get(), stderrRead.Get(), wakeFd)
            .detach();
        stdoutRead.Release();
        stderrRead.Release();
    } catch (const std::system_error& error) {
        // Without a reader the engine's output cannot be watched: end the job as failed.
        OnChildStdErrWrite(wxString(fw::EngineProtocol::kErrorMarker) +
                           "Cannot watch the converter engine: " + wxString::FromUTF8(error.what()));
        SignalChild(SIGKILL);
        std::lock_guard<std::mutex> lock(m_lock);
        m_readerDone = true;
        --m_activeThreads;
        m_changed.notify_all();
    }
    return true;
}

void ZunRedirect::EndWithoutChild(const wxString& reason)
{
    OnChildStdErrWrite(fw::EngineProtocol::kErrorMarker + reason);
    OnChildTerminate(kExitFailed);
    std::lock_guard<std::mutex> lock(m_lock);
    m_ended = true;
    m_exitCode.store(kExitFailed, std::memory_order_release);
    m_childRunning.store(false, std::memory_order_release);
    m_changed.notify_all();
}

void ZunRedirect::RunWaitThread(const std::vector<std::string>& argv, int stdoutWrite,
                                int stderrWrite, int wakeFd, std::promise<LaunchResult>& launched)
{
    fw::UniqueFd wake(wakeFd);
    int error = 0;
    pid_t pid;
    {
        fw::UniqueFd childStdout(stdoutWrite);
        fw::UniqueFd childStderr(stderrWrite);
        pid = fw::ChildProcess::Launch(argv, childStdout.Get(), childStderr.Get(), error);
    }  // our copies of the write ends close here, so the reader sees the end of the streams
    if (pid <= 0) {
        launched.set_value(LaunchResult{0, error});
        ThreadFinished();
        return;
    }
    m_engineAlive.store(true, std::memory_order_release);
    launched.set_value(LaunchResult{pid, 0});

    int endSignal = 0;
    const int status = fw::ChildProcess::WaitForEnd(pid, endSignal);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A child the user stopped was killed on purpose: no signal is reported for it.
        if (!m_ended)
            m_endSignal.store(endSignal, std::memory_order_release);
        m_reaped = true;
        m_engineAlive.store(false, std::memory_order_release);
        m_changed.notify_all();  // a stop's watchdog stops waiting
    }
    fw::ChildProcess::Reap(pid);

    const std::uint64_t childEnded = 1;
    const ssize_t written = write(wake.Get(), &childEnded, sizeof childEnded);
    (void)written;  // an eventfd counter cannot overflow from one write
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_changed.wait(lock, [this] { return m_readerDone; });
    }
    ReportEnd(status);
    ThreadFinished();
}

void ZunRedirect::RunReaderThread(int stdoutRead, int stderrRead, int wakeFd)
{
    fw::UniqueFd out(stdoutRead);
    fw::UniqueFd err(stderrRead);
    fw::LineSplitter outLines([this](const wxString& line) { OnChildStdOutWrite(line); });
    fw::LineSplitter errLines([this](const wxString& line) { OnChildStdErrWrite(line); });
    bool outOpen = true;
    bool errOpen = true;
    bool childEnded = false;

    // Both streams are read by one poll loop, so a flood on one never stalls the other, and the
    // engine never blocks on a full pipe. The thread sleeps in poll until there is something.
    while ((outOpen || errOpen) && !childEnded) {
        pollfd fds[3] = {{outOpen ? out.Get() : -1, POLLIN, 0},
                         {errOpen ? err.Get() : -1, POLLIN, 0},
                         {wakeFd, POLLIN, 0}};
        if (poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0 && ReadInto(out.Get(), outLines) == 0)
            outOpen = false;
        if (fds[1].revents != 0 && ReadInto(err.Get(), errLines) == 0)
            errOpen = false;
        if (fds[2].revents != 0)
            childEnded = true;
    }

    // The child has ended: all it wrote is in the pipes now; take it before reporting the end.
    size_t drained = 0;
    while ((outOpen || errOpen) && drained < kMaxDrainBytes) {
        pollfd fds[2] = {{outOpen ? out.Get() : -1, POLLIN, 0}, {errOpen ? err.Get() : -1, POLLIN, 0}};
        if (poll(fds, 2, 0) <= 0)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents == 0)
                continue;
            const ssize_t got = ReadInto(fds[i].fd, i == 0 ? outLines : errLines);
            if (got == 0)
                (i == 0 ? outOpen : errOpen) = false;
            else if (got > 0)
                drained += static_cast<size_t>(got);
        }
    }
    if (outOpen)
        outLines.Finish();
    if (errOpen)
        errLines.Finish();

    std::lock_guard<std::mutex> lock(m_lock);
    m_readerDone = true;
    --m_activeThreads;
    m_changed.notify_all();  // last touch of this runner by the reader
}

void ZunRedirect::ReportEnd(int status)
{
    std::lock_guard<std::mutex> serialise(g_mutex);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_ended)
            return;  // stopped by the user: the stop has set the exit code already
        m_ended = true;
    }
    OnChildTerminate(status);
    std::lock_guard<std::mutex> lock(m_lock);
    m_exitCode.store(status, std::memory_order_release);
    m_childRunning.store(false, std::memory_order_release);
    m_changed.notify_all();
}

void ZunRedirect::ThreadFinished()
{
    std::lock_guard<std::mutex> lock(m_lock);
    --m_activeThreads;
    m_changed.notify_all();  // last touch of this runner by the calling thread
}

void ZunRedirect::SetStopGrace(std::chrono::milliseconds grace)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_stopGrace = grace;
}

void ZunRedirect::TerminateChildProcess()
{
    std::unique_lock<std::mutex> lock(m_lock);
    const long pid = m_pid.load(std::memory_order_acquire);
    if (!m_childRunning.load(std::memory_order_acquire) || m_ended || pid <= 0)
        return;
    m_ended = true;
    m_exitCode.store(kExitStoppedByUser, std::memory_order_release);
    if (!m_reaped) {
        // The engine finishes its target on SIGTERM; a paused one must be continued to do so,
        // after the request, so that it reads no further packet first.
        kill(static_cast<pid_t>(pid), SIGTERM);
        kill(static_cast<pid_t>(pid), SIGCONT);
        ++m_activeThreads;
        try {
            std::thread(&ZunRedirect::RunStopWatchdog, this, pid, m_stopGrace).detach();
        } catch (const std::system_error&) {
            // Without a watchdog nobody could end an engine that does not finish: end it now.
            --m_activeThreads;
            kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    // The window never waits for the engine to finish: the job has ended for its caller.
    m_childRunning.store(false, std::memory_order_release);
    m_changed.notify_all();
}

void ZunRedirect::RunStopWatchdog(long pid, std::chrono::milliseconds grace)
{
    std::unique_lock<std::mutex> lock(m_lock);
    // Signals go out under the lock and only while the pid has not been reaped, so the pid
    // still names our child here.
    if (!m_changed.wait_for(lock, grace, [this] { return m_reaped; }))
        kill(static_cast<pid_t>(pid), SIGKILL);
    --m_activeThreads;
    m_changed.notify_all();  // last touch of this runner by the watchdog
}

void ZunRedirect::KillChildProcess()
{
    std::unique_lock<std::mutex> lock(m_lock);
    const long pid = m_pid.load(std::memory_order_acquire);
    if (pid <= 0 || m_reaped)
        return;
    const bool wasRunning = !m_ended;
    m_ended = true;
    kill(static_cast<pid_t>(pid), SIGKILL);  // ends a paused or finishing child as well
    if (!wasRunning)
        return;
    m_exitCode.store(kExitStoppedByUser, std::memory_order_release);
    // The killed child's last lines are taken before the job counts as ended.
    m_changed.wait_for(lock, kKillWait, [this] { return m_readerDone; });
    m_childRunning.store(false, std::memory_order_release);
    m_changed.notify_all();
}

bool ZunRedirect::SuspendChildProcess()
{
    return SignalChild(SIGSTOP);
}

bool ZunRedirect::ResumeChildProcess()
{
    return SignalChild(SIGCONT);
}

bool ZunRedirect::SignalChild(int signal)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const long pid = m_pid.load(std::memory_order_acquire);
    if (pid <= 0 || m_reaped || m_ended)
        return false;
    return kill(static_cast<pid_t>(pid), signal) == 0;
}
