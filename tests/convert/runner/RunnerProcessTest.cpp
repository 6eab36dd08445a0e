// The job runner with real child processes: a stand-in engine (FakeEngine.cpp) that prints given
// lines, sleeps, waits for a file and exits as told. Waits are generous; nothing is timed.
#include "convert/runner/ZunRedir.h"

#include "FakeSinks.h"
#include "ProcessWatch.h"
#include "support/ChildCrashesUnhandled.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using fwtest::ProcessState;

// Generous: the budget only ends a test that would otherwise hang.
bool WaitUntil(const std::function<bool()>& condition)
{
    return fwtest::WaitUntil(condition, std::chrono::seconds(60));
}

const wxString kEngine = wxString::FromUTF8(FW_FAKE_ENGINE);

// False means that the time ran out, so callers assert on it. After a stop the job counts as ended
// while the engine may still be finishing; tests that need the process itself to be over use
// IsEngineAlive() or IsGone().
bool WaitForEnd(const ZunRedirect& runner)
{
    return WaitUntil([&runner] { return !runner.IsChildRunning(); });
}

// A zombie counts as gone: it runs no more code and only waits to be reaped, which may happen a
// little later than the end itself.
bool IsGone(long pid)
{
    const char state = ProcessState(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

// Builds the argument vector with the engine as the first element; the actions follow in the order
// in which the engine runs them.
wxArrayString Command(std::initializer_list<std::string> actions)
{
    wxArrayString argv;
    argv.Add(kEngine);
    for (const std::string& action : actions)
        argv.Add(wxString::FromUTF8(action));
    return argv;
}

// Creates the file that a "waitfile:" action waits for. The engine checks only that it exists, and
// the temporary stream is closed at the end of the statement, so the file is there on return.
std::string Touch(const std::string& path)
{
    std::ofstream(path) << "go";
    return path;
}

// Each test gets a scratch folder named after it and a runner with both sinks attached, so start,
// output and end of a job can all be checked from the recorded calls.
class RunnerProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = fwtest::ScratchDir(std::string("runner-") + info->name());
        m_redir.SetLogWnd(&m_log);
        m_redir.SetStatusWnd(&m_status);
    }

    // Tests use the name "never" for a file that nobody creates: an engine waiting for it stays
    // alive until a signal ends it.
    std::string Path(const std::string& name) const { return (fs::path(m_dir) / name).string(); }

    // Runs a job to its end. A runner starts only once, so a test can use this once; further jobs
    // need a runner of their own.
    bool Run(std::initializer_list<std::string> actions)
    {
        return m_redir.StartChildProcess(Command(actions), "ppc") && WaitForEnd(m_redir);
    }

    std::string m_dir;
    FakeLogSink m_log;
    FakeStatusSink m_status;
    ZunRedir m_redir;  // declared last: destroyed (and its threads stopped) before the sinks
};

TEST_F(RunnerProcess, ExitStatusBecomesTheExitCode)
{
    // A failed job's last status line says that it failed (without an error line, for no reason
    // given), and one that a signal ended names the signal.
    struct Case {
        std::string action;
        int exitCode;
        const char* statusLine;
    } const cases[] = {
        {"exit:0", 0, "working"}, {"exit:3", 3, "failed: "}, {"exit:255", 255, "failed: "},
        {"raise:9", -1, "crashed: SIGKILL"}, {"raise:15", -1, "crashed: SIGTERM"},
    };
    for (const Case& c : cases) {
        ZunRedir redir;
        ASSERT_TRUE(redir.StartChildProcess(Command({"out:working", c.action}), "ppc")) << c.action;
        EXPECT_GT(redir.GetPid(), 0);
        ASSERT_TRUE(WaitForEnd(redir)) << c.action;
        EXPECT_EQ(redir.GetExitCode(), c.exitCode) << c.action;
        EXPECT_EQ(redir.GetLastStatusLine(), c.statusLine) << c.action;
        // Once a process is reaped the system may give its pid to another one, so a late pause or
        // resume has to be refused rather than sent.
        EXPECT_FALSE(redir.SuspendChildProcess()) << "a reaped pid is never signalled";
        EXPECT_FALSE(redir.ResumeChildProcess());
        redir.TerminateChildProcess();  // nothing: the job has ended
        EXPECT_EQ(redir.GetExitCode(), c.exitCode) << c.action;
    }
}

