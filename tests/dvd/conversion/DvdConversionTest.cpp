// DVD titles converted by the engine, which takes a title set's .IFO file as its source: the
// output's picture size, shape and length; a trimmed title; titles that cannot be read. And the
// probe that fills a conversion-list row for a title.

#include "convert/probe/AVFileInfo.h"
#include "dvd/support/DvdTitles.h"
#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using fwtest::EngineProcess;

namespace {

// Builds small DVD titles, runs the engine on them as a separate process and measures what it
// writes, then checks the probe against the same titles. Two titles are made once for the whole
// suite and shared through static paths, while each test gets an emptied directory of its own for
// output and damaged copies. Conversions go through one helper that returns the exit code and
// keeps the engine's error output for the assertions. The probe tests call GetAVFileInfo directly
// and start no engine.
class DvdConversionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fwtest::ScratchDir("dvd-conversion");
        // The lengths given here, 5.0 and 4.0 seconds, return as expected values in the tests, as
        // do the picture shape and the sound codec. Change a recipe and its expectations together.
        s_palWide = fwtest::MakeDvdTitle(s_dir, "pal-wide", fwtest::Recipe(true, true, 5.0, {0, 2, 4}, "ac3", 0.0));
        s_ntsc = fwtest::MakeDvdTitle(s_dir, "ntsc-4x3", fwtest::Recipe(false, false, 4.0, {0, 2}, "mp2", 0.0));
    }
    void SetUp() override
    {
        // An empty path means that the title could not be made. It is checked here because a fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_FALSE(s_palWide.empty());
        ASSERT_FALSE(s_ntsc.empty());
        ASSERT_TRUE(fs::exists(EngineProcess::EnginePath()));
        // The running test's name keeps the directories of different tests apart. Clearing it
        // first means that an output left by an earlier run cannot pass for a new one.
        m_dir = s_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    // The application's command line: "-@ -y", the profile's options, "-i" and the .IFO file,
    // the target last.
    int Convert(const std::string& options, const std::string& source, const std::string& target)
    {
        EngineProcess engine;
        const int code = EngineProcess::Run(EngineProcess::ConversionArguments(options, source, "", target), m_dir, &engine);
        // Replaced on every call, so it describes only the latest conversion.
        m_stderr = engine.Stderr();
        return code;
    }
    std::string Target(const std::string& name) const { return m_dir + "/" + name; }

    // Shared by all tests of the suite, so a test that needs a damaged title works on a copy in
    // m_dir.
    static inline std::string s_dir, s_palWide, s_ntsc;
    std::string m_dir;
    std::string m_stderr;
};

