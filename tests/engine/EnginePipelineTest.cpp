// The engine's steps running side by side at full speed: time lines that never go back, a stop
// request that still finishes a playable target, a step that fails midway (the writing) ending
// the whole run with an error line and no target, and the names of the steps' threads.

#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "ffmpeg/FFmpeg.h"
#include "support/TestEnv.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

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

// The names of a running process's threads.
std::set<std::string> ThreadNames(pid_t pid)
{
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!name.empty())
            names.insert(name);
    }
    return names;
}

// How far, at most, one stream of a file runs ahead of the others as the file lies on disk: the
// file's packets in the order of their places in it, each stream's latest time compared with the
// others'. -1 when the file cannot be read.
double LargestLeadOnDisk(const std::string& path)
{
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        return -1.0;
    ffmpeg::InputFormatContextPtr input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0)
        return -1.0;
    struct Placed {
        int64_t place;
        int stream;
        double seconds;
    };
    std::vector<Placed> packets;
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->pos >= 0 && packet->dts != AV_NOPTS_VALUE)
            packets.push_back({ packet->pos, packet->stream_index,
                packet->dts * av_q2d(input->streams[packet->stream_index]->time_base) });
        av_packet_unref(packet.get());
    }
    std::sort(packets.begin(), packets.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
    std::map<int, double> latest;
    double lead = 0.0;
    for (const Placed& placed : packets) {
        latest[placed.stream] = placed.seconds;
        for (const auto& [stream, seconds] : latest)
            lead = std::max(lead, std::abs(seconds - placed.seconds));
    }
    return lead;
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

// Every step runs on a thread named after it, so that each step's processor time can be told
// apart (top -H, /proc/<pid>/task/*/comm).
TEST_F(EnginePipeline, StepsRunOnThreadsNamedAfterThem)
{
    std::set<std::string> steps = { "read", "video decode", "video filter", "video encode", "audio decode",
        "audio filter", "audio encode", "write", "progress" };
    // A smaller picture is scaled ahead of the filters by several workers, on a machine with cores
    // enough for them.
    if (std::thread::hardware_concurrency() >= 4)
        steps.insert({ "video scale", "video scale 1", "video scale 2" });
    EngineProcess engine;
    // At the source's own pace the steps run for ten seconds.
    ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(),
        EngineProcess::ConversionArguments("-re -vcodec mpeg4 -s 160x120 -acodec aac -t 0.00", g_clip, "",
            m_dir + "/named.mp4"),
        m_dir));
    std::set<std::string> seen;
    const auto allSeen = [&seen, &steps] { return std::includes(seen.begin(), seen.end(), steps.begin(), steps.end()); };
    fwtest::WaitUntil([&] {
        const std::set<std::string> names = ThreadNames(engine.Pid());
        seen.insert(names.begin(), names.end());
        return allSeen() || engine.State() == 0 || engine.State() == 'Z';
    }, std::chrono::minutes(2), std::chrono::milliseconds(20));
    kill(engine.Pid(), SIGTERM);
    engine.Wait();
    std::string named;
    for (const std::string& name : seen)
        named += "\"" + name + "\" ";
    EXPECT_TRUE(allSeen()) << named;
}

// The picture's steps are slower than the sound's and its encoder holds pictures back, yet the
// target's streams lie interleaved by time as the tool writes them: the sound never runs so far
// ahead that the muxer gives up waiting for the picture and writes a second or more of one stream
// in a row.
TEST_F(EnginePipeline, TargetStreamsLieInterleavedByTime)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "under a sanitizer the engine's own steps run several times slower than the libraries' "
                    "encoders, and the target's streams come out in runs of up to a second and a half";
#endif
    const std::string target = m_dir + "/interleaved.mp4";
    EngineProcess engine;
    ASSERT_EQ(0, EngineProcess::Run(EngineProcess::ConversionArguments(
                                        "-vcodec libx264 -b 800 -acodec aac -ab 128 -s 320x240 -t 0.00", g_largeClip,
                                        "", target),
                      m_dir, &engine))
        << engine.Stderr();
    const double lead = LargestLeadOnDisk(target);
    ASSERT_GE(lead, 0.0);
    EXPECT_LT(lead, 1.0);
}