// An engine that a signal ends (a library's abort, a crash, a kill by another party) leaves a line
// of the runner's own in the log and the status line: the signal, and the last error line, taken
// from the engine's own lines first, then from the libraries' "[component] ..." lines, then from
// any other line; also after the 200 lines the log keeps.
TEST_F(RunnerProcess, AnEngineEndedByASignalSaysSoWithItsLastErrorLine)
{
    // The signals below would leave core files where the system writes them.
    const rlimit noCore {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    struct Case {
        std::vector<std::string> actions;
        const char* line;
    } const cases[] = {
        {{"out:frame=10", "err:[mpeg4] [lavc rc] Error: bitrate too low for this video.",
          "err:corrupted size vs. prev_size in fastbins", "raise:6"},
         "crashed: SIGABRT\t[mpeg4] [lavc rc] Error: bitrate too low for this video."},
        {{"err:|Error>>> cannot open the video encoder", "err:[h264] a late message",
          "err:|Warning>>> a warning", "raise:11"},
         "crashed: SIGSEGV\tcannot open the video encoder"},
        {{"err:free(): invalid pointer", "raise:6"}, "crashed: SIGABRT\tfree(): invalid pointer"},
        {{"out:frame=10", "raise:9"}, "crashed: SIGKILL"},
        {{"errlines:250", "raise:6"}, "crashed: SIGABRT\tline 250"},
    };
    const fwtest::ChildCrashesUnhandled crashesAsInARelease;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FakeLogSink log;
        FakeStatusSink status;
        ZunRedir redir;
        redir.SetLogWnd(&log);
        redir.SetStatusWnd(&status);
        // The actions come from a vector, which cannot be passed as an initializer list, so they
        // are appended to the bare engine command.
        wxArrayString command = Command({});
        for (const std::string& action : c.actions)
            command.Add(wxString::FromUTF8(action));
        ASSERT_TRUE(redir.StartChildProcess(command, "ppc"));
        ASSERT_TRUE(WaitForEnd(redir));
        // With the sinks detached, the recorded calls can no longer change while they are
        // compared.
        redir.SetLogWnd(nullptr);
        redir.SetStatusWnd(nullptr);
        EXPECT_EQ(redir.GetExitCode(), ZunRedirect::kExitFailed);
        // A failed launch gives the exit code -1 as well; the end signal is what tells a crash
        // apart.
        EXPECT_NE(redir.GetEndSignal(), 0);
        EXPECT_EQ(redir.GetLastStatusLine(), c.line);
        // The runner's own line is stored as the last one even in the "errlines:250" case, where
        // the engine's lines have already used up the 200.
        EXPECT_EQ(redir.GetErrorLines().Last(), c.line);
        ASSERT_FALSE(log.Calls().empty());
        EXPECT_EQ(log.Calls().back(), "add:" + wxString(c.line) + "\n");
        ASSERT_FALSE(status.Calls().empty());
        EXPECT_EQ(status.Calls().back(), "write:" + wxString(c.line));
    }
}

// The user's stop and kill end the engine by a signal too, but as the user asked: no such line.
TEST_F(RunnerProcess, TheUsersStopIsNoUnexpectedEnd)
{
    // The engine below ignores SIGTERM, so the test has to sit out the whole grace; a short one
    // keeps it quick.
    m_redir.SetStopGrace(std::chrono::milliseconds(200));
    ASSERT_TRUE(m_redir.StartChildProcess(
        Command({"ignoreterm", "out:working", "waitfile:" + Path("never")}), "ppc"));
    const long pid = m_redir.GetPid();
    // Actions run in order, so "working" proves that "ignoreterm" is already in force. A stop sent
    // earlier could end the engine through SIGTERM itself and never reach the watchdog.
    ASSERT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "working"; }));
    m_redir.TerminateChildProcess();  // killed by the watchdog after the grace
    EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); }));
    EXPECT_TRUE(WaitUntil([this] { return !m_redir.IsEngineAlive(); }));

    ZunRedir killed;
    ASSERT_TRUE(killed.StartChildProcess(Command({"out:working", "waitfile:" + Path("never")}), "ppc"));
    ASSERT_TRUE(WaitUntil([&killed] { return killed.GetLastStatusLine() == "working"; }));
    killed.KillChildProcess();
    EXPECT_TRUE(WaitUntil([&killed] { return !killed.IsEngineAlive(); }));

    for (const ZunRedir* redir : {static_cast<const ZunRedir*>(&m_redir), static_cast<const ZunRedir*>(&killed)}) {
        // 0xffff marks a job the user ended, as opposed to -1 for an unexpected signal. The status
        // line is still the engine's own and no "crashed:" line has been stored.
        EXPECT_EQ(redir->GetExitCode(), 0xffff);
        EXPECT_EQ(redir->GetLastStatusLine(), "working");
        EXPECT_TRUE(redir->GetErrorLines().empty());
    }
}