TEST_F(DvdConversionTest, AConvertedTitleHasItsPictureSizeShapeSoundAndLength)
{
    const struct {
        const std::string* title;
        const char* options;
        const char* target;
        int width, height;
        double displayAspect;
        int sampleRate;
        // Expected output length. The cases with "-t 0.00" expect the whole title, while "-ss 1.50
        // -t 2.50" takes 1.5 to 4.0 seconds of a 5 second title and expects 2.5.
        double seconds;
    } cases[] = {
        {&s_palWide, "-vcodec mpeg4 -b 1500 -acodec aac -ab 128 -t 0.00", "wide.mp4", 720, 576, 16.0 / 9, 48000, 5.0},
        {&s_ntsc, "-vcodec mpeg4 -b 800 -s 320x240 -acodec libmp3lame -ab 128 -ar 44100 -t 0.00", "ntsc.avi", 320, 240,
         4.0 / 3, 44100, 4.0},
        {&s_palWide, "-vcodec mpeg4 -ss 1.50 -t 2.50", "trimmed.mp4", 720, 576, 16.0 / 9, 48000, 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string target = Target(c.target);
        ASSERT_EQ(Convert(c.options, *c.title, target), 0) << m_stderr;
        const fwtest::ProbedMedia output = fwtest::ProbeMedia(target);
        ASSERT_TRUE(output.opened);
        const fwtest::ProbedStream* video = output.Find("video");
        const fwtest::ProbedStream* audio = output.Find("audio");
        ASSERT_TRUE(video);
        ASSERT_TRUE(audio);
        EXPECT_EQ(video->width, c.width);
        EXPECT_EQ(video->height, c.height);
        // Shape as displayed, not as stored: 720x576 needs a pixel aspect of about 1.422 to give
        // 720 * 1.422 / 576 = 1.778, which is 16:9.
        EXPECT_NEAR(video->width * video->pixelAspect / video->height, c.displayAspect, 0.01);
        // At 25 pictures a second one picture lasts 0.04 seconds, so three too few (0.12) still
        // pass and four (0.16) do not.
        EXPECT_NEAR(video->duration, c.seconds, 0.15);
        EXPECT_NEAR(audio->duration, c.seconds, 0.15);
        EXPECT_EQ(audio->sampleRate, c.sampleRate);
        EXPECT_EQ(audio->channels, 2);
        // Every picture is there, and it decodes: ffmpeg reads the whole file without an error.
        EXPECT_NEAR(video->frames / video->frameRate, c.seconds, 0.15);
        // With -xerror a decoding error ends ffmpeg with a nonzero code, which is all that is
        // looked at, since its messages are discarded.
        EXPECT_EQ(fwtest::RunShell("ffmpeg -nostdin -v error -xerror -i '" + target + "' -f null - 2>/dev/null"), 0);
    }
}

TEST_F(DvdConversionTest, TitlesThatCannotBeReadEndTheJobWithAClearErrorLine)
{
    const std::string encrypted = fwtest::CopySplitTitle(s_palWide, m_dir + "/encrypted", 1);
    fwtest::ScrambleSectors(encrypted, 0, 1000000);
    const std::string later = fwtest::CopySplitTitle(s_palWide, m_dir + "/encrypted-later", 1);
    // Scrambling starts at sector 40 here, so the title begins readable and the engine meets the
    // scrambled data only further on.
    fwtest::ScrambleSectors(later, 40, 1000000);
    const std::string missing = fwtest::CopySplitTitle(s_palWide, m_dir + "/missing", 3);
    fs::remove(fs::path(missing).parent_path() / "VTS_01_2.VOB");
    const struct {
        std::string source;
        const char* says;
    } cases[] = {
        {encrypted, "encrypted"},
        {later, "encrypted"},
        {missing, "VTS_01_2.VOB is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // All cases use the same target name, so a file left behind by one would also fail the
        // ones after it.
        const std::string target = Target("out.mp4");
        EXPECT_NE(Convert("-vcodec mpeg4 -t 0.00", c.source, target), 0);
        EXPECT_NE(m_stderr.find("|Error>>> "), std::string::npos) << m_stderr;
        EXPECT_NE(m_stderr.find(c.says), std::string::npos) << m_stderr;
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(DvdConversionTest, TheProbeListsATitleWithItsLengthAndStreams)
{
    _ZunFileInfo info;
    ASSERT_TRUE(GetAVFileInfo(wxString::FromUTF8(s_palWide), info));
    EXPECT_EQ(info.hours, 0);
    EXPECT_EQ(info.minutes, 0);
    // The length is split into whole seconds and microseconds: 4 and 960000 make 4.96, which is
    // within the tolerance.
    EXPECT_NEAR(info.seconds + info.microseconds / 1e6, 5.0, 0.1);
    // Fatal, because the elements at index 0 are read next.
    ASSERT_EQ(info.videoStreams.GetCount(), 1u);
    ASSERT_EQ(info.audioStreams.GetCount(), 1u);
    EXPECT_EQ(info.videoStreams[0].width, 720);
    EXPECT_EQ(info.videoStreams[0].height, 576);
    EXPECT_FLOAT_EQ(info.videoStreams[0].frameRate, 25.0f);
    EXPECT_EQ(info.dataStreams.GetCount(), 0u) << "the disc's navigation packets are no stream of the title";

    // A title set whose video files are gone is unusable.
    const std::string noVideo = m_dir + "/VTS_01_0.IFO";
    // Only the .IFO file is copied, into a directory that SetUp emptied, so no .VOB file lies
    // beside it.
    fs::copy_file(s_palWide, noVideo);
    _ZunFileInfo none;
    EXPECT_FALSE(GetAVFileInfo(wxString::FromUTF8(noVideo), none));
}

TEST_F(DvdConversionTest, TheProbeShowsTheTitlesOwnStreamsAsTheyLieOnTheDisc)
{
    // Not the decoded pictures and samples the title reader hands the player and the engine.
    struct Case {
        const char* what;
        std::string title;
        int width, height;
        float frameRate;
        const char* sound;   // empty: no sound stream
        // Bits per second. For linear PCM it is rate times channels times 16 bits, 48000 * 2 * 16
        // = 1536000.
        int sampleRate, channels, soundBitRate;
    };
    const Case cases[] = {
        {"PAL 16:9 with AC-3", s_palWide, 720, 576, 25.0f, "ac3", 48000, 2, 192000},
        {"NTSC 4:3 with MPEG audio", s_ntsc, 720, 480, 29.97f, "mp2", 48000, 2, 192000},
        {"PAL with linear PCM", fwtest::MakeDvdTitle(s_dir, "pal-lpcm", fwtest::Recipe(true, false, 3.0, {0}, "pcm_dvd")),
         720, 576, 25.0f, "pcm_dvd", 48000, 2, 48000 * 2 * 16},
        {"PAL without sound", fwtest::MakeDvdTitle(s_dir, "pal-silent", fwtest::Recipe(true, false, 3.0, {0}, "")),
         720, 576, 25.0f, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.title.empty());
        _ZunFileInfo info;
        ASSERT_TRUE(GetAVFileInfo(wxString::FromUTF8(c.title), info));
        ASSERT_EQ(info.videoStreams.GetCount(), 1u);
        EXPECT_EQ(info.videoStreams[0].codecName, "mpeg2video");
        EXPECT_EQ(info.videoStreams[0].width, c.width);
        EXPECT_EQ(info.videoStreams[0].height, c.height);
        EXPECT_NEAR(info.videoStreams[0].frameRate, c.frameRate, 0.01);
        // A silent title must list no sound stream at all, so its zeros in the table are never
        // compared.
        if (*c.sound == '\0') {
            EXPECT_EQ(info.audioStreams.GetCount(), 0u);
        } else {
            ASSERT_EQ(info.audioStreams.GetCount(), 1u);
            EXPECT_EQ(info.audioStreams[0].codecName, c.sound);
            EXPECT_EQ(info.audioStreams[0].sampleRate, c.sampleRate);
            EXPECT_EQ(info.audioStreams[0].channels, c.channels);
            EXPECT_EQ(info.audioStreams[0].bitRate, c.soundBitRate);
        }
        // The title's data over its length (its one title plays all of the VOB data).
        const double seconds = info.seconds + info.microseconds / 1e6;
        const double dataBitRate = static_cast<double>(fwtest::ReadTitleVobs(c.title).size()) * 8 / seconds;
        // The tolerance is relative: for 1,500,000 bytes over 3 seconds the rate is 4,000,000 bits
        // per second, give or take 80,000.
        EXPECT_NEAR(info.bitRate, dataBitRate, dataBitRate * 0.02);
    }
}

} // namespace
