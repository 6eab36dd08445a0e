// The tezo program converting small generated clips: the output's streams, codecs, sizes and
// durations; trimming; the thumbnail job; bad sources and targets; and signals.

#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "ffmpeg/FFmpeg.h"
#include "support/TestEnv.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using fwtest::EngineProcess;
using fwtest::ProbedMedia;

namespace {

std::string g_dir;  // scratch folder of this program
std::string g_clip; // 320x240, 25 fps, 3 s, mpeg4 + aac
std::string g_stereoClip; // 640x480 interlaced-looking mjpeg + stereo pcm in avi
std::string g_longClip; // 176x144, 25 fps, 12 s, mpeg4 + aac: long enough to stop midway

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

// The number of the last "|Time>>> " line of the engine's output; -1 when there is none.
double LastTime(const std::string& output)
{
    const size_t line = output.rfind("|Time>>> ");
    return line == std::string::npos ? -1.0 : std::strtod(output.c_str() + line + 9, nullptr);
}

// Waits until the running engine has reported at least `seconds` converted.
bool WaitUntilConverted(const EngineProcess& engine, double seconds)
{
    return fwtest::WaitUntil([&engine, seconds] { return LastTime(engine.Stdout()) >= seconds; },
        std::chrono::seconds(30));
}

// Waits until a stop signal has taken hold: the kernel stops a process only when it next runs,
// which on a busy machine may take a while.
bool WaitUntilPaused(const EngineProcess& engine)
{
    return fwtest::WaitUntil([&engine] { return engine.State() == 'T'; });
}

// Records the names of the files made in a folder from now on, however briefly they exist.
class FolderCreations {
public:
    explicit FolderCreations(const std::string& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderCreations()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FolderCreations(const FolderCreations&) = delete;
    FolderCreations& operator=(const FolderCreations&) = delete;

    // The names made since the last call (or since the start).
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got; m_fd >= 0 && (got = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0)
                    names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_fd;
};

class EngineConversion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_dir = fwtest::ScratchDir("engine_conversion");
        g_clip = fwtest::MakeMedia(g_dir, "clip.mp4",
            "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 3 "
            "-c:v mpeg4 -c:a aac");
        g_stereoClip = fwtest::MakeMedia(g_dir, "stereo.avi",
            "-f lavfi -i testsrc2=size=640x480:rate=30000/1001 -f lavfi -i sine=frequency=220:sample_rate=48000 "
            "-t 2 -ac 2 -c:v mjpeg -q:v 5 -c:a pcm_s16le");
        g_longClip = fwtest::MakeMedia(g_dir, "long.mp4",
            "-f lavfi -i testsrc=size=176x144:rate=25 -f lavfi -i sine=frequency=330:sample_rate=44100 -t 12 "
            "-c:v mpeg4 -c:a aac");
    }

    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(g_clip));
        ASSERT_TRUE(fs::exists(EngineProcess::EnginePath()));
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = g_dir + "/" + info->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }

    // The application's command line: "-@ -y", options, "-i source", more options, target last.
    int Convert(const std::string& options, const std::string& source, const std::string& target,
        const std::string& after = "", EngineProcess* process = nullptr)
    {
        const std::vector<std::string> arguments = EngineProcess::ConversionArguments(options, source, after, target);
        EngineProcess local;
        EngineProcess& engine = process ? *process : local;
        const int code = EngineProcess::Run(arguments, m_dir, &engine);
        m_stdout = engine.Stdout();
        m_stderr = engine.Stderr();
        return code;
    }

    std::string Target(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
    std::string m_stdout;
    std::string m_stderr;
};

struct ConversionCase {
    const char* name;
    const char* options;      // the profile's part, before -i
    const char* after;        // what follows the source: -f, -r
    const char* target;
    const char* videoCodec;   // "" when the target has no video
    int width;
    int height;
    const char* audioCodec;   // "" when the target has no audio
    int sampleRate;
    int channels;
    double duration;
};