TEST_F(RunnerProcess, TimeAndStatusLinesReachTheJob)
{
    ASSERT_TRUE(Run({"out:|Time>>> 1.5", "out:encoding frame 10", "out:|Time>>> 3.25", "exit:0"}));
    EXPECT_EQ(m_redir.GetExitCode(), 0);
    EXPECT_DOUBLE_EQ(m_redir.GetSecondsEncoded(), 3.25);
    EXPECT_EQ(m_redir.GetLastStatusLine(), "encoding frame 10");
    // The first, empty write is the clearing at the start. The two time lines set the seconds and
    // never reach the status sink.
    EXPECT_EQ(m_status.Calls(), (std::vector<wxString>{"write:", "write:encoding frame 10"}));
    EXPECT_EQ(m_log.Calls(), (std::vector<wxString>{"clear"}));
}

TEST_F(RunnerProcess, StatusLinesOf500AreShownAnd501Dropped)
{
    ASSERT_TRUE(Run({"outlen:500", "outlen:501"}));
    // The longer line comes second, so the last status line would differ if it were accepted or
    // cut to 500.
    EXPECT_EQ(m_redir.GetLastStatusLine(), wxString('x', 500));
    EXPECT_EQ(m_status.Calls(), (std::vector<wxString>{"write:", "write:" + wxString('x', 500)}));
}

TEST_F(RunnerProcess, The201stErrorLineIsNeitherStoredNorShown)
{
    ASSERT_TRUE(Run({"err:|Warning>>> low bitrate", "errlines:200", "exit:1"}));
    EXPECT_EQ(m_redir.GetExitCode(), 1);
    const wxArrayString stored = m_redir.GetErrorLines();
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.front(), "|Warning>>> low bitrate");
    EXPECT_EQ(stored.back(), "|Error>>> line 199");
    const std::vector<wxString> calls = m_log.Calls();
    ASSERT_EQ(calls.size(), 201u);  // the clear at start, then 200 lines
    EXPECT_EQ(calls[1], "add:low bitrate\n");
    // The exit code 1 adds nothing here: the text of a plain failure goes to the status line,
    // while that of a crash goes to the log and the stored lines as well.
    EXPECT_EQ(calls.back(), "add:line 199\n");
}

TEST_F(RunnerProcess, LinesPrintedJustBeforeTheEndAreKept)
{
    // Repeated: the end of the child and its last lines must never race.
    for (int round = 0; round < 25; ++round) {
        FakeStatusSink status;
        ZunRedir redir;
        redir.SetStatusWnd(&status);
        const std::string last = "last words " + std::to_string(round);
        // Both streams are written right before the exit, and "outraw" sends its text without a
        // line end, so that line can only be delivered once the stream has ended. The number of
        // the round makes a line unmistakable.
        ASSERT_TRUE(redir.StartChildProcess(
            Command({"out:|Time>>> 2", "err:|Error>>> cannot write the target", "out:|Time>>> 7.5",
                     "outraw:" + last, "exit:4"}),
            "ppc"));
        ASSERT_TRUE(WaitForEnd(redir));
        redir.SetStatusWnd(nullptr);
        EXPECT_EQ(redir.GetExitCode(), 4);
        EXPECT_DOUBLE_EQ(redir.GetSecondsEncoded(), 7.5);
        // The line without line end arrives before the end, whose failure line comes last.
        const std::vector<wxString> calls = status.Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "write:" + wxString::FromUTF8(last)) << "a line without line end";
        EXPECT_EQ(calls.back(), "write:failed: cannot write the target");
        EXPECT_EQ(redir.GetLastStatusLine(), "failed: cannot write the target");
        // The "failed:" text is not stored as an error line; the list holds just what the engine
        // wrote.
        EXPECT_EQ(redir.GetErrorLines(), wxArrayString(1, "|Error>>> cannot write the target"));
    }
}

TEST_F(RunnerProcess, CarriageReturnsEndLines)
{
    // The doubled backslashes pass \r and \n as two characters each, which the engine turns into
    // the real bytes. The empty line after "three" is not shown, since empty status lines are
    // dropped.
    ASSERT_TRUE(Run({"outraw:one\\rtwo\\r\\nthree\\n\\n"}));
    EXPECT_EQ(m_status.Calls(),
              (std::vector<wxString>{"write:", "write:one", "write:two", "write:three"}));
}

