// The engine's arguments for one row, built from its profile copy and probe result.
#include "ConvertingFixtures.h"
#include "../profile/TestProfile.h"
#include "convert/jobs/EngineCommandLine.h"
#include "convert/runner/CommandLineText.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Puts one blank between arguments and adds no quotes, so an argument that itself holds a blank
// looks like two in the result. Tests about blanks or quotes therefore compare the array's
// elements instead of this text.
wxString Joined(const wxArrayString& args)
{
    wxString text;
    for (const wxString& arg : args)
        text << (text.empty() ? "" : " ") << arg;
    return text;
}

// Text of the arguments from the start or duration option on.
wxString Tail(const wxArrayString& args)
{
    // The option string never holds -ss or -t (the profile keeps them apart), so the tail
    // starts at the first of them.
    const wxString all = Joined(args);
    // The blanks around the option keep longer options and the ends of values from matching. When
    // -t is missing, Find gives -1, no start position is below that, and Mid(0) returns the whole
    // text, so a failed comparison shows every argument.
    const int t = all.Find(" -t ");
    int start = t;
    // With a start time, as in "... -ss 10.00 -t 0.00 ...", -ss stands before -t and moves the cut
    // forward. Without one the cut stays at -t.
    const int ss = all.Find(" -ss ");
    if (ss != wxNOT_FOUND && ss < start)
        start = ss;
    // The match begins at the blank before the option, so one more character is skipped.
    return all.Mid(start + 1);
}

// One row of the table: the profile to load, the options to change in its copy, what the probe is
// said to have found, and the arguments expected from the time options on.
struct Case {
    const char* name;
    const char* profile;
    const char* ss;          // nullptr: as shipped
    // nullptr here too leaves the profile's own value in place.
    const char* t;
    const char* s;
    const char* r;
    int seconds;
    int width, height;       // first video stream; 0: audio only
    // Written without -r, even in the row that sets a frame rate; the test body inserts that
    // option before comparing.
    const char* expectedTail;
};

// Times are checked against a length of 95 seconds. A start of 00:02:00 is 120 seconds, beyond the
// end, and is expected as "-ss 0.00", while a start of zero must write no -ss at all. A duration
// of "Full" is expected as "-t 0.00". The psp row expects "-f psp" after the input, although its
// target ends in .mp4.
const Case kCases[] = {
    {"size Auto takes the video's size", "mp4", nullptr, nullptr, "Auto", "Auto", 95, 720, 576,
     "-t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"size Auto on audio only adds none", "mp4", nullptr, nullptr, "Auto", "Auto", 95, 0, 0,
     "-t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"start 10 s, duration Full", "mp4", "00:00:10", "Full", "320x240", "Auto", 95, 640, 480,
     "-ss 10.00 -t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"start beyond the end writes 0.00", "mp4", "00:02:00", nullptr, "320x240", "Auto", 95, 640, 480,
     "-ss 0.00 -t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"start 0 writes no start", "mp4", "00:00:00", nullptr, "320x240", "Auto", 95, 640, 480,
     "-t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"duration 30 s", "mp4", nullptr, "00:00:30", "320x240", "Auto", 95, 640, 480,
     "-t 30.00 -i /in/clip.avi /out/clip.mp4"},
    {"frame rate 29.97", "mp4", nullptr, nullptr, "320x240", "29.97", 95, 640, 480,
     "-t 0.00 -i /in/clip.avi /out/clip.mp4"},
    {"format differs from extension", "psp", nullptr, nullptr, "320x240", "Auto", 95, 640, 480,
     "-t 0.00 -i /in/clip.avi -f psp /out/clip.mp4"},
};

class CommandLineCases : public ::testing::TestWithParam<Case> {};