const ConversionCase kCases[] = {
    { "MPEG4Avi", "-vcodec mpeg4 -b 800 -s 352x288 -acodec mp2 -ab 128 -t 0.00", "", "a.avi", "mpeg4", 352, 288, "mp2", 44100, 1, 3.0 },
    { "DefaultMp4", "-s 320x240 -t 0.00", "", "b.mp4", "h264", 320, 240, "aac", 44100, 1, 3.0 },
    { "PspFormat", "-vcodec mpeg4 -b 768 -s 320x240 -ar 24000 -ac 2 -t 0.00", "-f psp", "c.MP4", "mpeg4", 320, 240, "aac", 24000, 2, 3.0 },
    { "Mp3AudioOnly", "-ab 128 -ar 44100 -t 0.00", "", "d.mp3", "", 0, 0, "mp3", 44100, 1, 3.0 },
    { "WavAudioOnly", "-acodec pcm_s16le -ar 22050 -ac 2 -t 0.00", "", "e.wav", "", 0, 0, "pcm_s16le", 22050, 2, 3.0 },
    { "NoAudio", "-vcodec msmpeg4 -an -s 176x144 -t 0.00", "", "f.avi", "msmpeg4v3", 176, 144, "", 0, 0, 3.0 },
    { "CropPadScale", "-vcodec mpeg4 -croptop 20 -cropbottom 20 -s 160x100 -padtop 10 -padbottom 10 -padcolor 0000ff -t 0.00", "", "g.mp4", "mpeg4", 160, 120, "aac", 44100, 1, 3.0 },
    { "MpegFromStereoMjpeg", "-vcodec mpeg2video -b 2000 -acodec mp2 -deinterlace -t 0.00", "-r 25.00", "h.mpg", "mpeg2video", 640, 480, "mp2", 48000, 2, 2.0 },
    { "H263NeedsItsSizes", "-vcodec h263 -s \"176x144 (qcif)\" -acodec pcm_s16le -ar 8000 -t 0.00", "", "i.avi", "h263", 176, 144, "pcm_s16le", 8000, 1, 3.0 },
    { "Flv", "-b 300 -ar 22050 -t 0.00", "", "j.flv", "flv1", 320, 240, "mp3", 22050, 1, 3.0 },
    { "TwoPass", "-vcodec mpeg4 -b 300 -pass 2 -t 0.00", "", "k.mp4", "mpeg4", 320, 240, "aac", 44100, 1, 3.0 },
    { "DvdTargetPreset", "-target pal-dvd -t 0.00", "", "l.mpg", "mpeg2video", 720, 576, "ac3", 48000, 1, 3.0 },
    { "OldCodecNames", "-vcodec xvid -acodec mp3 -ab 96 -t 0.00", "", "m.avi", "mpeg4", 320, 240, "mp3", 44100, 1, 3.0 },
};

class EngineConversionCases : public EngineConversion, public ::testing::WithParamInterface<ConversionCase> {};

} // namespace

TEST_P(EngineConversionCases, WritesTheExpectedStreams)
{
    const ConversionCase& c = GetParam();
    const std::string source = std::string(c.name) == "MpegFromStereoMjpeg" ? g_stereoClip : g_clip;
    const std::string target = Target(c.target);
    // A quoted value arrives without its quotes, as the runner's splitting gives it.
    const std::vector<std::string> arguments = EngineProcess::ConversionArguments(c.options, source, c.after, target);
    EngineProcess engine;
    ASSERT_EQ(0, EngineProcess::Run(arguments, m_dir, &engine)) << engine.Stderr();
    EXPECT_EQ(std::string::npos, engine.Stderr().find("|Error>>> ")) << engine.Stderr();

    const ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    const fwtest::ProbedStream* video = media.Find("video");
    const fwtest::ProbedStream* audio = media.Find("audio");
    if (*c.videoCodec) {
        ASSERT_NE(nullptr, video);
        EXPECT_EQ(c.videoCodec, video->codec);
        EXPECT_EQ(c.width, video->width);
        EXPECT_EQ(c.height, video->height);
        EXPECT_GT(video->frames, 0);
        EXPECT_NEAR(c.duration, video->duration, 0.1);
    } else {
        EXPECT_EQ(nullptr, video);
    }
    if (*c.audioCodec) {
        ASSERT_NE(nullptr, audio);
        EXPECT_EQ(c.audioCodec, audio->codec);
        EXPECT_EQ(c.sampleRate, audio->sampleRate);
        EXPECT_EQ(c.channels, audio->channels);
        EXPECT_NEAR(c.duration, audio->duration, 0.15);
    } else {
        EXPECT_EQ(nullptr, audio);
    }
    // No temporary file is left beside the target.
    EXPECT_EQ(std::vector<std::string> { c.target }, EngineProcess::FolderEntries(m_dir));
}