TEST_F(RunnerProcess, PauseStopsTheEngineAndResumeLetsItFinish)
{
    const std::string go = Path("go");
    ASSERT_TRUE(m_redir.StartChildProcess(Command({"out:started", "waitfile:" + go, "out:finished"}), "ppc"));
    const long pid = m_redir.GetPid();
    // The first line proves that the engine is at its actions, so the pause hits a process that is
    // really at work.
    ASSERT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "started"; }));

    ASSERT_TRUE(m_redir.SuspendChildProcess());
    EXPECT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 'T'; }));
    // A pause does not end the job: it still counts as running although the process is stopped.
    EXPECT_TRUE(m_redir.IsChildRunning());
    Touch(go);  // a paused engine cannot see it yet

    ASSERT_TRUE(m_redir.ResumeChildProcess());
    EXPECT_TRUE(WaitUntil([pid] { return ProcessState(pid) != 'T'; }));
    ASSERT_TRUE(WaitForEnd(m_redir));
    EXPECT_EQ(m_redir.GetExitCode(), 0);
    EXPECT_EQ(m_redir.GetLastStatusLine(), "finished");
}

// Stop asks the engine to finish its target (SIGTERM) and does not wait for it: the job has ended
// (0xffff, not running) while the engine still finishes, and the lines it writes meanwhile still
// arrive.
TEST_F(RunnerProcess, StopAsksTheEngineToFinishAndGives0xffff)
{
    // On SIGTERM the engine writes "finishing", works for 1500 ms, writes "finished" and exits
    // with 2. That time is the window in which the checks right after the stop must find it alive.
    ASSERT_TRUE(m_redir.StartChildProcess(
        Command({"onterm:1500", "out:working", "waitfile:" + Path("never")}), "ppc"));
    const long pid = m_redir.GetPid();
    // "onterm" comes before "out:working", so the handler stands once this line has arrived.
    ASSERT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "working"; }));

    m_redir.TerminateChildProcess();
    EXPECT_FALSE(m_redir.IsChildRunning());
    EXPECT_EQ(m_redir.GetExitCode(), 0xffff);
    EXPECT_FALSE(IsGone(pid)) << "the stop did not wait for the engine to finish";
    EXPECT_TRUE(m_redir.IsEngineAlive());
    // The process still exists, but the job is over, and a pause now would keep the engine from
    // finishing its target.
    EXPECT_FALSE(m_redir.SuspendChildProcess());

    EXPECT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "finished"; }));
    EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); }));
    EXPECT_TRUE(WaitUntil([this] { return !m_redir.IsEngineAlive(); }));
    // A second stop changes nothing, and the engine's own exit code 2 must not replace 0xffff.
    m_redir.TerminateChildProcess();
    EXPECT_EQ(m_redir.GetExitCode(), 0xffff) << "the engine's own end leaves a stopped job alone";
}

// A paused engine is continued after the request, so that it finishes as well.
TEST_F(RunnerProcess, StopEndsAPausedEngine)
{
    ASSERT_TRUE(m_redir.StartChildProcess(
        Command({"onterm:100", "pidfile:" + Path("pid"), "waitfile:" + Path("never")}), "ppc"));
    const long pid = m_redir.GetPid();
    // The pid file is written after "onterm" has been handled, so its presence shows that the
    // handler is set before the engine is paused.
    ASSERT_TRUE(WaitUntil([this] { return fs::exists(Path("pid")); }));
    ASSERT_TRUE(m_redir.SuspendChildProcess());
    ASSERT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 'T'; }));

    m_redir.TerminateChildProcess();
    EXPECT_FALSE(m_redir.IsChildRunning());
    EXPECT_EQ(m_redir.GetExitCode(), 0xffff);
    // Only the handler writes "finished", so this line shows that the engine was continued and
    // ended by itself instead of being killed.
    EXPECT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "finished"; }));
    EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); }));
}

