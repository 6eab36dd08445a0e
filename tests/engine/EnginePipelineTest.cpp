// The engine's steps running side by side at full speed: time lines that never go back, a stop
// request that still finishes a playable target, and a step that fails midway (the writing)
// ending the whole run with an error line and no target.

#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "support/TestEnv.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using fwtest::EngineProcess;

namespace {

std::string g_dir;
std::string g_clip; // 320x240, 25 fps, 10 s, mpeg4 + aac
std::string g_largeClip; // 640x480, 30 fps, 30 s, mpeg4 + aac: a run long enough to stop midway

// The numbers of the "|Time>>> " lines, in order.
std::vector<double> TimeLines(const std::string& output)
{
    std::vector<double> times;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("|Time>>> ", 0) == 0)
            times.push_back(std::strtod(line.c_str() + 9, nullptr));
    return times;
}


class EnginePipeline : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_dir = fwtest::ScratchDir("engine_pipeline");
        g_clip = fwtest::MakeMedia(g_dir, "clip.mp4",
            "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 10 "
            "-c:v mpeg4 -c:a aac");
        g_largeClip = fwtest::MakeMedia(g_dir, "large.mp4",
            "-f lavfi -i testsrc2=size=640x480:rate=30 -f lavfi -i sine=frequency=330:sample_rate=48000 -t 30 "
            "-c:v mpeg4 -q:v 4 -c:a aac");
    }

    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(g_clip));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = g_dir + "/" + info->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    std::string m_dir;
};

} // namespace

// The writing step reports how far the streams got; with both streams converted at once, in one
// pass or two (each pass half of the line), and with a silent track made beside the picture, the
// time lines only go forward and end at the clip's length.
TEST_F(EnginePipeline, TimeLinesOnlyGoForwardAndEndAtTheLength)
{
    struct Case {
        const char* name;
        const char* options;
        const char* after;
        const char* target;
    } const cases[] = {
        { "one pass", "-vcodec mpeg4 -b 800 -acodec mp2 -t 0.00", "", "one.avi" },
        { "two passes", "-vcodec mpeg4 -b 300 -pass 2 -t 0.00", "", "two.mp4" },
        { "silent track", "-vcodec mpeg4 -b 768 -s 320x240 -an -t 0.00", "-f psp", "psp.MP4" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineProcess engine;
        const std::string target = m_dir + "/" + c.target;
        ASSERT_EQ(0, EngineProcess::Run(EngineProcess::ConversionArguments(c.options, g_clip, c.after, target), m_dir,
                      &engine))
            << engine.Stderr();
        const std::vector<double> times = TimeLines(engine.Stdout());
        ASSERT_FALSE(times.empty());
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(times[i], times[i - 1]) << "line " << i;
        EXPECT_NEAR(10.0, times.back(), 0.15);
        const fwtest::ProbedMedia media = fwtest::ProbeMedia(target);
        ASSERT_TRUE(media.opened);
        EXPECT_NEAR(10.0, media.duration, 0.15);
    }
}

// Asked to stop while every step is busy and the queues between them are full: what was read is
// converted to the end and written as a complete target.
TEST_F(EnginePipeline, StopRequestAtFullSpeedFinishesAPlayableTarget)
{
    const std::string target = m_dir + "/stopped.mp4";
    EngineProcess engine;
    ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(),
        EngineProcess::ConversionArguments("-vcodec mpeg4 -b 4000 -acodec aac -t 0.00", g_largeClip, "", target),
        m_dir));
    // Paused as soon as the first picture is written, so that the request comes mid-run however
    // fast the machine is.
    fwtest::WaitUntil([&engine] {
        const std::vector<double> times = TimeLines(engine.Stdout());
        return (!times.empty() && times.back() > 0) || engine.State() == 0 || engine.State() == 'Z';
    }, std::chrono::seconds(30), std::chrono::milliseconds(1));
    ASSERT_EQ(0, kill(engine.Pid(), SIGSTOP));
    ASSERT_EQ(0, kill(engine.Pid(), SIGTERM));
    ASSERT_EQ(0, kill(engine.Pid(), SIGCONT));
    const int code = engine.Wait();
    if (code == 0)
        GTEST_SKIP() << "the conversion ended before the request";
    ASSERT_EQ(2, code) << engine.Stderr();
    const fwtest::ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    EXPECT_GT(media.duration, 0.0);
    EXPECT_LT(media.duration, 29.0);
    EXPECT_EQ(2u, media.streams.size());
}

// The writing step fails midway (the file may grow no further): the steps before it, waiting on
// full queues, end as well; the run fails with the writing's error line and leaves nothing.
TEST_F(EnginePipeline, FailureOfOneStepEndsTheRunWithItsErrorAndNoTarget)
{
    const std::string target = m_dir + "/big.avi";
    std::vector<std::string> arguments = { "-c",
        // A file size limit of about 200 kB; the signal it raises is ignored, so that the write
        // fails instead.
        "trap '' XFSZ; ulimit -f 400; exec \"$0\" \"$@\"", EngineProcess::EnginePath() };
    for (const std::string& argument :
        EngineProcess::ConversionArguments("-vcodec mpeg4 -b 4000 -acodec mp2 -t 0.00", g_clip, "", target))
        arguments.push_back(argument);
    EngineProcess engine;
    ASSERT_TRUE(engine.Start("/bin/sh", arguments, m_dir));
    EXPECT_EQ(1, engine.Wait()) << engine.Stderr();
    EXPECT_NE(std::string::npos, engine.Stderr().find("|Error>>> ")) << engine.Stderr();
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(EngineProcess::FolderEntries(m_dir).empty());
}