INSTANTIATE_TEST_SUITE_P(Profiles, EngineConversionCases, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ConversionCase>& param) { return std::string(param.param.name); });

TEST_F(EngineConversion, TrimsWithinATenthOfASecond)
{
    struct Trim {
        const char* options;
        double expected;
    };
    const Trim trims[] = { { "-ss 1.00 -t 1.50", 1.5 }, { "-ss 0.52 -t 0.00", 2.48 }, { "-t 2.00", 2.0 },
        { "-ss 00:00:02.2 -t 5.00", 0.8 } };
    for (const Trim& trim : trims) {
        SCOPED_TRACE(trim.options);
        const std::string target = Target("trim.mp4");
        ASSERT_EQ(0, Convert(std::string("-vcodec mpeg4 ") + trim.options, g_clip, target)) << m_stderr;
        const ProbedMedia media = fwtest::ProbeMedia(target);
        ASSERT_TRUE(media.opened);
        ASSERT_NE(nullptr, media.Find("video"));
        ASSERT_NE(nullptr, media.Find("audio"));
        EXPECT_NEAR(trim.expected, media.Find("video")->duration, 0.1);
        EXPECT_NEAR(trim.expected, media.Find("audio")->duration, 0.1);
        EXPECT_NEAR(trim.expected, media.duration, 0.1);
    }
}

TEST_F(EngineConversion, ThumbnailJobWritesOneJpegPicture)
{
    const std::string target = Target("clip.THM");
    ASSERT_EQ(0, Convert("-ifo -ss 1.00", g_clip, target, "-f singlejpeg -vframes 1 -s 160x120 -an")) << m_stderr;
    const std::string bytes = ReadText(target);
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ("\xff\xd8", bytes.substr(0, 2));
    EXPECT_EQ("\xff\xd9", bytes.substr(bytes.size() - 2));
    const ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    ASSERT_EQ(1u, media.streams.size());
    EXPECT_EQ("mjpeg", media.streams[0].codec);
    EXPECT_EQ(160, media.streams[0].width);
    EXPECT_EQ(120, media.streams[0].height);
    EXPECT_EQ(1, media.streams[0].frames);
}

TEST_F(EngineConversion, MetadataFrameRateAndAspectArrive)
{
    const std::string target = Target("meta.mp4");
    // The application writes a double quote inside a value as the character 0x0B.
    EngineProcess engine;
    ASSERT_EQ(0, EngineProcess::Run({ "-@", "-y", "-title", "My \x0b" "Film\x0b", "-author", "Me", "-year", "2005", "-vcodec",
                     "mpeg4", "-aspect", "16:9", "-t", "0.00", "-i", g_clip, "-r", "29.97", target },
                     m_dir, &engine))
        << engine.Stderr();
    const ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    EXPECT_EQ("My \"Film\"", media.Tag("title"));
    EXPECT_EQ("Me", media.Tag("artist"));
    EXPECT_EQ("2005", media.Tag("date"));
    ASSERT_NE(nullptr, media.Find("video"));
    EXPECT_NEAR(29.97, media.Find("video")->frameRate, 0.01);
    EXPECT_NEAR(3.0 * 30000 / 1001, media.Find("video")->frames, 2);
}

