// Profiles built in code: values, defaults, lists, the engine option string and what it parses.
#include "TestProfile.h"
#include "convert/profile/CArgOption.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Values = std::vector<std::pair<const char*, const char*>>;

// Builds profiles from name and value pairs and checks what comes out of them: the option string
// for the engine, the times, size and rate parsed from the values, and the fallback from a
// profile's own data to the option table. Edits made through SetVal lie over the source values,
// and the later tests show when the getters pick them up and what a clone takes along. Make hands
// the profile over in a unique_ptr, so each test owns what it builds.
std::unique_ptr<TestProfile> Make(Values values)
{
    return std::unique_ptr<TestProfile>(TestProfile::FromValues(values));
}

} // namespace

// Strings are compared whole, blanks included. An option with a value leaves two blanks behind it
// and a switch leaves one. An unwritten option adds one more, but only once something has been
// written: "h263" followed by two unwritten options ends in 2 + 2 = 4 blanks.
TEST(OptionString, TableOfValues)
{
    struct Case {
        const char* what;
        Values values;
        wxString expected;
    };
    // Double quotes delimit the values in the option string, so a quote inside a value is expected
    // as this character instead.
    const wxString vt(wxUniChar(0x0B));
    const std::vector<Case> cases = {
        {"defaults and False switches", {{"t", ""}, {"ss", ""}, {"hq", "False"}, {"b", ""}, {"s", ""}, {"ab", "auto"}}, ""},
        {"list value lower-cased", {{"vcodec", "MPEG4"}}, "-vcodec \"mpeg4\"  "},
        {"free text keeps its case", {{"title", "My Movie"}}, "-title \"My Movie\"  "},
        {"double quote becomes 0x0B", {{"title", "Say \"hi\""}}, "-title \"Say " + vt + "hi" + vt + "\"  "},
        {"backslashes escaped for the command line", {{"title", "C:\\dir\\"}}, "-title \"C:\\\\dir\\\\\"  "},
        {"size abbreviation", {{"s", "qcif"}}, "-s \"qcif\"  "},
        {"size", {{"s", "640x480"}}, "-s \"640x480\"  "},
        {"size with a description", {{"s", "352x288 (cif)"}}, "-s \"352x288 (cif)\"  "},
        {"size Auto not written", {{"s", "Auto"}}, ""},
        {"frame rate never written", {{"r", "29.97"}}, ""},
        {"standard never written", {{"standard", "PAL"}}, ""},
        {"switch on", {{"hq", "Yes"}}, "-hq "},
        {"switch TRUE, then an unwritten switch", {{"hq", "TRUE"}, {"vn", "no"}}, "-hq  "},
        {"switch off", {{"hq", "False"}}, ""},
        {"path keeps its case", {{"passlogfile", "/Users/Me/Log"}}, "-passlogfile \"/Users/Me/Log\"  "},
        {"expression keeps its case", {{"rc_eq", "tex^qComp"}}, "-rc_eq \"tex^qComp\"  "},
        {"trailing blanks trimmed", {{"b", "768  "}}, "-b \"768\"  "},
        {"default compared ignoring case", {{"b", "AUTO"}}, ""},
        {"blanks only are not passed", {{"b", "   "}}, ""},
        {"several in order", {{"author", "Ab"}, {"ab", "128"}, {"ar", "44100"}},
         "-author \"Ab\"  -ab \"128\"  -ar \"44100\"  "},
        {"unwritten options after a written one add blanks", {{"vcodec", "h263"}, {"s", "Auto"}, {"r", "Auto"}},
         "-vcodec \"h263\"    "},
        {"channel choice", {{"ac", "2 (Stereo)"}}, "-ac \"2 (stereo)\"  "},
        {"value equal to the default", {{"padcolor", "000000"}}, ""},
        {"genre keeps its case", {{"genre", "Rock & Roll"}}, "-genre \"Rock & Roll\"  "},
        {"unicode text", {{"title", "Grüße"}}, wxString::FromUTF8("-title \"Grüße\"  ")},
    };
    for (const Case& c : cases) {
        auto profile = Make(c.values);
        // The order of the pairs matters too, since options are expected in the order in which the
        // profile lists them.
        EXPECT_EQ(profile->GetOptionString(), c.expected) << c.what;
    }
}

