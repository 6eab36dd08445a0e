#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <vector>

// Runs one converter-engine job: starts the engine as a child process, reads its standard output
// and standard error line by line on a reader thread, learns its end and exit status, and can
// stop, pause and resume it. Subclasses receive the lines and the end through four hooks.
//
// Threads: the main thread starts, stops, pauses, resumes and polls. Every child has a wait
// thread (it launches the child and waits for its end) and a reader thread; a stop adds a
// watchdog thread for its grace. `IsChildRunning`, `GetExitCode` and `GetPid` may be polled from
// any thread without blocking; the exit code is published before the running flag falls, and by
// then every line the child wrote has been handed to the hooks (except after a stop: the job
// ends at once, and the lines the engine writes while it finishes still reach the hooks).
//
// A runner starts at most one child. The destructor stops a running child and waits for its
// threads to let go of the runner (an engine asked to stop is given its grace to finish), so a
// runner may be released at any time except from one of its own hooks.
//
// No engine outlives the application: the child is killed by the kernel (SIGKILL) when the
// thread that launched it ends, and that thread ends only once the child has been reaped, so
// the child dies with the application whether it is running or paused.
class ZunRedirect {
public:
    // Exit codes as `GetExitCode` reports them besides the engine's own (0 to 255, see
    // media/EngineProtocol.h).
    static constexpr int kExitStoppedByUser = 0xffff;  // `TerminateChildProcess` stopped the job
    static constexpr int kExitFailed = -1;             // killed by a signal, or not launched

    ZunRedirect();
    virtual ~ZunRedirect();

    ZunRedirect(const ZunRedirect&) = delete;
    ZunRedirect& operator=(const ZunRedirect&) = delete;

    // Starts the engine from one command line. The executable is the text up to and including
    // "/tezo" where that ends a path followed by white space or the end of the text (the first
    // such path that names an existing file; so folders above the bundle may contain blanks or
    // be named "tezo"); a command without such a path takes its first argument as the
    // executable. The rest is split into arguments: white space separates; an argument that
    // begins with ' or " runs to the next such quote (quotes dropped, blanks kept); a backslash
    // makes the next character literal, also inside quotes, and is itself dropped. Use
    // `QuoteArgument` to pass a path through this splitting unchanged.
    // Returns true when the child was launched. On failure (empty command, executable missing
    // or not executable) no process exists, the reason goes to `OnChildStdErrWrite` as an
    // "|Error>>> " line, and the job has already ended: exit code `kExitFailed`, not running.
    // `arch` is accepted for the callers' sake; the end of a child is always learnt the same
    // way here (a wait thread), whatever it says.
    bool StartChildProcess(const wxString& command, const wxString& arch);

    // The same with a ready argument vector: argv[0] is the executable, the rest are handed to
    // it exactly as given (no splitting, no shell).
    // Either form writes the command line to the debug log once, as one text (a vector joined
    // by fw::CommandLineText::Join), and hands the same text to OnChildStarted.
    bool StartChildProcess(const wxArrayString& argv, const wxString& arch);

    // Stops the job at the user's request, without waiting: the engine is asked to end
    // (SIGTERM, followed by SIGCONT for a paused engine), which makes it finish the target with
    // what it has converted; an engine still there after the stop grace is killed (SIGKILL) by a
    // watchdog thread. The job has ended when this returns: exit code `kExitStoppedByUser`, not
    // running; the engine's own end is reported by `IsEngineAlive`. Nothing when no child runs.
    void TerminateChildProcess();

    // Ends the job at once: kills the child (also when it is paused or finishing after a stop),
    // so that it leaves nothing behind, and waits briefly for the reader to take its last lines.
    // Exit code `kExitStoppedByUser` unless the job had ended before; then not running.
    // Nothing when no child was launched or it has ended already.
    void KillChildProcess();

    // How long a stopped engine may take to finish its target before it is killed.
    // Four HD jobs stopped at once on a busy machine finish in about 3.5 s.
    static constexpr std::chrono::milliseconds kStopGrace{10000};
    // Another grace for this runner's next stop (tests).
    void SetStopGrace(std::chrono::milliseconds grace);