// Loads the profile, applies the row's edits to the clone that MakeRow gave the row, and then
// checks the arguments in three parts: the fixed beginning, the size option, and everything from
// the time options on.
TEST_P(CommandLineCases, BuildsTheArguments)
{
    const Case& c = GetParam();
    auto profile = convtest::ShippedProfile(c.profile);
    ASSERT_FALSE(profile->GetProfileName(true).empty());
    auto row = convtest::MakeRow(*profile, "/in/clip.avi", c.seconds, c.width, c.height);
    // A reference to the clone owned by the row, so the edits reach the builder both through this
    // argument and through the row, and the loaded profile keeps its values.
    CProfile& copy = *row->m_pProfile;
    // A null value means no edit, which is how a table row keeps what the profile file says.
    const std::pair<const char*, const char*> edits[] = {{"ss", c.ss}, {"t", c.t}, {"s", c.s}, {"r", c.r}};
    for (const auto& [option, value] : edits) {
        if (value) {
            ASSERT_TRUE(copy.SetVal(option, value)) << option;
        }
    }

    // Built after the edits, so that the arguments can reflect them.
    const fw::EngineCommandLine command(copy, *row);
    const wxArrayString args = command.GetJobArguments("/out/clip.mp4");
    // Stops here if the array is too short, because the lines below index its first two elements
    // and its last.
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(args[0], "-@");
    EXPECT_EQ(args[1], "-y");
    const wxString all = Joined(args);
    // Auto with a known video size must give that size directly before -t, for example "-s 720x576
    // -t". Auto on audio only must give no size; the blank in "-s " keeps -ss from matching. For a
    // fixed size, equal first and last positions rule out that it is written twice.
    if (wxString(c.s) == "Auto" && c.width > 0)
        EXPECT_NE(all.Find(wxString::Format("-s %dx%d -t", c.width, c.height)), wxNOT_FOUND) << all;
    else if (wxString(c.s) == "Auto")
        EXPECT_EQ(all.Find("-s "), wxNOT_FOUND) << all;
    else
        EXPECT_EQ(all.Find(wxString(" -s ") + c.s), all.rfind(wxString(" -s ") + c.s)) << all;

    // The frame rate belongs between the input and the target, so for 29.97 the expected text
    // becomes "-i /in/clip.avi -r 29.97 /out/clip.mp4".
    wxString expected = c.expectedTail;
    if (wxString(c.r) == "29.97")
        expected.Replace("/in/clip.avi /out", "/in/clip.avi -r 29.97 /out");
    EXPECT_EQ(Tail(args), expected) << all;
    EXPECT_EQ(args.Last(), "/out/clip.mp4");
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, and names must
// differ within the suite. "start 10 s, duration Full" becomes "start_10_s__duration_Full", so two
// table names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             wxString name = param.param.name;
                             wxString clean;
                             for (wxUniChar ch : name)
                                 clean += wxIsalnum(ch) ? ch : wxUniChar('_');
                             return clean.ToStdString();
                         });

// A video stream whose size the probe could not find (some raw and broken streams): with size
// Auto the engine is left to keep the source's size instead of being handed "0x0".
TEST(CommandLine, UnknownVideoSizeIsLeftOut)
{
    auto profile = convtest::ShippedProfile("mp4");
    // A real size is passed first because MakeRow adds a video stream only for a width above 0.
    // The zeros are written afterwards, which gives a stream that exists but has no known size.
    auto row = convtest::MakeRow(*profile, "/in/clip.avi", 10, 320, 240);
    row->m_fileInfo.videoStreams[0].width = 0;
    row->m_fileInfo.videoStreams[0].height = 0;
    ASSERT_TRUE(row->m_pProfile->SetVal("s", "Auto"));
    const wxString all = Joined(fw::EngineCommandLine(*row->m_pProfile, *row).GetJobArguments("/out/clip.mp4"));
    EXPECT_EQ(all.Find("-s "), wxNOT_FOUND) << all;
}

