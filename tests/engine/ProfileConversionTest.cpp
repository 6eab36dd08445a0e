// Every shipped profile, end to end: the profile file read by the conversion core, the engine
// command line built in the conversion list's order, split as the runner splits it, and
// converted by the engine; the output checked with libavformat. A "psp" profile also gets its
// thumbnail job.

#include "convert/profile/CProfileFromFile.h"
#include "app/FileSystemPath.h"
#include "convert/runner/CommandLineText.h"
#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// These three repeat the size and length given to the generator in SetUpTestSuite; change them
// together.
constexpr int kSourceWidth = 320;
constexpr int kSourceHeight = 240;
constexpr double kSourceSeconds = 3.0;

// The pattern must hold exactly one conversion for a double. Text beyond 63 characters is cut off,
// not written past the buffer.
std::string Format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// The command line the conversion list builds for a row whose source has one video stream of
// kSourceWidth x kSourceHeight, with no trim of its own (start offset 0).
wxString BuildCommand(CProfile& profile, const wxString& source, const wxString& target)
{
    wxString arguments = " -@ -y ";
    arguments += profile.GetOptionString();
    // A profile that lacks a width or a height gets the source's size instead, both numbers
    // together.
    const wxSize size = profile.GetSizeDirect();
    if (size.GetWidth() < 1 || size.GetHeight() < 1)
        arguments += wxString::Format(" -s %dx%d", kSourceWidth, kSourceHeight);
    // Profile times are in microseconds. A start beyond the clip falls back to 0 but is still
    // written: 5000000 becomes 5.0, which exceeds 3.0, and gives "-ss 0.00".
    double start = profile.GetStartTime() / 1000000.0;
    if (start > 0) {
        if (start > kSourceSeconds)
            start = 0;
        arguments += " -ss " + Format("%.2f", start);
    }
    arguments += " -t " + Format("%.2f", profile.GetDuration() / 1000000.0);
    arguments += " -i " + fw::CommandLineText::Quote(source);
    // The format is named only when it differs from the default extension; otherwise the target's
    // file name is all that tells the engine.
    if (profile.GetFormatString() != profile.GetDefExt())
        arguments += " -f " + profile.GetFormatString();
    if (profile.GetFrameRate() > 0)
        arguments += " -r " + Format("%.2f", profile.GetFrameRate());
    arguments += " " + fw::CommandLineText::Quote(target);
    return wxString::FromUTF8(fwtest::EngineProcess::EnginePath()) + arguments;
}

std::vector<std::string> ToArguments(const wxString& command)
{
    std::vector<std::string> arguments;
    const std::vector<wxString> split = fw::CommandLineText::Split(command);
    // Starts at 1 because the first word is the engine's own path, and Run is given the arguments
    // alone.
    for (size_t i = 1; i < split.size(); ++i)
        arguments.push_back(fw::ToFileSystem(split[i]));
    return arguments;
}

std::vector<wxString> ShippedProfileFiles()
{
    wxArrayString files;
    wxDir::GetAllFiles(wxString::FromUTF8(fwtest::BundleDir()) + "/Contents/Resources/profile", &files, "*.pf", wxDIR_FILES);
    // The order in which a directory lists its files is not fixed; sorting makes runs comparable.
    files.Sort();
    return std::vector<wxString>(files.begin(), files.end());
}

class ShippedProfiles : public ::testing::Test {
protected:
    // Runs once for the suite, before any fixture object exists, hence the static members. The
    // space in the source's name makes each command depend on Quote and Split agreeing.
    static void SetUpTestSuite()
    {
        s_dir = fwtest::ScratchDir("engine_profiles");
        s_source = fwtest::MakeMedia(s_dir, "clip source.avi",
            "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 3 -ac 2 "
            "-c:v mpeg4 -q:v 4 -c:a pcm_s16le");
    }
    static std::string s_dir;
    static std::string s_source;
};
std::string ShippedProfiles::s_dir;
std::string ShippedProfiles::s_source;

} // namespace