TEST_F(EngineConversion, PrintsTimeLinesInTheCLocaleAndAStatusLine)
{
    const std::string target = Target("timed.mp4");
    // Real-time reading makes the run last the clip's three seconds.
    ASSERT_EQ(0, Convert("-re -vcodec mpeg4 -t 0.00", g_clip, target)) << m_stderr;
    std::istringstream lines(m_stdout);
    int timeLines = 0;
    int statusLines = 0;
    double last = -1;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("|Time>>> ", 0) == 0) {
            const std::string number = line.substr(9);
            EXPECT_EQ(std::string::npos, number.find(',')) << line;
            const double seconds = std::strtod(number.c_str(), nullptr);
            EXPECT_GE(seconds, last);
            last = seconds;
            ++timeLines;
        } else if (!line.empty() && line.size() <= 500) {
            ++statusLines;
        }
    }
    EXPECT_GE(timeLines, 6); // at least twice a second over three seconds
    EXPECT_GT(statusLines, 0);
    EXPECT_NEAR(3.0, last, 0.1);
}

TEST_F(EngineConversion, BadSourcesAndTargetsFailCleanly)
{
    const std::string empty = Target("empty.avi");
    WriteText(empty, "");
    const std::string text = Target("notes.avi");
    WriteText(text, "This is a text file, not a film.\n");
    const std::string truncated = Target("truncated.mp4");
    WriteText(truncated, ReadText(g_clip).substr(0, 20000));
    // Cut in the middle: the headers still promise six seconds.
    const std::string longClip = fwtest::MakeMedia(m_dir, "long.avi",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine -t 6 -c:v mpeg4 -c:a mp2");
    const std::string cutAvi = Target("cut.avi");
    const std::string longBytes = ReadText(longClip);
    WriteText(cutAvi, longBytes.substr(0, longBytes.size() / 2));
    fs::remove(longClip);
    const std::string ifo = Target("VTS_01_0.IFO");
    WriteText(ifo, ReadText(g_clip));
    // A folder nobody may write into: permissions do not stop root, /proc stops everyone.
    const std::string locked = Target("locked");
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const bool lockedWorks = access(locked.c_str(), W_OK) != 0;
    const std::string unwritable = lockedWorks ? locked : "/proc";

    struct Bad {
        std::string source;
        std::string target;
        std::string options;
        std::string message; // a piece of the error line
    };
    const Bad cases[] = {
        { Target("missing.avi"), Target("o1.mp4"), "", "does not exist" },
        { empty, Target("o2.mp4"), "", "is empty" },
        { text, Target("o3.mp4"), "", "not a media file" },
        { truncated, Target("o4.mp4"), "", "not a media file" },
        { cutAvi, Target("o4b.mp4"), "", "cut short" },
        { ifo, Target("o5.mp4"), "", "DVD" },
        { g_clip, unwritable + "/o6.mp4", "", "cannot write" },
        { g_clip, Target("missing-folder/o7.mp4"), "", "does not exist" },
        { g_clip, Target("o8.mp4"), "-vcodec nosuchcodec", "-vcodec" },
        { g_clip, Target("o9.mp4"), "-nosuchoption 1", "unknown option" },
        { g_clip, Target("o10.flv"), "-acodec mp2", "cannot hold" },
        { g_clip, Target("o11.xyz"), "", "cannot be told" },
        { g_clip, Target("o12.mp4"), "-ss 10.00", "nothing was converted" },
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.source + " -> " + bad.target + " " + bad.options);
        const int code = Convert(bad.options + " -t 0.00", bad.source, bad.target);
        EXPECT_NE(0, code);
        EXPECT_NE(std::string::npos, m_stderr.find("|Error>>> ")) << m_stderr;
        EXPECT_NE(std::string::npos, m_stderr.find(bad.message)) << m_stderr;
        EXPECT_FALSE(fs::exists(bad.target));
    }
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ((std::vector<std::string> { "VTS_01_0.IFO", "cut.avi", "empty.avi", "locked", "notes.avi", "truncated.mp4" }),
        EngineProcess::FolderEntries(m_dir));
    EXPECT_TRUE(fs::is_empty(locked));
}