// An engine that does not finish within the grace is killed, paused or not; releasing the
// runner waits for that, so that no engine is left behind.
TEST_F(RunnerProcess, AnEngineThatDoesNotFinishIsKilledAfterTheGrace)
{
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        auto redir = std::make_unique<ZunRedir>();
        redir->SetStopGrace(std::chrono::milliseconds(300));
        const std::string pidFile = Path(paused ? "paused.pid" : "running.pid");
        ASSERT_TRUE(redir->StartChildProcess(
            Command({"ignoreterm", "pidfile:" + pidFile, "waitfile:" + Path("never")}), "ppc"));
        const long pid = redir->GetPid();
        // Once the pid file exists, "ignoreterm" is in force, so only the kill after the grace can
        // end this engine.
        ASSERT_TRUE(WaitUntil([&pidFile] { return fs::exists(pidFile); }));
        if (paused) {
            ASSERT_TRUE(redir->SuspendChildProcess());
            ASSERT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 'T'; }));
        }
        redir->TerminateChildProcess();
        EXPECT_FALSE(redir->IsChildRunning());
        // The stop itself must return within the grace of 300 ms, with the engine still there.
        EXPECT_FALSE(IsGone(pid));
        EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); })) << "killed after the grace";
        EXPECT_TRUE(WaitUntil([&redir] { return !redir->IsEngineAlive(); }));
        EXPECT_EQ(redir->GetExitCode(), 0xffff);
    }

    // Released right after the stop: the release returns once the engine has gone.
    auto redir = std::make_unique<ZunRedir>();
    redir->SetStopGrace(std::chrono::milliseconds(300));
    ASSERT_TRUE(redir->StartChildProcess(
        Command({"ignoreterm", "pidfile:" + Path("released.pid"), "waitfile:" + Path("never")}), "ppc"));
    const long pid = redir->GetPid();
    ASSERT_TRUE(WaitUntil([this] { return fs::exists(Path("released.pid")); }));
    redir->TerminateChildProcess();
    redir.reset();
    // Checked without waiting: the release has to have waited for the kill, since afterwards no
    // runner is left to carry it out.
    EXPECT_TRUE(IsGone(pid));
}

// Several jobs stopped one after the other all finish side by side: no stop waits for an engine.
TEST_F(RunnerProcess, JobsStoppedTogetherFinishSideBySide)
{
    std::vector<std::unique_ptr<ZunRedir>> jobs;
    std::vector<long> pids;
    for (int i = 0; i < 4; ++i) {
        jobs.push_back(std::make_unique<ZunRedir>());
        const std::string pidFile = Path("job" + std::to_string(i) + ".pid");
        ASSERT_TRUE(jobs.back()->StartChildProcess(
            Command({"onterm:1000", "pidfile:" + pidFile, "waitfile:" + Path("never")}), "ppc"));
        pids.push_back(jobs.back()->GetPid());
        // Each engine must have its handler set before the first stop is sent; otherwise SIGTERM
        // could end it without a "finished" line.
        ASSERT_TRUE(WaitUntil([&pidFile] { return fs::exists(pidFile); }));
    }
    // Each engine needs 1000 ms to finish. If a stop waited for its engine, the four would take
    // about 4 seconds and engine 0 would be gone before the check below.
    for (auto& job : jobs)
        job->TerminateChildProcess();
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_FALSE(jobs[i]->IsChildRunning());
        EXPECT_FALSE(IsGone(pids[i])) << "engine " << i << " still finishes";
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_TRUE(WaitUntil([&] { return jobs[i]->GetLastStatusLine() == "finished"; })) << i;
        EXPECT_EQ(jobs[i]->GetExitCode(), 0xffff);
    }
}

// A kill ends the engine at once, before it could finish anything, and waits for its last lines.
TEST_F(RunnerProcess, KillEndsTheEngineAtOnceAlsoWhileItFinishes)
{
    // Finishing would take 60 seconds, as long as the whole waiting budget, so an engine that is
    // gone sooner has been killed.
    ASSERT_TRUE(m_redir.StartChildProcess(
        Command({"onterm:60000", "out:working", "waitfile:" + Path("never")}), "ppc"));
    const long pid = m_redir.GetPid();
    ASSERT_TRUE(WaitUntil([this] { return m_redir.GetLastStatusLine() == "working"; }));
    m_redir.KillChildProcess();
    EXPECT_FALSE(m_redir.IsChildRunning());
    EXPECT_EQ(m_redir.GetExitCode(), 0xffff);
    EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); }));
    // Still "working" and not "finishing": the engine was not asked with SIGTERM before the kill.
    // No wait is needed, because the kill returns after the last lines are read.
    EXPECT_EQ(m_redir.GetLastStatusLine(), "working");

    // Stopped first, then killed while it finishes.
    ZunRedir second;
    ASSERT_TRUE(second.StartChildProcess(
        Command({"onterm:60000", "out:working", "waitfile:" + Path("never")}), "ppc"));
    const long secondPid = second.GetPid();
    ASSERT_TRUE(WaitUntil([&second] { return second.GetLastStatusLine() == "working"; }));
    second.TerminateChildProcess();
    // Makes sure the engine is inside its handler, so that the kill meets an engine that is
    // already finishing.
    ASSERT_TRUE(WaitUntil([&second] { return second.GetLastStatusLine() == "finishing"; }));
    second.KillChildProcess();
    EXPECT_TRUE(WaitUntil([secondPid] { return IsGone(secondPid); }));
    EXPECT_EQ(second.GetExitCode(), 0xffff);
}

