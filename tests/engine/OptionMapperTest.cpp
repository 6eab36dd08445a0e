// The engine's option mapping: every option the application can write is known, values come
// back from the application's quoting, old units become today's, and bad values are refused.

#include "engine/CommandLine.h"
#include "engine/OptionMapper.h"
#include "engine/ProgressReporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using tezo::EngineOptions;
using tezo::OptionMapper;

namespace {

// The application's option table, in its order.
const char* const kTableOptions =
    "t ss copyts v target hq bitexact title author copyright comment timestamp album genre composer origaritist "
    "url encodedby year id3v1 id3v2 itsoffset vismv benchmark dump hex re loop threads vsync async vcodec standard s "
    "b maxrate minrate bufsize r aspect pix_fmt croptop cropbottom cropleft cropright padtop padbottom padleft "
    "padright padcolor bt sameq pass passlogfile deinterlace acodec ab ar ac an g intra vn qscale qmin qmax lmin "
    "lmax mbqmin mbqmax qdiff qblur qcomp rc_init_cplx b_qfactor i_qfactor b_qoffset i_qoffset ibias pbias rc_eq "
    "rc_override me dct_algo idct_algo me_threshold mb_threshold er ec bf mbd mbcmp ildctcmp subcmp cmp precmp "
    "preme lumi_mask dark_mask scplx_mask tcplx_mask p_mask 4mv obmc lf part bug ps error strict ildct ilme psnr "
    "vstats vhook aic aiv umv ssm alt qprd cbp trell cgop scan_offset qpel intra_matrix inter_matrix top nr qns "
    "sc_threshold me_range dc coder context pred";

// The switches among them: written as "-name" alone.
const char* const kSwitches = "copyts hq bitexact id3v1 id3v2 benchmark dump hex re loop sameq deinterlace an intra vn "
                              "4mv obmc lf part ildct ilme psnr vstats aic aiv umv ssm alt qprd cbp trell cgop "
                              "scan_offset qpel";

// Splits on any run of white space, so the tables above may break over several string literals.
// Adjacent literals join without a separator: a piece that lost its closing space would fuse two
// names into one, such as "re" and "loop" into "reloop".
std::vector<std::string> Words(const char* text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// Takes the first setting whose whole avNames text equals the name asked for. A missing setting
// gives "<unset>" and not an empty string, so a failed check shows whether the option was stored
// empty or not stored at all.
std::string SettingValue(const std::vector<tezo::CodecSetting>& settings, const std::string& avName)
{
    for (const auto& setting : settings)
        if (setting.avNames == avName)
            return setting.value;
    return "<unset>";
}

// What a step reads back from the options, as text: numbers in digits (exactly), flags as 0 or 1.
struct Reading {
    // The lambdas below capture nothing and so convert to this plain function pointer. That keeps
    // a Reading cheap to copy into the tables of steps; a lambda with a capture would not compile
    // here.
    const char* name;
    std::string (*read)(const EngineOptions&);
};

// Seventeen significant digits tell any two different doubles apart, so comparing the texts is as
// strict as comparing the values. Expected times should be exact in binary: 90.5 prints as "90.5",
// but 0.1 would print as "0.10000000000000001".
std::string Exactly(double value)
{
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

const Reading Width { "width", [](const EngineOptions& o) { return std::to_string(o.width); } };
const Reading Height { "height", [](const EngineOptions& o) { return std::to_string(o.height); } };
const Reading RateNum { "frame rate numerator", [](const EngineOptions& o) { return std::to_string(o.frameRateNum); } };
const Reading RateDen { "frame rate denominator", [](const EngineOptions& o) { return std::to_string(o.frameRateDen); } };
const Reading Channels { "channels", [](const EngineOptions& o) { return std::to_string(o.channels); } };
const Reading Start { "start", [](const EngineOptions& o) { return Exactly(o.startSeconds); } };
const Reading Duration { "duration", [](const EngineOptions& o) { return Exactly(o.durationSeconds); } };
const Reading AspectNum { "aspect numerator", [](const EngineOptions& o) { return std::to_string(o.aspectNum); } };
const Reading AspectDen { "aspect denominator", [](const EngineOptions& o) { return std::to_string(o.aspectDen); } };
const Reading VideoCodec { "video codec", [](const EngineOptions& o) { return o.videoCodec; } };
const Reading AudioCodec { "audio codec", [](const EngineOptions& o) { return o.audioCodec; } };
const Reading Deinterlace { "deinterlace", [](const EngineOptions& o) { return std::to_string(o.deinterlace); } };
const Reading CropTop { "crop top", [](const EngineOptions& o) { return std::to_string(o.crop.top); } };
const Reading PadLeft { "pad left", [](const EngineOptions& o) { return std::to_string(o.pad.left); } };
const Reading Pass { "pass", [](const EngineOptions& o) { return std::to_string(o.pass); } };
// This and the next reading look into the video encoder's list of settings rather than a field of
// their own, so they give "<unset>" until a step has stored something.
const Reading VideoFlags { "video flags", [](const EngineOptions& o) { return SettingValue(o.videoEncoder, "flags"); } };
const Reading RateControlEquation { "rc_eq", [](const EngineOptions& o) { return SettingValue(o.videoEncoder, "rc_eq"); } };

// One option applied, and what the options must then hold.
struct Step {
    const char* option;
    const char* value;
    // May be empty: the step then only has to be accepted, and its effect can be checked by a
    // later step or after the whole run.
    std::vector<std::pair<Reading, std::string>> expected;
};

// GoogleTest builds a new fixture object for each TEST_F, so the options and the error count start
// fresh in each test. Within one test they accumulate over the calls to Apply.
class OptionMapperTest : public ::testing::Test {
protected:
    bool Apply(const std::string& name, const std::string& value) { return mapper.Apply(name, value); }

    // Applies the steps in order, each on what the ones before it left.
    template <size_t N>
    void RunSteps(const Step (&steps)[N])
    {
        for (const Step& step : steps) {
            // Puts the option and its value into the message of a failure inside this step, which
            // would otherwise point only at the shared loop.
            SCOPED_TRACE(std::string("-") + step.option + " \"" + step.value + "\"");
            // A fatal failure leaves RunSteps but not the test that called it: later steps are
            // dropped, while checks the test makes after RunSteps still run.
            ASSERT_TRUE(Apply(step.option, step.value));
            for (const auto& [reading, expected] : step.expected)
                EXPECT_EQ(expected, reading.read(options)) << reading.name;
        }
    }

    // Must stay declared before the mapper, as must the reporter: members are built in order of
    // declaration, and the mapper is constructed with both.
    EngineOptions options;
    tezo::ProgressReporter reporter;
    OptionMapper mapper { options, reporter };
};

} // namespace

TEST(OptionTable, EveryApplicationOptionIsKnownWithTheRightArity)
{
    const std::vector<std::string> names = Words(kTableOptions);
    // Guards the table itself: a name dropped, added or fused with its neighbour changes the
    // count. Adding an option means changing this number too.
    ASSERT_EQ(137u, names.size());
    const std::vector<std::string> switches = Words(kSwitches);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(OptionMapper::IsKnown(name));
        const bool isSwitch = std::find(switches.begin(), switches.end(), name) != switches.end();
        // Arity matters as much as the name. A switch wrongly thought to take a value would
        // swallow the next word, so "-hq -s 640x480" would lose its "-s".
        EXPECT_EQ(!isSwitch, OptionMapper::TakesValue(name));
    }
    // "i", "f" and "vframes" are not in the table above; the others are in it and are checked
    // again here. In the next list only "an" comes from the table.
    for (const char* added : { "i", "f", "ss", "t", "s", "r", "vframes" })
        EXPECT_TRUE(OptionMapper::TakesValue(added)) << added;
    for (const char* added : { "@", "y", "ifo", "an" })
        EXPECT_FALSE(OptionMapper::TakesValue(added)) << added;
    // Differs from the known "s" only in case, so the lookup has to be case-sensitive.
    EXPECT_FALSE(OptionMapper::IsKnown("S"));
    EXPECT_FALSE(OptionMapper::IsKnown("bogus"));
}

TEST(OptionTable, EveryOptionAcceptsATypicalValue)
{
    // A value each option's kind takes; options without a modern meaning only warn.
    EngineOptions options;
    // One mapper takes the whole table, so each option must also be acceptable on top of those
    // applied before it.
    tezo::ProgressReporter reporter;
    OptionMapper mapper(options, reporter);
    const std::vector<std::string> switches = Words(kSwitches);
    // Only options for which a plain "2" would not do, or which deserve a more typical value, need
    // an entry. A new option that takes names, sizes or colours belongs here, or the loop below
    // will hand it "2".
    const std::map<std::string, std::string> special = { { "t", "0.00" }, { "ss", "1.50" }, { "target", "pal-vcd" },
        { "title", "A \x0bquoted\x0b title" }, { "timestamp", "now" }, { "itsoffset", "0.5" }, { "vcodec", "mpeg4" },
        { "standard", "pal" }, { "s", "352x288 (cif)" }, { "r", "29.97" }, { "aspect", "16:9" }, { "pix_fmt", "yuv420p" },
        { "padcolor", "00ff00" }, { "pass", "1" }, { "passlogfile", "/tmp/x" }, { "acodec", "mp2" }, { "ar", "44100" },
        { "ac", "2 (stereo)" }, { "rc_eq", "tex^qcomp" }, { "rc_override", "0,10,2/20,30,-50" }, { "me", "epzs" },
        { "vhook", "x.so" },
        { "threads", "2" }, { "vsync", "1" }, { "er", "2" }, { "strict", "1" }, { "top", "1" }, { "dc", "9" },
        { "genre", "Rock & Roll" } };
    // One value here and 63 from the loop make the 64 entries of an 8x8 matrix, with no comma at
    // either end. A list of three is among the refused values further down.
    std::string matrix = "16";
    for (int i = 1; i < 64; ++i)
        matrix += ",16";
    for (const std::string& name : Words(kTableOptions)) {
        SCOPED_TRACE(name);
        std::string value;
        // Switches keep the empty value; the others get their special value or "2", and the two
        // matrices then replace that "2" with the full list.
        if (std::find(switches.begin(), switches.end(), name) == switches.end()) {
            const auto found = special.find(name);
            value = found != special.end() ? found->second : "2";
            if (name == "intra_matrix" || name == "inter_matrix")
                value = matrix;
        }
        EXPECT_TRUE(mapper.Apply(name, value));
    }
    // Warnings must not count as errors, since options without a modern meaning are part of this
    // run.
    EXPECT_EQ(0, reporter.ErrorCount());
}

TEST(OptionValues, CleanValueUndoesTheApplicationsQuoting)
{
    // With false as the second argument a note in brackets is cut off; with true, as for the title
    // below, "(2005)" is part of the text and stays. Outer spaces go in both cases.
    EXPECT_EQ("352x288", OptionMapper::CleanValue("352x288 (cif)", false));
    EXPECT_EQ("2", OptionMapper::CleanValue("2 (stereo)", false));
    // The vertical tab, \x0b, stands for a double quote. A hex escape in C++ takes in all the hex
    // digits that follow, so the letter after it must not be one of a to f: "\x0bhi" works,
    // "\x0bbye" would not.
    EXPECT_EQ("say \"hi\"", OptionMapper::CleanValue("say \x0bhi\x0b  ", true));
    EXPECT_EQ("My Movie (2005)", OptionMapper::CleanValue(" My Movie (2005) ", true));
    EXPECT_EQ("mpeg4", OptionMapper::CleanValue("mpeg4 ", false));
}

TEST_F(OptionMapperTest, BitRatesAreKiloBitsAndBuffersKiloBytes)
{
    struct Case {
        const char* option;
        const char* value;
        bool audio; // where the setting goes: the audio encoder's settings, else the video encoder's
        const char* setting;
        const char* expected;
    };
    // Worked through: 800 * 1000 = 800000 bits; "1500k" is 1500 * 1000, the suffix not multiplying
    // a second time; 224 * 1024 * 8 = 1835008 bits; and lmin is scaled by 118, so 2 becomes 236.
    const Case cases[] = {
        { "b", "800", false, "b", "800000" },
        { "ab", "128", true, "b", "128000" },
        { "maxrate", "1500k", false, "maxrate", "1500000" },
        { "bufsize", "224", false, "bufsize", "1835008" },
        { "lmin", "2", false, "lmin", "236" },
    };
    // All are applied before the first is checked, so that an option overwriting another would
    // show. Both bit rates are stored under the name "b" and differ only in the list that holds
    // them.
    for (const Case& c : cases)
        ASSERT_TRUE(Apply(c.option, c.value)) << c.option;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        EXPECT_EQ(c.expected, SettingValue(c.audio ? options.audioEncoder : options.videoEncoder, c.setting));
    }
}

