// The job runner with the real engine of the bundle: command lines as the conversion list writes
// them (one text, paths quoted), on a small clip made at test time.
#include "convert/runner/ZunRedir.h"

#include "FakeSinks.h"
#include "ProcessWatch.h"
#include "engine/MediaProbe.h"
#include "support/ChildCrashesUnhandled.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

using fwtest::ProcessState;

// The real engine converts a whole clip: more time than a stand-in that only prints.
bool WaitUntil(const std::function<bool()>& condition)
{
    return fwtest::WaitUntil(condition, std::chrono::seconds(120));
}

class RunnerEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fixtures = fwtest::ScratchDir("runner-engine-fixtures");
        fwtest::MakeMedia(s_fixtures, "clip.avi",
                          "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440 "
                          "-t 3 -c:v mpeg4 -c:a mp2");
        fwtest::MakeMedia(s_fixtures, "long.avi",
                          "-f lavfi -i testsrc=size=176x144:rate=25 -f lavfi -i sine=frequency=440 "
                          "-t 12 -c:v mpeg4 -c:a mp2");
    }

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Folders with blanks, quotes, '$', a backslash, non-ASCII letters and one named "tezo".
        m_dir = fs::path(fwtest::ScratchDir(std::string("runner-engine-") + info->name())) /
                "tezo" / u8"my \"clips\" $HOME \\ été";
        fs::create_directories(m_dir);
        m_source = m_dir / "-clip 'one'.avi";
        fs::copy_file(fs::path(s_fixtures) / "clip.avi", m_source);
        m_redir.SetLogWnd(&m_log);
        m_redir.SetStatusWnd(&m_status);
    }

    // " -@ -y ", the options, "-t", the source, the target: as the conversion list builds it.
    wxString Command(const wxString& options, const fs::path& source, const fs::path& target) const
    {
        return wxString::FromUTF8(FW_ENGINE) + " -@ -y " + options + " -t 0.00 -i " +
               ZunRedirect::QuoteArgument(wxString::FromUTF8(source.string())) + " " +
               ZunRedirect::QuoteArgument(wxString::FromUTF8(target.string()));
    }

    static std::string s_fixtures;
    fs::path m_dir;
    fs::path m_source;
    FakeLogSink m_log;
    FakeStatusSink m_status;
    ZunRedir m_redir;
};

std::string RunnerEngine::s_fixtures;

TEST_F(RunnerEngine, ConvertsAndReportsProgress)
{
    const fs::path target = m_dir / u8"out \"1\" ü.mp4";
    ASSERT_TRUE(m_redir.StartChildProcess(Command("-vcodec mpeg4 -b 500 -s 176x144", m_source, target), "ppc"));
    ASSERT_TRUE(WaitUntil([this] { return !m_redir.IsChildRunning(); }));
    EXPECT_EQ(m_redir.GetExitCode(), 0) << m_redir.GetErrorLines().size();
    for (const wxString& line : m_redir.GetErrorLines())
        EXPECT_FALSE(line.StartsWith("|Error>>> ")) << line;
    EXPECT_NEAR(m_redir.GetSecondsEncoded(), 3.0, 0.2);
    EXPECT_TRUE(fs::is_regular_file(target));
    EXPECT_GT(fs::file_size(target), 1000u);
}

TEST_F(RunnerEngine, PauseAndResumeAConversion)
{
    const fs::path target = m_dir / "paused.mp4";
    // -re paces the engine at the clip's own speed, so there is time to pause it.
    ASSERT_TRUE(m_redir.StartChildProcess(Command("-re -vcodec mpeg4", m_source, target), "ppc"));
    const long pid = m_redir.GetPid();
    ASSERT_TRUE(WaitUntil([this] { return m_redir.GetSecondsEncoded() > 0.2 || !m_redir.IsChildRunning(); }));
    ASSERT_TRUE(m_redir.SuspendChildProcess());
    EXPECT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 'T'; }));
    ASSERT_TRUE(m_redir.ResumeChildProcess());
    ASSERT_TRUE(WaitUntil([this] { return !m_redir.IsChildRunning(); }));
    EXPECT_EQ(m_redir.GetExitCode(), 0);
    EXPECT_TRUE(fs::is_regular_file(target));
}