// Times are expected in millionths of a second: "00:01:30.5" is 90.5 seconds and gives 90500000. A
// plain number such as "90" counts as seconds, and a negative start is kept.
TEST(OptionString, ParsedTimesSizeAndRate)
{
    struct Case {
        Values values;
        int64_t start;
        int64_t duration;
        int width;
        int height;
        double rate;
    };
    // A value that sets no limit or choice, "Full" or "Auto", parses to 0. A rate may be a
    // fraction, so "30000/1001" gives about 29.97; with a zero denominator the numerator stands
    // alone, and text after the number is ignored.
    const std::vector<Case> cases = {
        {{{"ss", "00:01:30.5"}, {"t", "Full"}}, 90500000, 0, 0, 0, 0},
        {{{"ss", "90"}, {"t", "00:00:30"}}, 90000000, 30000000, 0, 0, 0},
        {{{"ss", "-5"}}, -5000000, 0, 0, 0, 0},
        {{{"t", "25:00:00"}}, 0, 25000000, 0, 0, 0},
        {{{"s", "qcif"}, {"r", "29.97"}}, 0, 0, 176, 144, 29.97},
        {{{"s", "Auto"}, {"r", "Auto"}}, 0, 0, 0, 0, 0},
        {{{"r", "30000/1001"}}, 0, 0, 0, 0, 30000.0 / 1001},
        {{{"r", "25"}}, 0, 0, 0, 0, 25},
        {{{"r", "24000/0"}}, 0, 0, 0, 0, 24000},
        {{{"r", "12.5 fps"}}, 0, 0, 0, 0, 12.5},
    };
    for (const Case& c : cases) {
        auto profile = Make(c.values);
        EXPECT_EQ(profile->GetStartTime(), c.start);
        EXPECT_EQ(profile->GetDuration(), c.duration);
        // GetSize has to come before GetSizeDirect, because only the former brings the parsed size
        // up to date after an edit.
        EXPECT_EQ(profile->GetSize(), wxSize(c.width, c.height));
        EXPECT_EQ(profile->GetSizeDirect(), wxSize(c.width, c.height));
        // A quotient such as 30000/1001 has no exact binary form, hence the tolerance.
        EXPECT_NEAR(profile->GetFrameRate(), c.rate, 1e-9);
    }
}

TEST(OptionString, GettersFollowEdits)
{
    auto profile = Make({{"ss", "00:00:00"}, {"s", "qcif"}});
    EXPECT_EQ(profile->GetSize(), wxSize(176, 144));
    // The edit changes the stored text only; the parsed size stays at 176x144 until a refreshing
    // getter runs.
    EXPECT_TRUE(profile->SetVal("s", "Auto"));
    EXPECT_EQ(profile->GetSizeDirect(), wxSize(176, 144));   // not refreshed yet
    EXPECT_EQ(profile->GetSize(), wxSize(0, 0));
    EXPECT_TRUE(profile->SetVal("ss", "00:00:12"));
    EXPECT_EQ(profile->GetStartTime(), 12000000);
    // An explicit refresh must work from the edited values. Going back to the source value "qcif"
    // would bring 176x144 back.
    profile->InitVals();
    EXPECT_EQ(profile->GetSizeDirect(), wxSize(0, 0));
}