// A folder that takes no files is refused with its real reason, before any work, not with the
// "No such file or directory" that a new file in /proc gets (root may write anywhere else).
TEST_F(EngineConversion, AFolderThatTakesNoFilesGivesTheRealReason)
{
    EXPECT_NE(0, Convert("-t 0.00", g_clip, "/proc/o.mp4"));
    EXPECT_NE(std::string::npos, m_stderr.find("|Error>>> cannot write into the target's folder \"/proc\"")) << m_stderr;
    EXPECT_EQ(std::string::npos, m_stderr.find("No such file or directory")) << m_stderr;
    EXPECT_EQ(std::string::npos, m_stdout.find("|Time>>> ")) << "refused before converting";
}

// A target whose name fills the longest name its folder takes (255 bytes) converts, in one or two
// passes: the engine's own files beside it (its temporary name, a two-pass run's statistics)
// are cut to fit. A name longer than the folder takes is refused before any work.
TEST_F(EngineConversion, ATargetNameAtTheFoldersLimitConvertsAndALongerOneIsRefusedAtOnce)
{
    const std::string out = Target("out");
    fs::create_directories(out);
    const std::string longName(251, 'n');
    std::string umlauts; // 251 bytes of two-byte characters and one more: cut between characters
    for (int i = 0; i < 125; ++i)
        umlauts += "\xc3\xbc";
    umlauts += "u";
    const std::string source = Target(longName + ".mp4"); // the issue's shape: 251 characters and ".mp4"
    fs::copy_file(g_clip, source);
    const bool x264 = avcodec_find_encoder_by_name("libx264") != nullptr;

    struct Case {
        const char* name;
        std::string options;
        std::string target;
        bool converts;
    } const cases[] = {
        { "one pass", "-vcodec mpeg4 -t 0.00", out + "/" + longName + ".avi", true },
        { "two passes", "-vcodec mpeg4 -b 300 -pass 2 -t 0.00", out + "/" + longName + ".mp4", true },
        { "two passes, statistics in a file", x264 ? "-vcodec libx264 -b 300 -pass 2 -t 0.00" : "", out + "/" + longName + ".mp4", true },
        { "characters of two bytes", "-vcodec mpeg4 -t 0.00", out + "/" + umlauts + ".avi", true },
        { "256 bytes", "-vcodec mpeg4 -t 0.00", out + "/" + longName + "n.avi", false },
        { "256 bytes, two passes", "-vcodec mpeg4 -b 300 -pass 2 -t 0.00", out + "/" + longName + "n.avi", false },
        { "300 bytes", "-vcodec mpeg4 -t 0.00", out + "/" + std::string(296, 'n') + ".avi", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.options.empty())
            continue; // no libx264 in this FFmpeg
        fs::remove_all(out);
        fs::create_directories(out);
        const int code = Convert(c.options, source, c.target);
        if (c.converts) {
            EXPECT_EQ(0, code) << m_stderr;
            EXPECT_TRUE(fwtest::ProbeMedia(c.target).opened);
            EXPECT_EQ(std::vector<std::string> { NameOf(c.target) }, EngineProcess::FolderEntries(out));
        } else {
            EXPECT_EQ(1, code);
            EXPECT_NE(std::string::npos, m_stderr.find("|Error>>> the target's name is too long")) << m_stderr;
            EXPECT_EQ(std::string::npos, m_stdout.find("|Time>>> ")) << "refused before converting";
            EXPECT_TRUE(EngineProcess::FolderEntries(out).empty());
        }
    }
}