// A stopped conversion, running or paused, keeps what was converted: the engine finishes the
// target, which plays and lasts as long as the time converted. A killed one leaves nothing.
TEST_F(RunnerEngine, StopKeepsWhatWasConvertedAndAKillLeavesNothing)
{
    const fs::path longSource = m_dir / "long.avi";
    fs::copy_file(fs::path(s_fixtures) / "long.avi", longSource);
    for (const char* how : {"running", "paused", "killed"}) {
        SCOPED_TRACE(how);
        const std::string name = how;
        const fs::path target = m_dir / (name + ".mp4");
        ZunRedir redir;
        ASSERT_TRUE(redir.StartChildProcess(Command("-re -vcodec mpeg4", longSource, target), "ppc"));
        const long pid = redir.GetPid();
        ASSERT_TRUE(WaitUntil([&redir] { return redir.GetSecondsEncoded() > 1.5 || !redir.IsChildRunning(); }));
        ASSERT_TRUE(redir.IsChildRunning());
        if (name == "paused") {
            ASSERT_TRUE(redir.SuspendChildProcess());
            ASSERT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 'T'; }));
        }
        if (name == "killed")
            redir.KillChildProcess();
        else
            redir.TerminateChildProcess();
        EXPECT_FALSE(redir.IsChildRunning());
        EXPECT_EQ(redir.GetExitCode(), 0xffff);
        ASSERT_TRUE(WaitUntil([&redir] { return !redir.IsEngineAlive(); }));
        if (name == "killed") {
            EXPECT_FALSE(fs::exists(target));
            continue;
        }
        const double converted = redir.GetSecondsEncoded();
        EXPECT_GE(converted, 1.5);
        EXPECT_LT(converted, 11.0);
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target.string());
        ASSERT_TRUE(decoded.opened);
        EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
        EXPECT_NEAR(decoded.videoEnd, converted, 0.25);
        EXPECT_NEAR(decoded.audioEnd, converted, 0.5);
    }
    for (const auto& entry : fs::directory_iterator(m_dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "running.mp4" || name == "paused.mp4" || name == "long.avi" ||
                    name == "-clip 'one'.avi")
            << name << " is left over";
    }
}

// A stop sent in the engine's first instants, before it has set up its handling of the stop
// signal, still reaches that handling: the engine says why it ends instead of being killed by the
// signal without a word.
TEST_F(RunnerEngine, AStopInTheEnginesFirstInstantsIsAnsweredByTheEngine)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ZunRedir redir;
        ASSERT_TRUE(redir.StartChildProcess(Command("-vcodec mpeg4", m_dir / "-clip 'one'.avi", m_dir / "early.mp4"), "ppc"));
        redir.TerminateChildProcess();
        EXPECT_EQ(redir.GetExitCode(), 0xffff);
        ASSERT_TRUE(WaitUntil([&redir] { return !redir.IsEngineAlive(); }));
        bool toldWhy = false;
        for (const wxString& line : redir.GetErrorLines())
            toldWhy = toldWhy || line.StartsWith("|Error>>> ") || line.StartsWith("|Warning>>> ");
        EXPECT_TRUE(toldWhy) << "the engine ended without a line";
        EXPECT_FALSE(fs::exists(m_dir / "early.mp4"));
    }
}