TEST_F(ShippedProfiles, EveryProfileConvertsThroughTheCommandLine)
{
    const std::vector<wxString> files = ShippedProfileFiles();
    // Without this, a missing profile directory would leave the loop empty and the test would pass
    // having converted nothing.
    ASSERT_FALSE(files.empty());
    for (const wxString& file : files) {
        SCOPED_TRACE(file.ToStdString());
        CProfileFromFile profile;
        ASSERT_TRUE(profile.SetProfileFile(file));
        // A directory for each profile, since the targets share the name "clip source" and many
        // could overwrite one another.
        const std::string outputDir = s_dir + "/" + fs::path(file.ToStdString()).stem().string();
        fs::create_directories(outputDir);
        const wxString target = wxString::FromUTF8(outputDir) + "/clip source." + profile.GetDefExt();
        const wxString command = BuildCommand(profile, wxString::FromUTF8(s_source), target);
        SCOPED_TRACE(command.ToStdString());

        fwtest::EngineProcess engine;
        ASSERT_EQ(0, fwtest::EngineProcess::Run(ToArguments(command), outputDir, &engine)) << engine.Stderr();
        // An exit code of 0 is not enough: no error line may have been written along the way.
        EXPECT_EQ(std::string::npos, engine.Stderr().find("|Error>>> ")) << engine.Stderr();
        EXPECT_NE(std::string::npos, engine.Stdout().find("|Time>>> "));

        const fwtest::ProbedMedia media = fwtest::ProbeMedia(fw::ToFileSystem(target));
        ASSERT_TRUE(media.opened);
        // Asks the profile, not the command: BuildCommand adds "-s" even for a profile with sound
        // only, and that must not produce a video stream.
        const bool wantsVideo = profile.HasOption("vcodec") || profile.HasOption("s");
        const fwtest::ProbedStream* video = media.Find("video");
        const fwtest::ProbedStream* audio = media.Find("audio");
        ASSERT_NE(nullptr, audio);
        // Expects the full clip, so a shipped profile with a trim of its own would need another
        // length here: a start at 1 s leaves about 2 s.
        EXPECT_NEAR(kSourceSeconds, audio->duration, 0.15);
        if (profile.HasOption("ar")) {
            long rate = 0;
            // A value that is not purely a number does not convert, and the rate is then left
            // unchecked.
            if (profile.GetVal("ar").ToLong(&rate)) {
                EXPECT_EQ(rate, audio->sampleRate);
            }
        }
        if (profile.HasOption("ac")) {
            // The value may carry a note, as in "1 (mono)", so only its start is compared;
            // whatever does not start with 1 is expected to be stereo.
            EXPECT_EQ(profile.GetVal("ac").StartsWith("1") ? 1 : 2, audio->channels);
        }
        if (!wantsVideo) {
            EXPECT_EQ(nullptr, video);
            continue;
        }
        ASSERT_NE(nullptr, video);
        const wxSize size = profile.GetSizeDirect();
        EXPECT_EQ(size.GetWidth() > 0 ? size.GetWidth() : kSourceWidth, video->width);
        EXPECT_EQ(size.GetHeight() > 0 ? size.GetHeight() : kSourceHeight, video->height);
        EXPECT_NEAR(kSourceSeconds, video->duration, 0.15);
        if (profile.GetFrameRate() > 0) {
            // The tolerance covers the rounding to two decimals: 29.97 is encoded as 30000/1001,
            // about 29.97003.
            EXPECT_NEAR(profile.GetFrameRate(), video->frameRate, 0.01);
        }
        EXPECT_GT(video->frames, 0);
    }
}

TEST_F(ShippedProfiles, PspProfileThumbnailJobWritesOneSmallJpeg)
{
    for (const wxString& file : ShippedProfileFiles()) {
        CProfileFromFile profile;
        ASSERT_TRUE(profile.SetProfileFile(file));
        // Only the first profile with this format is used; the return at the end of the loop body
        // finishes the test.
        if (profile.GetFormatString() != "psp")
            continue;
        const std::string outputDir = s_dir + "/thumbnail";
        fs::create_directories(outputDir);
        const wxString target = wxString::FromUTF8(outputDir) + "/clip source.mp4";
        // The thumbnail job of a profile without a start: one picture at three seconds, or
        // here, with a shorter clip, at 1 s.
        const wxString thumbnail = target.BeforeLast('.') + ".THM";
        // The format is spelled out because the target ends in ".THM", and "-an" leaves the
        // picture as the only stream. One second lies well inside the clip of three.
        const wxString command = wxString::FromUTF8(fwtest::EngineProcess::EnginePath()) + " -@ -y -ifo  -ss " +
            Format("%.2f", 1.0) + " -i " + fw::CommandLineText::Quote(wxString::FromUTF8(s_source)) +
            " -f singlejpeg -vframes 1 -s 160x120 -an " + fw::CommandLineText::Quote(thumbnail);
        fwtest::EngineProcess engine;
        ASSERT_EQ(0, fwtest::EngineProcess::Run(ToArguments(command), outputDir, &engine)) << engine.Stderr();
        const fwtest::ProbedMedia media = fwtest::ProbeMedia(fw::ToFileSystem(thumbnail));
        ASSERT_TRUE(media.opened);
        // Has to be fatal, as the checks after it index the first stream.
        ASSERT_EQ(1u, media.streams.size());
        EXPECT_EQ("mjpeg", media.streams[0].codec);
        EXPECT_EQ(160, media.streams[0].width);
        EXPECT_EQ(120, media.streams[0].height);
        EXPECT_EQ(1, media.streams[0].frames);
        return;
    }
    // Reached only when no profile matched, so the test is reported as skipped rather than passed.
    GTEST_SKIP() << "no psp profile is shipped";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Profile files are read with the toolkit's configuration classes: its base library suffices.
    wxInitializer toolkit;
    // The toolkit has to be up before the first profile is read, which is why this program has its
    // own main. It is shut down when main returns, after the last test.
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "cannot initialise the toolkit\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