// FFmpeg 5.1's MPEG-4 encoder, told in a second pass that the bit rate cannot be kept for a
// picture full of noise, refuses to open and frees memory twice as it cleans up: the process
// would abort. The engine ends first, with its own error line and its failure status, leaving
// nothing behind.
TEST_F(EngineConversion, ABitRateTheSecondPassRefusesEndsInTheEnginesOwnWords)
{
    const std::string noise = fwtest::MakeMedia(m_dir, "noise.mp4",
        "-f lavfi -i 'nullsrc=s=640x480:r=25,geq=random(1)*255:128:128' -t 1 -c:v mpeg4 -q:v 10 -pix_fmt yuv420p");
    const std::string out = Target("out");
    fs::create_directories(out);
    EXPECT_EQ(1, Convert("-vcodec mpeg4 -b 300 -pass 2 -t 0.00", noise, out + "/noise.avi")) << m_stderr;
    EXPECT_NE(std::string::npos, m_stderr.find("|Error>>> the bit rate of 300 kbit/s is too low for this video")) << m_stderr;
    EXPECT_EQ('\n', m_stderr.back());
    EXPECT_EQ(m_stderr.rfind("|Error>>> "), m_stderr.rfind('\n', m_stderr.size() - 2) + 1) << "the engine's line is the last";
    EXPECT_TRUE(EngineProcess::FolderEntries(out).empty());
}

TEST_F(EngineConversion, ExistingTargetSurvivesFailureAndNeedsOverwrite)
{
    const std::string target = Target("keep.mp4");
    WriteText(target, "older file");
    EXPECT_NE(0, Convert("-t 0.00", Target("missing.avi"), target));
    EXPECT_EQ("older file", ReadText(target));

    // Never over its own source, even with -y.
    const std::string source = Target("source.mp4");
    fs::copy_file(g_clip, source);
    const std::string sourceBytes = ReadText(source);
    EXPECT_NE(0, Convert("-vcodec mpeg4 -t 0.00", source, m_dir + "/./source.mp4"));
    EXPECT_NE(std::string::npos, m_stderr.find("is the source itself")) << m_stderr;
    EXPECT_EQ(sourceBytes, ReadText(source));
    fs::remove(source);

    // Without -y an existing target is not replaced.
    EngineProcess engine;
    EXPECT_NE(0, EngineProcess::Run({ "-@", "-i", g_clip, target }, m_dir, &engine));
    EXPECT_NE(std::string::npos, engine.Stderr().find("exists")) << engine.Stderr();
    EXPECT_EQ("older file", ReadText(target));

    // With -y it is, once complete.
    ASSERT_EQ(0, Convert("-vcodec mpeg4 -t 0.00", g_clip, target)) << m_stderr;
    EXPECT_TRUE(fwtest::ProbeMedia(target).opened);
    EXPECT_EQ(std::vector<std::string> { "keep.mp4" }, EngineProcess::FolderEntries(m_dir));
}

TEST_F(EngineConversion, PathsArriveExactlyAsGiven)
{
    const std::string folder = Target("a folder 'with' \"quotes\" $HOME \\ back");
    fs::create_directories(folder);
    const std::string source = folder + "/ -clip ÄÖü 'x' \"y\"\x0b.mp4 ";
    fs::copy_file(g_clip, source);
    const std::string target = folder + "/-out: ü $x \\n.avi";
    ASSERT_EQ(0, Convert("-vcodec mpeg4 -t 1.00", source, target)) << m_stderr;
    EXPECT_TRUE(fwtest::ProbeMedia(target).opened);
}

TEST_F(EngineConversion, SurvivesStopAndContinue)
{
    const std::string target = Target("paused.mp4");
    EngineProcess engine;
    ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(),
        { "-@", "-y", "-re", "-vcodec", "mpeg4", "-t", "0.00", "-i", g_clip, target }, m_dir));
    for (int round = 0; round < 3; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_EQ(0, kill(engine.Pid(), SIGSTOP));
        EXPECT_TRUE(WaitUntilPaused(engine)) << "state " << engine.State();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_EQ(0, kill(engine.Pid(), SIGCONT));
    }
    ASSERT_EQ(0, engine.Wait()) << engine.Stderr();
    const ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    EXPECT_NEAR(3.0, media.duration, 0.1);
}