TEST(CommandLine, PathsPassUnchangedWhateverTheyHold)
{
    auto profile = convtest::ShippedProfile("mp4");
    // Holds blanks, double and single quotes, and a backslash before a blank: characters that
    // would change if the path were quoted or escaped on its way into the array.
    const wxString source = "/in/my \"odd\" clip\\ 'x'.avi";
    auto row = convtest::MakeRow(*profile, source, 20, 320, 240);
    const fw::EngineCommandLine command(*row->m_pProfile, *row);
    const wxArrayString args = command.GetJobArguments("/out/a b.mp4");
    // Index compares whole elements, so this finds the option itself, and the element after it
    // must be the source, character for character.
    const int input = args.Index("-i");
    ASSERT_NE(input, wxNOT_FOUND);
    EXPECT_EQ(args[input + 1], source);
    EXPECT_EQ(args.Last(), "/out/a b.mp4");
}

// Switches LC_NUMERIC to a German locale (built into the scratch folder when the system has
// none) for the scope; IsActive tells whether numbers are written with a comma now.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        // Called with nullptr, setlocale only reports the current setting. The text is copied
        // because a later setlocale call may overwrite it.
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = previous ? previous : "C";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        const std::string dir = fwtest::ScratchDir("locale");
        // localedef exits with 1 when it gave warnings but still wrote the locale, so only higher
        // codes count as failure.
        if (fwtest::RunShell("localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1") > 1)
            return;
        // The C library looks for locales in this folder from now on, so it has to be set before
        // the second attempt. That attempt's result isn't checked here, since IsActive tells the
        // outcome.
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    // Also runs when a test leaves early through GTEST_SKIP or a failed ASSERT, so the later tests
    // get their number format back.
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    static bool IsActive()
    {
        // Formats a real number instead of relying on what setlocale returned: 3.5 gives "3,50"
        // with a decimal comma and "3.50" without.
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 3.5);
        return std::string(text) == "3,50";
    }

private:
    std::string m_saved;
};