TEST_F(RunnerProcess, AFailedLaunchEndsAtOnceAsFailed)
{
    const std::string textFile = Path("not-a-program");
    std::ofstream(textFile) << "text";
    // With the execute permission added, only the content keeps this file from being started; the
    // next file has the opposite problem.
    fs::permissions(textFile, fs::perms::owner_exec, fs::perm_options::add);
    const std::string noPermission = Path("no-permission");
    std::ofstream(noPermission) << "#!/bin/sh\n";
    fs::permissions(noPermission, fs::perms::owner_read | fs::perms::owner_write);

    // The first two hold no program at all; the others name one that is missing, is not executable
    // or is a folder. All must fail in StartChildProcess itself and not later as a job.
    const wxString commands[] = {
        "",
        "   ",
        wxString::FromUTF8(m_dir) + "/missing/tezo -@ -y",
        wxString::FromUTF8(textFile) + " -y",
        wxString::FromUTF8(noPermission) + " -y",
        wxString::FromUTF8(m_dir),  // a folder
    };
    for (const wxString& command : commands) {
        ZunRedir redir;
        FakeLogSink log;
        redir.SetLogWnd(&log);
        EXPECT_FALSE(redir.StartChildProcess(command, "ppc")) << command;
        EXPECT_FALSE(redir.IsChildRunning()) << command;
        EXPECT_EQ(redir.GetExitCode(), -1) << command;
        EXPECT_EQ(redir.GetPid(), 0) << command;
        // The launch error is stored like a line of the engine, with the marker, so it reaches the
        // log and a later replay in the same way.
        ASSERT_EQ(redir.GetErrorLines().size(), 1u) << command;
        EXPECT_TRUE(redir.GetErrorLines()[0].StartsWith("|Error>>> Cannot start the converter engine"))
            << redir.GetErrorLines()[0];
        ASSERT_EQ(log.Calls().size(), 2u) << command;
        EXPECT_EQ(log.Calls()[0], "clear");
        EXPECT_TRUE(redir.GetLastStatusLine().StartsWith("failed: Cannot start the converter engine"))
            << redir.GetLastStatusLine();
        // A signal sent to pid 0 goes to the whole process group of the caller, which here would
        // include the test.
        EXPECT_FALSE(redir.SuspendChildProcess()) << "pid 0 is never signalled";
        EXPECT_FALSE(redir.ResumeChildProcess());
        // There is no job to stop, so neither call may turn the -1 of the failed launch into the
        // 0xffff of a user's stop.
        redir.TerminateChildProcess();
        redir.KillChildProcess();
        EXPECT_EQ(redir.GetExitCode(), -1) << command;
    }
}

TEST_F(RunnerProcess, ARunnerStartsOnce)
{
    ASSERT_TRUE(Run({"exit:2"}));
    // The second start is refused and must leave the result of the first job, exit code 2,
    // untouched.
    EXPECT_FALSE(m_redir.StartChildProcess(Command({"exit:0"}), "ppc"));
    EXPECT_EQ(m_redir.GetExitCode(), 2);
}

TEST_F(RunnerProcess, AFloodOnOneStreamStallsNeitherTheOtherNorTheEngine)
{
    // Far more than a pipe holds, on both streams, with the interesting lines after the flood.
    ASSERT_TRUE(Run({"flooderr:8000000", "out:|Time>>> 42", "floodout:4000000", "err:|Error>>> late",
                     "out:done", "exit:0"}));
    EXPECT_EQ(m_redir.GetExitCode(), 0);
    EXPECT_DOUBLE_EQ(m_redir.GetSecondsEncoded(), 42.0);
    EXPECT_EQ(m_redir.GetLastStatusLine(), "done");
    // The flood alone fills the 200 places, so "late" is read but not stored.
    EXPECT_EQ(m_redir.GetErrorLines().size(), 200u);
}