    // Pause and resume: SIGSTOP and SIGCONT to the child. True when the signal was sent; false
    // when no child was launched or it has already ended (never signals pid 0 or a reaped pid).
    bool SuspendChildProcess();
    bool ResumeChildProcess();

    // True from a successful start (or during a start) until the end has been handled or the
    // job was stopped.
    bool IsChildRunning() const { return m_childRunning.load(std::memory_order_acquire); }
    // 0 for a new runner; the engine's exit status; kExitFailed; kExitStoppedByUser.
    int GetExitCode() const { return m_exitCode.load(std::memory_order_acquire); }
    // The child's process id; 0 when no child was launched.
    long GetPid() const { return m_pid.load(std::memory_order_acquire); }
    // True from the launch until the child process has ended, also while a stopped engine
    // finishes its target after the job has ended.
    bool IsEngineAlive() const { return m_engineAlive.load(std::memory_order_acquire); }
    // The signal that ended the child, when its exit code is kExitFailed; 0 while it runs, after a
    // normal exit, and for a child that had been stopped by the user before it ended. Set
    // before OnChildTerminate runs.
    int GetEndSignal() const { return m_endSignal.load(std::memory_order_acquire); }

    // `text` in double quotes with every backslash and double quote escaped by a backslash, so
    // that the command-line splitting of `StartChildProcess` gives back exactly `text`.
    static wxString QuoteArgument(const wxString& text);

protected:
    // Hooks. OnChildStarted runs on the starting thread before any line is delivered; the two
    // line hooks run on the reader thread (or, for a failed launch, on the starting thread);
    // OnChildTerminate runs on the wait thread after the child's last line (for a failed launch,
    // on the starting thread with kExitFailed), not for a job stopped by the user. A hook must
    // not wait for the main thread.
    virtual void OnChildStarted(const wxString& command);
    virtual void OnChildStdOutWrite(const wxString& line);
    virtual void OnChildStdErrWrite(const wxString& line);
    virtual void OnChildTerminate(int status);

    // Stops a running child and waits until the wait and reader threads have let go of this
    // runner. A subclass calls it first in its destructor, so that no hook runs on a half-destroyed
    // object; calling it again does nothing.
    void StopAndWaitForThreads();

private:
    struct LaunchResult {
        long pid = 0;
        int error = 0;
    };

    bool Launch(const std::vector<wxString>& argv, const wxString& commandText);
    void EndWithoutChild(const wxString& reason);
    void RunWaitThread(const std::vector<std::string>& argv, int stdoutWrite, int stderrWrite,
                       int wakeFd, std::promise<LaunchResult>& launched);
    void RunReaderThread(int stdoutRead, int stderrRead, int wakeFd);
    void ReportEnd(int status);
    bool SignalChild(int signal);
    // Kills the child when it has not ended within the grace after a stop.
    void RunStopWatchdog(long pid, std::chrono::milliseconds grace);
    void ThreadFinished();

    // Polled by the conversion list without the lock; the exit code is stored before the
    // running flag falls.
    std::atomic<bool> m_childRunning{false};
    std::atomic<int> m_exitCode{0};
    std::atomic<long> m_pid{0};
    std::atomic<bool> m_engineAlive{false};
    std::atomic<int> m_endSignal{0};

    // The following fields are guarded by m_lock; m_changed is notified whenever one changes.
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;     // a start was made; a runner starts once
    bool m_reaped = false;      // the child's pid is (about to be) released: never signal it again
    bool m_readerDone = true;   // the reader has handed over the child's last line
    bool m_ended = false;       // the end was reported, the job was stopped, or it never started
    int m_activeThreads = 0;    // wait, reader and watchdog threads that may still touch this runner
    std::chrono::milliseconds m_stopGrace = kStopGrace;
};

// Serialises the end reports of all engine processes: held while a wait thread reports an end.
extern std::mutex g_mutex;