// Asked to stop (SIGTERM, what the application's Stop sends; SIGINT, a terminal's Ctrl-C), also
// while paused, the engine stops reading and finishes the target with what it has converted:
// exit status 2, a target that decodes without errors and lasts as long as the time converted,
// and nothing else in the folder.
TEST_F(EngineConversion, StopRequestFinishesAPlayableTarget)
{
    struct Case {
        const char* name;
        int signalNumber;
        bool paused;
    } const cases[] = { { "term", SIGTERM, false }, { "term-paused", SIGTERM, true }, { "int", SIGINT, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Target(c.name);
        fs::create_directories(folder);
        const std::string target = folder + "/stopped.mp4";
        EngineProcess engine;
        ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(),
            { "-@", "-y", "-re", "-vcodec", "mpeg4", "-t", "0.00", "-i", g_longClip, target }, folder));
        ASSERT_TRUE(WaitUntilConverted(engine, 1.5)) << engine.Stdout();
        if (c.paused) {
            ASSERT_EQ(0, kill(engine.Pid(), SIGSTOP));
            ASSERT_TRUE(WaitUntilPaused(engine));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ASSERT_EQ(0, kill(engine.Pid(), c.signalNumber));
            ASSERT_EQ(0, kill(engine.Pid(), SIGCONT));
        } else {
            ASSERT_EQ(0, kill(engine.Pid(), c.signalNumber));
        }
        EXPECT_EQ(2, engine.Wait()) << engine.Stderr();
        EXPECT_NE(std::string::npos, engine.Stderr().find("|Warning>>> the conversion was asked to stop")) << engine.Stderr();
        EXPECT_NE(std::string::npos, engine.Stdout().find("stopped: " + target));

        const double converted = LastTime(engine.Stdout());
        EXPECT_GE(converted, 1.5);
        EXPECT_LT(converted, 11.0) << "stopped well before the end of the source";
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target);
        ASSERT_TRUE(decoded.opened);
        EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
        EXPECT_GT(decoded.pictures, 0);
        EXPECT_GT(decoded.soundFrames, 0);
        EXPECT_NEAR(converted, decoded.videoEnd, 0.25);
        EXPECT_NEAR(converted, decoded.audioEnd, 0.5);
        EXPECT_NEAR(converted, fwtest::ProbeMedia(target).duration, 0.25);
        EXPECT_EQ(std::vector<std::string> { "stopped.mp4" }, EngineProcess::FolderEntries(folder));
    }
}

// A killed run, one abandoned because whoever asked for it has gone (SIGHUP; SIGPIPE alike), and
// one asked to stop twice leave the old target and nothing else.
TEST_F(EngineConversion, KilledOrAbandonedRunLeavesTheOldTargetAndNoLeftovers)
{
    const std::string target = Target("old.mp4");
    struct Case {
        const char* name;
        std::vector<int> signals; // sent while the engine is paused, so that none merges with another
    } const cases[] = { { "kill", { SIGKILL } }, { "hang-up", { SIGHUP } }, { "asked twice", { SIGTERM, SIGINT } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(target, "older file");
        EngineProcess engine;
        ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(),
            { "-@", "-y", "-re", "-vcodec", "mpeg4", "-t", "0.00", "-i", g_clip, target }, m_dir));
        ASSERT_TRUE(WaitUntilConverted(engine, 0.5)) << engine.Stdout();
        ASSERT_EQ(0, kill(engine.Pid(), SIGSTOP));
        ASSERT_TRUE(WaitUntilPaused(engine));
        for (int signalNumber : c.signals)
            ASSERT_EQ(0, kill(engine.Pid(), signalNumber));
        kill(engine.Pid(), SIGCONT);
        const int code = engine.Wait();
        EXPECT_NE(0, code);
        EXPECT_NE(2, code) << engine.Stderr();
        if (c.signals.front() != SIGKILL) {
            EXPECT_NE(std::string::npos, engine.Stderr().find("|Error>>> the conversion was stopped")) << engine.Stderr();
        }
        EXPECT_EQ("older file", ReadText(target));
        EXPECT_EQ(std::vector<std::string> { "old.mp4" }, EngineProcess::FolderEntries(m_dir));
    }
}