TEST_F(RunnerProcess, ArgumentsReachTheEngineExactly)
{
    const char* paths[] = {
        "/media/my clips/a  b.avi",
        "/in/quote\"d and 'single'.avi",
        "/in/back\\slash\\.avi",
        "/in/$HOME $(date) `id`.avi",
        "-leading dash.avi",
        "/in/Ünïcødé 日本語 ñ.mp4",
        "/in/tab\tand\nnewline.avi",
        "/in/trailing backslash\\",
        "",
    };
    const std::string record = Path("record with blank");
    // "record" has to come first, since the engine writes down only the arguments after it. The
    // literal is split behind \x0B because the "b" would otherwise be read as another hex digit.
    wxString command = kEngine + " " + ZunRedirect::QuoteArgument(wxString::FromUTF8("record:" + record)) +
                       " -@ -y -title \"a\x0B" "b\"";
    for (const char* path : paths)
        command += " -i " + ZunRedirect::QuoteArgument(wxString::FromUTF8(path));
    ASSERT_TRUE(m_redir.StartChildProcess(command, "ppc"));
    ASSERT_TRUE(WaitForEnd(m_redir));
    ASSERT_EQ(m_redir.GetExitCode(), 0);

    std::ifstream file(record, std::ios::binary);
    std::vector<std::string> received;
    // Each argument ends with a NUL byte, which cannot occur inside one, so line feeds and empty
    // arguments survive the round trip.
    for (std::string item; std::getline(file, item, '\0');)
        received.push_back(item);
    // The quotes around the title are gone, as the runner takes the command text apart, while the
    // control character between them is kept.
    std::vector<std::string> expected = {"-@", "-y", "-title", "a\x0B" "b"};
    for (const char* path : paths) {
        expected.push_back("-i");
        expected.push_back(path);
    }
    EXPECT_EQ(received, expected);
}

TEST_F(RunnerProcess, AnArgumentVectorIsPassedAsItIs)
{
    const std::string record = Path("record");
    ZunRedir redir;
    // Given as a vector, nothing is taken apart: quotes, backslashes, blanks and the empty
    // argument must arrive unchanged, where in a command text they would need QuoteArgument().
    ASSERT_TRUE(redir.StartChildProcess(
        Command({"record:" + record, "\"quoted\"", "back\\slash", "a b", "", "Ω"}), "ppc"));
    ASSERT_TRUE(WaitForEnd(redir));
    std::ifstream file(record, std::ios::binary);
    std::vector<std::string> received;
    for (std::string item; std::getline(file, item, '\0');)
        received.push_back(item);
    EXPECT_EQ(received, (std::vector<std::string>{"\"quoted\"", "back\\slash", "a b", "", "Ω"}));
}

TEST_F(RunnerProcess, TheEngineIsFoundBelowFoldersNamedTezo)
{
    const fs::path macos = fs::path(m_dir) / "tezo" / "tezo dir" / "Framewell.app" / "Contents" / "MacOS";
    fs::create_directories(macos);
    fs::copy_file(FW_FAKE_ENGINE, macos / "tezo");
    const std::string record = Path("record");
    // The engine's path is written without quotes although one folder has a blank in its name and
    // two are called "tezo". The runner must find the end of the path itself and not stop at the
    // first "tezo".
    const wxString command = wxString::FromUTF8((macos / "tezo").string()) + " " +
                             ZunRedirect::QuoteArgument(wxString::FromUTF8("record:" + record)) + " -@ -y";
    ASSERT_TRUE(m_redir.StartChildProcess(command, "i386"));
    ASSERT_TRUE(WaitForEnd(m_redir));
    EXPECT_EQ(m_redir.GetExitCode(), 0);
    // The engine creates this file only if its first argument arrived whole, so it shows that the
    // path was cut at the right place.
    EXPECT_TRUE(fs::exists(record));
}

TEST_F(RunnerProcess, ANewJobClearsTheSinksAndAReplayRepeatsItsLines)
{
    ASSERT_TRUE(Run({"err:|Error>>> bad frame", "out:half way", "exit:0"}));
    EXPECT_EQ(m_log.Calls(), (std::vector<wxString>{"clear", "add:bad frame\n"}));

    FakeLogSink otherLog;
    FakeStatusSink otherStatus;
    m_redir.SetLogWnd(&otherLog);
    m_redir.SetStatusWnd(&otherStatus);
    // The new sinks hold exactly one call each afterwards: attaching alone sends nothing, and a
    // replay neither clears them nor writes an empty status first.
    m_redir.PrintLog();
    EXPECT_EQ(otherLog.Calls(), (std::vector<wxString>{"add:bad frame\n"}));
    EXPECT_EQ(otherStatus.Calls(), (std::vector<wxString>{"write:half way"}));
    EXPECT_EQ(m_log.Calls().size(), 2u) << "a detached sink hears nothing more";
}