TEST(Profile, ValuesDefaultsAndLists)
{
    // Fields left unset in an entry are filled from the option table, so the three entries cover
    // no own data, an own default with list and flags, and an own value.
    fw::ArgOptionSourceList raw(3);
    raw[0].name = "b";                     // everything from the table
    raw[1].name = "ab";
    raw[1].def = "128";                    // own default, own list
    raw[1].list = std::make_shared<OptionValueList>(OptionValueList{"64", "128"});
    raw[1].flags = ARGOPT_READONLY;
    raw[2].name = "title";
    raw[2].value = "Hello";
    TestProfile profile(raw);

    // An option counts as present once it is listed, even without a value, and its name is matched
    // with regard to case.
    EXPECT_TRUE(profile.HasOption("b"));
    EXPECT_FALSE(profile.HasOption("B"));
    EXPECT_FALSE(profile.HasOption("vcodec"));
    // The value is looked for in three steps: the entry's value, its own default, then the table's
    // default. "title" stops at the first, "ab" at the second and "b" at the third.
    EXPECT_EQ(profile.GetVal("b"), "Auto");
    EXPECT_EQ(profile.GetDefVal("b"), "Auto");
    EXPECT_EQ(profile.GetVal("ab"), "128");
    EXPECT_EQ(profile.GetVal("title"), "Hello");
    EXPECT_EQ(profile.GetDefVal("title"), "");
    EXPECT_EQ(profile.GetVal("vcodec"), "");
    // These are the flags set on the profile's entry, not the table's word for "ab"; GetTableFlags
    // gives the latter.
    EXPECT_EQ(profile.GetFlags("ab"), ARGOPT_READONLY);
    // One matching bit of the mask is enough: "ab" carries only ARGOPT_READONLY here.
    EXPECT_TRUE(profile.HasFlag("ab", ARGOPT_READONLY | ARGOPT_SWITCH));
    EXPECT_FALSE(profile.HasFlag("b", ARGOPT_READONLY));
    EXPECT_FALSE(profile.HasFlag("vcodec", ~0u));
    EXPECT_EQ(profile.GetArgOptionVal(wxString("vcodec")), nullptr);
    ASSERT_NE(profile.GetArgOptionVal(wxString("b")), nullptr);
    EXPECT_EQ(profile.GetArgOptionVal(wxString("b"))->GetTableFlags(), 0x402000u);

    wxStringLst list;
    EXPECT_EQ(profile.GetListVal("b", list), 1);
    // The result is the size of the whole list after appending, 1 + 2 = 3, not the number added.
    // Callers who want one option's choices must clear the list first.
    EXPECT_EQ(profile.GetListVal("ab", list), 3);   // appends
    EXPECT_EQ(list, (wxStringLst{"Auto", "64", "128"}));
    list.clear();
    EXPECT_EQ(profile.GetListVal("title", list), 0);
    EXPECT_EQ(profile.GetListVal("nosuch", list), 0);

    EXPECT_TRUE(profile.SetVal("b", "1024"));
    EXPECT_EQ(profile.GetVal("b"), "1024");
    // SetVal refuses an option the profile doesn't list and doesn't add it.
    EXPECT_FALSE(profile.SetVal("vcodec", "mpeg4"));
    EXPECT_FALSE(profile.HasOption("vcodec"));

    EXPECT_TRUE(profile.IsSysProfile());
    EXPECT_TRUE(profile.Reload());
    EXPECT_FALSE(profile.IsEqual(&profile));
    EXPECT_EQ(profile.GetFilename(), "");
    EXPECT_EQ(profile.GetProfileShortName(), "MP4");
    EXPECT_TRUE(profile.OnOptionValChanged("b", "1"));
}

// The edit of "b" and the output base name are set before cloning to show that neither is carried
// over. Later edits on either side must stay invisible to the other.
TEST(Profile, ClonesShareNothingVisible)
{
    auto profile = Make({{"b", "768"}, {"title", "One"}});
    profile->SetOutputBaseName("clip");
    profile->SetVal("b", "1024");
    // Clone returns a plain pointer that the caller has to own.
    std::unique_ptr<CProfile> clone(profile->Clone());
    EXPECT_EQ(clone->GetVal("b"), "768");     // a clone has the source's values
    EXPECT_EQ(clone->GetOutputBaseName(), "");
    clone->SetVal("title", "Two");
    EXPECT_EQ(profile->GetVal("title"), "One");
    profile->SetVal("title", "Three");
    EXPECT_EQ(clone->GetVal("title"), "Two");
    // Setting the source's value again drops the edit without touching the clone.
    profile->SetVal("b", "768");
    EXPECT_EQ(profile->GetVal("b"), "768");
}