// A two-pass run with libx264 (which keeps its statistics in files of its own) writes nothing into
// its working folder and leaves nothing beside the target: not after success, nor after a failure
// or a stop; the statistics are named after the "passlogfile" option where given, and two runs
// at once in one working folder do not share theirs.
TEST_F(EngineConversion, TwoPassStatisticsStayBesideTheTargetAndGo)
{
    if (!avcodec_find_encoder_by_name("libx264"))
        GTEST_SKIP() << "no libx264";
    const std::string work = Target("work");
    const std::string out = Target("out");
    fs::create_directories(work);
    fs::create_directories(out);
    const auto run = [&](const std::vector<std::string>& arguments, EngineProcess& engine) {
        engine.SetWorkingDir(work);
        return engine.Start(EngineProcess::EnginePath(), arguments, m_dir);
    };
    const auto twoPass = [&](const std::string& options, const std::string& source, const std::string& target) {
        return EngineProcess::ConversionArguments("-vcodec libx264 -b 300 -pass 2 " + options, source, "", target);
    };

    // Two at once, one of them naming its statistics. Their files last only as long as the run, so
    // the folder's creations are recorded rather than looked for.
    FolderCreations created(out);
    EngineProcess first, second;
    ASSERT_TRUE(run(twoPass("-t 0.00", g_clip, out + "/a.mp4"), first));
    ASSERT_TRUE(run(twoPass("-passlogfile /nowhere/mylog -t 0.00", g_clip, out + "/b.mp4"), second));
    EXPECT_EQ(0, first.Wait()) << first.Stderr();
    EXPECT_EQ(0, second.Wait()) << second.Stderr();
    bool namedStatisticsSeen = false;
    for (const std::string& name : created.Names())
        namedStatisticsSeen = namedStatisticsSeen || name.rfind(".mylog.tezo-", 0) == 0;
    EXPECT_TRUE(namedStatisticsSeen);
    for (const char* name : { "a.mp4", "b.mp4" }) {
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(out + "/" + name);
        EXPECT_TRUE(decoded.errors.empty()) << name << ": " << decoded.errors.front();
        EXPECT_NEAR(3.0, decoded.videoEnd, 0.1) << name;
    }
    EXPECT_EQ((std::vector<std::string> { "a.mp4", "b.mp4" }), EngineProcess::FolderEntries(out));
    EXPECT_TRUE(EngineProcess::FolderEntries(work).empty());

    // Stopped in its second pass: the target is kept, the statistics go.
    EngineProcess stopped;
    ASSERT_TRUE(run(twoPass("-re -t 0.00", g_clip, out + "/stopped.mp4"), stopped));
    // Each pass reports half of the time line: beyond its middle, the second pass runs.
    ASSERT_TRUE(WaitUntilConverted(stopped, 2.0)) << stopped.Stdout();
    kill(stopped.Pid(), SIGTERM);
    EXPECT_EQ(2, stopped.Wait()) << stopped.Stderr();
    EXPECT_TRUE(fwtest::DecodeMedia(out + "/stopped.mp4").errors.empty());

    // Failed: a source cut short is found out in the first pass.
    const std::string cut = m_dir + "/cut";
    const std::string cutClip = fwtest::MakeMedia(m_dir, "whole.avi",
        "-f lavfi -i testsrc=size=176x144:rate=25 -t 6 -c:v mpeg4");
    WriteText(cut + ".avi", ReadText(cutClip).substr(0, ReadText(cutClip).size() / 2));
    EngineProcess failed;
    ASSERT_TRUE(run(twoPass("-t 0.00", cut + ".avi", out + "/failed.mp4"), failed));
    EXPECT_EQ(1, failed.Wait());
    EXPECT_NE(std::string::npos, failed.Stderr().find("cut short")) << failed.Stderr();

    EXPECT_EQ((std::vector<std::string> { "a.mp4", "b.mp4", "stopped.mp4" }), EngineProcess::FolderEntries(out));
    EXPECT_TRUE(EngineProcess::FolderEntries(work).empty());
    EXPECT_FALSE(fs::exists("/nowhere"));
}