TEST(CommandLine, NumbersIgnoreTheLocale)
{
    // Created before the profile is loaded, so reading the profile, setting the values and
    // building the arguments all happen under the decimal comma.
    DecimalCommaLocale german;
    if (!DecimalCommaLocale::IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    auto profile = convtest::ShippedProfile("mp4");
    auto row = convtest::MakeRow(*profile, "/in/clip.avi", 95, 320, 240);
    row->m_pProfile->SetVal("ss", "00:00:10");
    row->m_pProfile->SetVal("t", "00:00:30");
    row->m_pProfile->SetVal("r", "29.97");
    const fw::EngineCommandLine command(*row->m_pProfile, *row);
    const wxString all = Joined(command.GetJobArguments("/out/clip.mp4"));
    // A number formatted through the locale would read "10,00" here and the search would fail.
    EXPECT_NE(all.Find("-ss 10.00 -t 30.00"), wxNOT_FOUND) << all;
    EXPECT_NE(all.Find("-r 29.97"), wxNOT_FOUND) << all;
}

// The picture is taken at 3.00 for a start of zero and at 13.00, one second past the start, for a
// start of 12 seconds. Its file takes the name of the final target, so "clip-1.mp4" leads to
// "clip-1.THM".
TEST(CommandLine, ThumbnailOfPspJobs)
{
    struct ThumbCase {
        const char* ss;
        const char* at;
    } cases[] = {{"00:00:00", "3.00"}, {"00:00:12", "13.00"}};
    auto psp = convtest::ShippedProfile("psp");
    for (const ThumbCase& c : cases) {
        auto row = convtest::MakeRow(*psp, "/in/clip.avi", 95, 640, 480);
        row->m_pProfile->SetVal("ss", c.ss);
        const fw::EngineCommandLine command(*row->m_pProfile, *row);
        ASSERT_TRUE(command.NeedsThumbnail());
        const wxArrayString args = command.GetThumbnailArguments("/out/clip-1.mp4");
        EXPECT_EQ(Joined(args), wxString("-@ -y -ifo -ss ") + c.at +
                                    " -i /in/clip.avi -f singlejpeg -vframes 1 -s 160x120 -an "
                                    "/out/clip-1.THM");
    }
    // The target ends in .mp4 for both profiles, yet only psp needs a thumbnail, so the extension
    // can't be what decides.
    auto mp4 = convtest::ShippedProfile("mp4");
    auto row = convtest::MakeRow(*mp4, "/in/clip.avi", 95, 640, 480);
    EXPECT_FALSE(fw::EngineCommandLine(*row->m_pProfile, *row).NeedsThumbnail());
    // The thumbnail replaces the target's extension; a hidden file's only '.' begins one.
    const struct {
        // A dot in a folder's name, as in "/o.d/name", starts no extension, and of several dots in
        // the file name only the last one does.
        const char* target;
        const char* thumbnail;
    } names[] = {
        {"/o.d/name", "/o.d/name.THM"},      {"/o/clip.mp4", "/o/clip.THM"},
        {"/o/a.b.mp4", "/o/a.b.THM"},        {"/o/clip.", "/o/clip.THM"},
        {"/o/.mp4", "/o/.THM"},              {"/o/.hidden.mp4", "/o/.hidden.THM"},
        {"name", "name.THM"},                {"/o/Grüße.MP4", "/o/Grüße.THM"},
        {"/o/", "/o/.THM"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(fw::EngineCommandLine::ThumbnailPath(wxString::FromUTF8(c.target)), wxString::FromUTF8(c.thumbnail))
            << c.target;
    }
}

// A profile hands its options to the builder as arguments: exactly the arguments its option
// string gives when the runner's splitting takes it apart.
TEST(CommandLine, ProfileOptionsArriveAsTheirTextSaysThem)
{
    using Values = std::vector<std::pair<const char*, const char*>>;
    // The values bring blanks, quotes, backslashes, trailing blanks, a blank-only value, a
    // bracketed remark after a size, and switches in several spellings. In "Gr\xc3\xbc\xc3\x9f"
    // "e" the literal is split because a hex escape takes in every hex digit that follows, and "e"
    // is one.
    const Values cases[] = {
        {{"vcodec", "MPEG4"}, {"title", "My Movie"}, {"hq", "Yes"}},
        {{"title", "Say \"hi\""}, {"author", "C:\\dir\\ 'x'"}},
        {{"s", "352x288 (cif)"}, {"r", "29.97"}, {"ss", "00:00:10"}, {"b", "768  "}},
        {{"genre", "Rock & Roll"}, {"title", "Gr\xc3\xbc\xc3\x9f" "e"}, {"vn", "no"}, {"hq", "TRUE"}},
        {{"b", "   "}, {"standard", "PAL"}, {"s", "Auto"}},
    };
    for (const Values& values : cases) {
        // Each form gets a profile of its own, so that what one call leaves behind in its profile
        // can't influence the other and the two can be compared afterwards.
        std::unique_ptr<TestProfile> forText(TestProfile::FromValues(values));
        std::unique_ptr<TestProfile> forList(TestProfile::FromValues(values));
        const wxString text = forText->GetOptionString();
        const wxArrayString list = forList->GetOptionArguments();
        EXPECT_EQ(std::vector<wxString>(list.begin(), list.end()),
                  fw::CommandLineText::SplitArguments(text))
            << text;
        EXPECT_EQ(forList->GetSizeDirect(), forText->GetSizeDirect()) << text;
        EXPECT_EQ(forList->GetVal("b"), forText->GetVal("b")) << "trimmed alike: " << text;
    }
}

// Only the argument with a blank gets quotes; the program and the plain arguments stay bare.
TEST(CommandLine, TextFormQuotesWhatTheRunnerWouldSplit)
{
    wxArrayString args;
    args.Add("-i");
    args.Add("/in/a b.avi");
    args.Add("/out/x.mp4");
    EXPECT_EQ(fw::EngineCommandLine::ToText("/b/tezo", args), "/b/tezo -i \"/in/a b.avi\" /out/x.mp4");
}

} // namespace