// A repeated option replaces its earlier value. "29.97" must become the exact fraction 30000/1001,
// not 2997/100, and "00:01:30.5" is 60 + 30.5 = 90.5 seconds. "0.00" has to clear the 12.25 set
// just before it.
TEST_F(OptionMapperTest, SizesRatesChannelsAndTimes)
{
    // One after the other: "auto" at the end must leave the size the steps before it set.
    const Step steps[] = {
        { "s", "352x288 (cif)", { { Width, "352" }, { Height, "288" } } },
        { "s", "qcif", { { Width, "176" } } },
        { "r", "29.97", { { RateNum, "30000" }, { RateDen, "1001" } } },
        { "r", "25.00", { { RateNum, "25" }, { RateDen, "1" } } },
        { "ac", "1 (mono)", { { Channels, "1" } } },
        { "ss", "00:01:30.5", { { Start, "90.5" } } },
        { "t", "12.25", { { Duration, "12.25" } } },
        { "t", "0.00", { { Duration, "0" } } },
        { "t", "Full", { { Duration, "0" } } },
        { "aspect", "4:3", { { AspectNum, "4" }, { AspectDen, "3" } } },
        // "Auto" leaves the engine's choice alone.
        { "s", "auto", { { Width, "176" } } },
    };
    RunSteps(steps);
}