TEST_F(RunnerProcess, DetachingWhileLinesArriveIsSafe)
{
    // The sinks are swapped back and forth while the engine prints; afterwards a detached sink
    // must hear nothing, and no call may have gone to a sink outside its attachment.
    const std::string go = Path("go");
    // After the floods the engine waits for the file, so the job cannot end before the sinks are
    // detached and the calls counted.
    ASSERT_TRUE(m_redir.StartChildProcess(
        Command({"flooderr:200000", "floodout:2000000", "waitfile:" + go, "exit:0"}), "ppc"));
    FakeLogSink otherLog;
    for (int i = 0; i < 200; ++i) {
        // Odd rounds use the other log and no status sink, even rounds the fixture's two, so lines
        // meet both a change of sink and a missing one.
        m_redir.SetLogWnd(i % 2 ? &otherLog : &m_log);
        m_redir.SetStatusWnd(i % 2 ? nullptr : &m_status);
    }
    // otherLog is destroyed before the fixture's runner, so it must not stay attached at the end
    // of the test.
    m_redir.SetLogWnd(nullptr);
    m_redir.SetStatusWnd(nullptr);
    // Once a detach has returned, no call may still be under way; a late one would raise these
    // counts by the time the job has ended.
    const size_t logCalls = m_log.Calls().size() + otherLog.Calls().size();
    const size_t statusCalls = m_status.Calls().size();
    Touch(go);
    ASSERT_TRUE(WaitForEnd(m_redir));
    EXPECT_EQ(m_log.Calls().size() + otherLog.Calls().size(), logCalls);
    EXPECT_EQ(m_status.Calls().size(), statusCalls);
}

TEST_F(RunnerProcess, ReleasingARunnerStopsItsEngine)
{
    auto redir = std::make_unique<ZunRedir>();
    ASSERT_TRUE(redir->StartChildProcess(Command({"out:x", "waitfile:" + Path("never")}), "ppc"));
    const long pid = redir->GetPid();
    // Released without a stop before it. The engine waits for a file that never comes, so only the
    // release can end it.
    redir.reset();
    EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); }));
}

TEST_F(RunnerProcess, ManyJobsRunSideBySide)
{
    std::vector<std::unique_ptr<ZunRedir>> jobs;
    for (int i = 0; i < 8; ++i) {
        jobs.push_back(std::make_unique<ZunRedir>());
        // Job i reports i as its time and its exit code, behind a flood on both streams, so lines
        // or results mixed up between runners would show as a wrong number.
        ASSERT_TRUE(jobs.back()->StartChildProcess(
            Command({"floodout:300000", "flooderr:300000", "out:|Time>>> " + std::to_string(i),
                     "exit:" + std::to_string(i)}),
            "ppc"));
    }
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(WaitForEnd(*jobs[i]));
        EXPECT_EQ(jobs[i]->GetExitCode(), i);
        EXPECT_DOUBLE_EQ(jobs[i]->GetSecondsEncoded(), i);
    }
}

// No engine outlives the application, whether it runs or is paused, and however the
// application ends.
TEST_F(RunnerProcess, NoEngineOutlivesTheApplication)
{
    for (const char* mode : {"exit", "pause-exit", "kill"}) {
        const std::string pidFile = Path(std::string("engine-") + mode + ".pid");
        // The paths are put in single quotes for the shell, so blanks in them do not split the
        // arguments.
        const std::string host = std::string("'") + FW_RUNNER_HOST + "' '" + FW_FAKE_ENGINE + "' '" +
                                 pidFile + "' " + mode;
        fwtest::RunShell(host);
        long pid = 0;
        std::ifstream(pidFile) >> pid;
        // The pid stays 0 if the file could not be read; stopping here also keeps the kill below
        // from being sent to pid 0.
        ASSERT_GT(pid, 0) << mode;
        // The host gives its engine a sleep of 120 seconds, twice the waiting budget of 60, so an
        // engine that simply comes to its own end cannot pass this check.
        EXPECT_TRUE(WaitUntil([pid] { return IsGone(pid); })) << mode << ": engine " << pid << " lives on";
        // Reached with a living engine only when the check above has failed; it keeps that engine
        // from staying behind after the test.
        if (!IsGone(pid))
            kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

} // namespace