TEST_F(RunnerEngine, AMissingSourceFailsWithAnErrorLine)
{
    ASSERT_TRUE(m_redir.StartChildProcess(Command("-vcodec mpeg4", m_dir / "missing.avi", m_dir / "x.mp4"), "ppc"));
    ASSERT_TRUE(WaitUntil([this] { return !m_redir.IsChildRunning(); }));
    EXPECT_NE(m_redir.GetExitCode(), 0);
    EXPECT_NE(m_redir.GetExitCode(), 0xffff);
    bool hasError = false;
    for (const wxString& line : m_redir.GetErrorLines())
        hasError = hasError || line.StartsWith("|Error>>> ");
    EXPECT_TRUE(hasError);
    EXPECT_GE(m_log.Calls().size(), 2u);  // the clear, then the error
    EXPECT_FALSE(fs::exists(m_dir / "x.mp4"));
    EXPECT_TRUE(m_redir.GetLastStatusLine().StartsWith("failed: the source")) << m_redir.GetLastStatusLine();
}

// The real engine ended by a signal while it converts (an abort or a crash inside a library):
// the log and the status line say so, with the signal; the row's partial target is not left.
TEST_F(RunnerEngine, AnEngineEndedByASignalIsReportedWithTheSignal)
{
    const rlimit noCore {0, 0};   // no core files of the engines ended below
    setrlimit(RLIMIT_CORE, &noCore);
    const fs::path longSource = m_dir / "long.avi";
    fs::copy_file(fs::path(s_fixtures) / "long.avi", longSource);
    const fwtest::ChildCrashesUnhandled crashesAsInARelease;
    for (const int signal : {SIGABRT, SIGSEGV}) {
        SCOPED_TRACE(signal);
        FakeLogSink log;
        FakeStatusSink status;
        ZunRedir redir;
        redir.SetLogWnd(&log);
        redir.SetStatusWnd(&status);
        ASSERT_TRUE(redir.StartChildProcess(Command("-re -vcodec mpeg4", longSource, m_dir / "ended.mp4"), "ppc"));
        ASSERT_TRUE(WaitUntil([&redir] { return redir.GetSecondsEncoded() > 0.5 || !redir.IsChildRunning(); }));
        ASSERT_EQ(kill(static_cast<pid_t>(redir.GetPid()), signal), 0);
        ASSERT_TRUE(WaitUntil([&redir] { return !redir.IsChildRunning(); }));
        redir.SetLogWnd(nullptr);
        redir.SetStatusWnd(nullptr);
        EXPECT_EQ(redir.GetExitCode(), ZunRedirect::kExitFailed);
        EXPECT_EQ(redir.GetEndSignal(), signal);
        const wxString line = "crashed: SIG" + wxString(sigabbrev_np(signal));
        EXPECT_TRUE(redir.GetLastStatusLine().StartsWith(line)) << redir.GetLastStatusLine();
        ASSERT_FALSE(log.Calls().empty());
        EXPECT_TRUE(log.Calls().back().StartsWith("add:" + line)) << log.Calls().back();
        EXPECT_FALSE(fs::exists(m_dir / "ended.mp4"));
    }
}

// The two-pass MPEG-4 job at 300 kbit/s on a noisy 640x480 picture: the library finds the bit
// rate too low in the second pass and would crash while it cleans up; the engine ends first in
// its own words, which the status line gives as the reason of the failure.
TEST_F(RunnerEngine, ABitRateTooLowForTheSecondPassFailsWithTheEnginesReason)
{
    const std::string noise = fwtest::MakeMedia(s_fixtures, "noise.mp4",
        "-f lavfi -i 'nullsrc=s=640x480:r=25,geq=random(1)*255:128:128' -t 1 -c:v mpeg4 -q:v 10 -pix_fmt yuv420p");
    ASSERT_TRUE(m_redir.StartChildProcess(Command("-vcodec mpeg4 -b 300 -pass 2", noise, m_dir / "noise.avi"), "ppc"));
    ASSERT_TRUE(WaitUntil([this] { return !m_redir.IsChildRunning(); }));
    EXPECT_EQ(m_redir.GetExitCode(), 1);
    EXPECT_EQ(m_redir.GetEndSignal(), 0);
    EXPECT_TRUE(m_redir.GetLastStatusLine().StartsWith("failed: the bit rate of 300 kbit/s is too low for this video"))
        << m_redir.GetLastStatusLine();
    EXPECT_FALSE(fs::exists(m_dir / "noise.avi"));
}

} // namespace