TEST_F(OptionMapperTest, OldNamesBecomeTodaysEncodersFiltersAndTags)
{
    // The crop is read only after the padding step, which shows that setting one leaves the other
    // alone. The rate equation changes in a single letter, "qcomp" to "qComp".
    const Step steps[] = {
        { "vcodec", "msmpeg4", { { VideoCodec, "msmpeg4" } } },
        { "vcodec", "h264", { { VideoCodec, "libx264" } } },
        { "acodec", "mp3", { { AudioCodec, "libmp3lame" } } },
        { "acodec", "pcm_s16le", { { AudioCodec, "pcm_s16le" } } },
        { "author", "Someone", {} },
        { "year", "2005", {} },
        { "title", "Say \x0bhi\x0b", {} },
        { "deinterlace", "", { { Deinterlace, "1" } } },
        { "croptop", "8", {} },
        { "padleft", "16", { { CropTop, "8" }, { PadLeft, "16" } } },
        { "4mv", "", { { VideoFlags, "+mv4" } } },
        { "rc_eq", "tex^qcomp", { { RateControlEquation, "tex^qComp" } } },
        { "pass", "2", { { Pass, "2" } } },
    };
    RunSteps(steps);
    // Compares the whole list, so an extra tag or another order fails too. The outer brackets keep
    // the macro from splitting its argument at the commas inside.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>> { { "artist", "Someone" }, { "date", "2005" }, { "title", "Say \"hi\"" } }),
        options.metadata);
}

TEST_F(OptionMapperTest, RefusesUnusableValuesAndUnknownOptions)
{
    struct Case {
        const char* name;
        const char* value;
    };
    // Some of these are wrong only in context: "mp2" is a sound codec given for video, "mpeg4" the
    // reverse, and "12x" starts with a good number. Pass accepts 1 and 2 elsewhere in these tests,
    // but not 3.
    const Case bad[] = { { "b", "fast" }, { "g", "12x" }, { "s", "big" }, { "r", "0" }, { "ac", "9" }, { "ar", "10" },
        { "vcodec", "nosuchcodec" }, { "vcodec", "mp2" }, { "acodec", "mpeg4" }, { "pix_fmt", "rgb999" },
        { "padcolor", "red" }, { "ss", "soon" }, { "target", "laserdisc" }, { "me", "magic" }, { "pass", "3" },
        { "intra_matrix", "1,2,3" }, { "bogus", "1" } };
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        EXPECT_FALSE(Apply(c.name, c.value));
    }
    // Seventeen cases must give seventeen errors in total: a refusal that reports nothing, or one
    // that reports twice, upsets the count.
    EXPECT_EQ(static_cast<int>(std::size(bad)), reporter.ErrorCount());
}

TEST_F(OptionMapperTest, OptionsWithoutModernMeaningOnlyWarn)
{
    // These four are switches and get an empty value; the next five take a value, so they are
    // given a number.
    for (const char* name : { "sameq", "vstats", "dump", "hex" })
        EXPECT_TRUE(Apply(name, "")) << name;
    for (const char* name : { "mbqmin", "mbqmax", "me_threshold", "mb_threshold", "vismv" })
        EXPECT_TRUE(Apply(name, "3")) << name;
    EXPECT_EQ(0, reporter.ErrorCount());
}

TEST(CommandLine, ReadsTheApplicationsCommandLine)
{
    EngineOptions options;
    tezo::ProgressReporter reporter;
    // The words are already split, so the path with a space is a single element. "-hq" stands
    // right before "-s" to show that it takes no value, and the last word is the target although
    // it starts with a dash.
    const std::vector<std::string> arguments = { "-@", "-y", "-vcodec", "mpeg4", "-b", "800", "-hq", "-s", "640x480",
        "-ss", "10.00", "-t", "0.00", "-i", "/in/a b.avi", "-f", "psp", "-r", "29.97", "-out.mp4" };
    ASSERT_TRUE(tezo::CommandLine::Parse(arguments, options, reporter));
    EXPECT_TRUE(options.overwrite);
    EXPECT_EQ("/in/a b.avi", options.sourcePath);
    EXPECT_EQ("-out.mp4", options.targetPath);
    EXPECT_EQ("psp", options.formatName);
    EXPECT_EQ(640, options.width);
    EXPECT_DOUBLE_EQ(10.0, options.startSeconds);
    EXPECT_EQ(30000, options.frameRateNum);
}

TEST(CommandLine, RefusesMissingPartsAndStrayWords)
{
    // In order: nothing at all, no source, no target, an option whose value is missing, a word
    // that belongs to no option, and an unknown option.
    const std::vector<std::vector<std::string>> bad = { {}, { "out.mp4" }, { "-i", "in.avi" }, { "-i", "in.avi", "-b" },
        { "-i", "in.avi", "stray", "out.mp4" }, { "-i", "in.avi", "-nosuch", "out.mp4" } };
    for (const auto& arguments : bad) {
        // New objects for each case, so that the error counted below comes from this command line
        // and not from an earlier one.
        EngineOptions options;
        tezo::ProgressReporter reporter;
        EXPECT_FALSE(tezo::CommandLine::Parse(arguments, options, reporter));
        EXPECT_GT(reporter.ErrorCount(), 0);
    }
}
