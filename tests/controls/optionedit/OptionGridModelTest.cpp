// Which options the option grid lists for a list of profiles, under which category, edited how
// and with which choices and value.
#include "OptionFixtures.h"
#include "app/ZunLanguage.h"
#include "controls/OptionGridModel.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using fw::OptionCategory;
using fw::OptionGridModel;
using fw::OptionGridRow;
using optiontest::FixtureProfile;
using optiontest::Option;

namespace {

// Runs the model over the fixture table without any window. The language is a global that some of
// these tests switch, so each test loads English again before it starts.
class OptionGridModelTest : public ::testing::Test {
protected:
    void SetUp() override { optiontest::LoadEnglish(); }

    std::map<wxString, const OptionGridRow*> ByName(const std::vector<OptionGridRow>& rows)
    {
        std::map<wxString, const OptionGridRow*> found;
        for (const OptionGridRow& row : rows)
            found[row.name] = &row;
        return found;
    }
    // Reads the entry list through its pointer, so it is only for rows that have one. Text rows
    // carry a null list.
    static std::vector<wxString> Names(const OptionGridRow& row)
    {
        std::vector<wxString> names;
        for (const wxString& name : row.entries->GetNameArray())
            names.push_back(name);
        return names;
    }

    OptionGridModel model{optiontest::kTable};
};

// The cases pin the order in which the flags are tried: video, audio, general, metadata. The
// expert flag takes a row out of video, where audio can still claim it, but does not hide general
// or metadata rows. With no category flag at all, expert means hidden and anything else means
// general.
TEST_F(OptionGridModelTest, CategoryFromTheTableFlags)
{
    struct Case {
        unsigned flags;
        OptionCategory category;
    } cases[] = {
        {ARGOPT_VIDEO, OptionCategory::Video},
        {ARGOPT_VIDEO | ARGOPT_EXPERT, OptionCategory::Hidden},
        {ARGOPT_VIDEO | ARGOPT_AUDIO | ARGOPT_EXPERT, OptionCategory::Audio},
        {ARGOPT_VIDEO | ARGOPT_AUDIO, OptionCategory::Video},
        {ARGOPT_AUDIO | ARGOPT_GENERAL, OptionCategory::Audio},
        {ARGOPT_GENERAL | ARGOPT_META | ARGOPT_EXPERT, OptionCategory::General},
        {ARGOPT_META | ARGOPT_EXPERT, OptionCategory::Metadata},
        {ARGOPT_EXPERT, OptionCategory::Hidden},
        {ARGOPT_EXPERT | ARGOPT_SWITCH, OptionCategory::Hidden},
        {0, OptionCategory::General},
        {ARGOPT_LIST_CUSTOM, OptionCategory::General},
    };
    // Flags are printed in hexadecimal, so that a failing combination can be read bit by bit.
    for (const Case& c : cases)
        EXPECT_EQ(OptionGridModel::CategoryOf(c.flags), c.category) << std::hex << c.flags;
}

TEST_F(OptionGridModelTest, ListsWhatEveryProfileHasInTableOrder)
{
    FixtureProfile a("A", {{"t", "Full", {}},
                           {"ss", "00:00:00", {}},
                           {"plain", "x", {}},
                           {"vexpert", "1", {}},
                           {"lonely", "1", {}},
                           {"aexpert", "2", {}},
                           {"album", "Holiday", {}}});
    // B lacks "album", "vexpert" and "lonely", so the first is dropped for being missing and the
    // other two would be hidden anyway. B names "aexpert" first, yet it comes out last, as in the
    // table.
    FixtureProfile b("B", {{"aexpert", "3", {}}, {"plain", "y", {}}, {"t", "30", {}}, {"ss", "5", {}}});
    const ProfileList list{&a, &b};
    // The second argument is the profile whose values are shown: "t" is "Full" in A and "30" in B,
    // and the row has to say "Full".
    const std::vector<OptionGridRow> rows = model.BuildRows(list, a);

    std::vector<wxString> names;
    for (const OptionGridRow& row : rows)
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<wxString>{"t", "ss", "plain", "aexpert"}))
        << "hidden expert options and options missing from B are not listed";
    auto byName = ByName(rows);
    EXPECT_EQ(byName["t"]->title, g_language.GetString(300));
    EXPECT_EQ(byName["t"]->description, g_language.GetString(500));
    EXPECT_EQ(byName["plain"]->title, "plain") << "no title text: the name";
    EXPECT_EQ(byName["plain"]->description, "plain");
    EXPECT_EQ(byName["plain"]->category, OptionCategory::General);
    EXPECT_EQ(byName["aexpert"]->category, OptionCategory::Audio);
    EXPECT_EQ(byName["t"]->value, "Full") << "the values are the first profile's";
    EXPECT_EQ(byName["aexpert"]->value, "2");
}

// One profile covers each way of editing: free text, a switch, a plain list, a list with a custom
// entry, and a locked row. The editor kind comes from the table's flags, unless the profile marks
// the option read-only.
TEST_F(OptionGridModelTest, EditorKindsAndShownValues)
{
    FixtureProfile profile("P", {{"t", "Full", {}},
                                 {"flag", "true", {}},
                                 {"rate", "", {"Auto", "480", "48"}, false, "Auto"},
                                 {"codec", "mpeg4", {"mpeg4", "h263"}},
                                 {"abr", "", {"96", "128"}},
                                 {"locked", "aac", {}, true},
                                 {"album", "", {}}});
    const auto rows = model.BuildRows(ProfileList{&profile}, profile);
    auto byName = ByName(rows);

    EXPECT_EQ(byName["t"]->kind, wxCTRL_EDIT);
    EXPECT_EQ(byName["t"]->entries, nullptr);
    EXPECT_EQ(byName["flag"]->kind, wxCTRL_COMBO);
    // The profile offers no values for "flag"; a switch gets its two choices from the model
    // itself.
    EXPECT_EQ(Names(*byName["flag"]), (std::vector<wxString>{"True", "False"}));
    EXPECT_EQ(byName["flag"]->value, "False") << "only exactly True counts as true";
    EXPECT_EQ(byName["rate"]->kind, wxCTRL_COMBO_CUSTOM);
    EXPECT_EQ(byName["rate"]->value, "Auto") << "empty value: the default";
    EXPECT_EQ(Names(*byName["rate"]), (std::vector<wxString>{"Auto", "480", "48", "Custom (...)"}));
    // The custom entry follows the three offered values, so it sits at index 3. Its kind, not its
    // text, tells it apart from a plain entry.
    EXPECT_EQ(byName["rate"]->entries->GetItem(3)->GetKind(), wxEDIT_ITEM_CUSTOM);
    EXPECT_EQ(byName["rate"]->entries->GetItem(0)->GetKind(), wxEDIT_ITEM_PLAIN);
    EXPECT_EQ(byName["codec"]->kind, wxCTRL_COMBO);
    EXPECT_EQ(Names(*byName["codec"]), (std::vector<wxString>{"mpeg4", "h263"}));
    EXPECT_EQ(byName["abr"]->value, "") << "no value and no default";
    EXPECT_EQ(byName["locked"]->kind, wxCTRL_NONE) << "read-only in the profile";
    EXPECT_EQ(byName["locked"]->value, "aac");
    EXPECT_EQ(byName["album"]->kind, wxCTRL_EDIT);
    EXPECT_EQ(byName["album"]->value, "") << "text rows show the value, never the default";
}

// Matching is exact and case-sensitive: of the seven stored texts only the first shows as "True".
// Everything else, the empty text included, falls back to "False".
TEST_F(OptionGridModelTest, SwitchValues)
{
    for (const char* stored : {"True", "False", "true", "TRUE", "yes", "", "1"}) {
        FixtureProfile profile("P", {{"flag", stored, {}}});
        const auto rows = model.BuildRows(ProfileList{&profile}, profile);
        // Stops here on a wrong count, since the next line indexes the first row.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value, wxString(stored) == "True" ? "True" : "False") << stored;
    }
}

// An entry stands for a value when it equals it, or when it is the value followed by a description
// in closed brackets. So "2" finds "2 (Stereo)", while "8" does not find "48 (x)" and "352" does
// not find the unclosed "352 (x". A value without such an entry is shown as it is.
TEST_F(OptionGridModelTest, CustomListValueShowsTheEntryThatIsIt)
{
    struct Case {
        const char* value;
        std::vector<const char*> offered;
        const char* shown;
    } cases[] = {
        {"48", {"480", "48"}, "48"},         // the entry that is the value
        {"48", {"480", "960"}, "48"},        // 48 inside 480 is another value
        {"8", {"480", "48 (x)"}, "8"},
        {"1234", {"480", "960"}, "1234"},
        {"2", {"1 (Mono)", "2 (Stereo)"}, "2 (Stereo)"},   // the value with its description
        {"352x288", {"Auto", "352x288 (cif)"}, "352x288 (cif)"},
        {"352", {"352x288 (cif)", "352 (x"}, "352"},
        {"", {"96", "128"}, ""},
    };
    for (const Case& c : cases) {
        FixtureProfile profile("P", {{"abr", c.value, c.offered}});
        const auto rows = model.BuildRows(ProfileList{&profile}, profile);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value, c.shown) << c.value;
    }
    wxArrayString entries;
    entries.Add("480");
    entries.Add("48");
    // The longer "480" comes first in the array and must not be taken for "48".
    EXPECT_EQ(OptionGridModel::MatchListValue(entries, "48"), "48");
    EXPECT_EQ(OptionGridModel::MatchListValue(entries, "8"), "8");
}

// The choices are the intersection of the profiles' lists. For "abr", {96, 128, 160}, {160, 96}
// and {96, 160, 192} leave 96 and 160, and the custom entry is added after them whatever the
// profiles offer.
TEST_F(OptionGridModelTest, ChoicesAreTheValuesEveryProfileOffers)
{
    FixtureProfile a("A", {{"codec", "a", {"a", "b", "c", ""}}, {"abr", "96", {"96", "128", "160"}}});
    FixtureProfile b("B", {{"codec", "c", {"c", "a"}}, {"abr", "128", {"160", "96"}}});
    FixtureProfile c("C", {{"codec", "a", {"a", "c", "d"}}, {"abr", "96", {"96", "160", "192"}}});
    const auto rows = model.BuildRows(ProfileList{&a, &b, &c}, a);
    auto byName = ByName(rows);
    EXPECT_EQ(Names(*byName["codec"]), (std::vector<wxString>{"a", "c"})) << "in the first profile's order";
    EXPECT_EQ(Names(*byName["abr"]), (std::vector<wxString>{"96", "160", "Custom (...)"}));

    // Copies of one profile share their lists: the choices are that list.
    std::vector<std::unique_ptr<CProfile>> copies;
    // Holds plain pointers; the profiles are owned by copies, which has to live as long as this
    // list is used.
    ProfileList same;
    for (int i = 0; i < 50; ++i) {
        copies.emplace_back(a.Clone());
        same.push_back(copies.back().get());
    }
    // One profile with a list of its own is enough to narrow the choices again: B does not offer
    // "b", so it drops out although fifty clones have it.
    same.push_back(&b);
    EXPECT_EQ(Names(*ByName(model.BuildRows(same, *same.front()))["codec"]), (std::vector<wxString>{"a", "c"}));
    same.pop_back();
    // With B gone, the clones agree on a, b and c. The empty text in their shared list is still
    // left out of the choices.
    EXPECT_EQ(Names(*ByName(model.BuildRows(same, *same.front()))["codec"]),
              (std::vector<wxString>{"a", "b", "c"}));
}

// The lock comes from B, although the values shown are A's. It holds for that option only, so
// "codec" stays editable.
TEST_F(OptionGridModelTest, ReadOnlyInAnyProfileLocksTheRow)
{
    FixtureProfile a("A", {{"locked", "aac", {}}, {"codec", "x", {"x"}}});
    FixtureProfile b("B", {{"locked", "aac", {}, true}, {"codec", "x", {"x"}}});
    auto byName = ByName(model.BuildRows(ProfileList{&a, &b}, a));
    EXPECT_EQ(byName["locked"]->kind, wxCTRL_NONE);
    EXPECT_EQ(byName["codec"]->kind, wxCTRL_COMBO);
}

// A null entry counts as a profile that has no options, so nothing is common to the list. An empty
// list sets no condition at all, and the ten visible rows of the table appear though the profile
// has only two options.
TEST_F(OptionGridModelTest, NullProfileListsNothingAndEmptyListListsEverything)
{
    FixtureProfile a("A", {{"t", "Full", {}}, {"album", "x", {}}});
    EXPECT_TRUE(model.BuildRows(ProfileList{&a, nullptr}, a).empty());
    const auto rows = model.BuildRows(ProfileList{}, a);
    EXPECT_EQ(rows.size(), 10u) << "every option that is not hidden";
}

// The duration's "Full" reads in the language chosen; the profiles store "Full" whichever
// language's word is typed. Other options and other words are stored as typed.
TEST_F(OptionGridModelTest, TheWholeLengthReadsInTheLanguageAndIsStoredAsFull)
{
    const struct {
        const char* language;
        const char* word;
    } languages[] = {{"English", "Full"}, {"German", "Ganz"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        g_language.Init(wxString::FromUTF8(fwtest::BundleDir() + "/Contents/Resources"), language.language);
        // Without the language file the word checks below would mean nothing, so the test stops
        // here.
        ASSERT_EQ(g_language.GetLanguage(), language.language);
        FixtureProfile profile("P", {{"t", "Full", {}}, {"album", "Full", {}}});
        const auto rows = model.BuildRows(ProfileList{&profile}, profile);
        auto byName = ByName(rows);
        EXPECT_EQ(byName["t"]->value, "Full");
        EXPECT_EQ(byName["t"]->shown, language.word);
        EXPECT_EQ(byName["album"]->shown, "Full") << "only the duration's word";

        const wxString word = language.word;
        // Case and surrounding blanks do not matter, and the English word is understood in German
        // too. The whole text has to match, however: "Ganzer" is stored as typed. For "album" the
        // same word is ordinary text.
        const struct {
            const char* option;
            wxString typed;
            wxString stored;
        } cases[] = {
            {"t", word, "Full"},         {"t", word.Upper(), "Full"}, {"t", " " + word + " ", "Full"},
            {"t", "full", "Full"},       {"t", "30", "30"},           {"t", "00:00:10", "00:00:10"},
            {"t", word + "er", word + "er"}, {"album", word.Lower(), word.Lower()},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(OptionGridModel::StoredValue(c.option, c.typed), c.stored) << c.option << " " << c.typed;
            // Checks the round trip as well: in German "GANZ" is stored as "Full" and shown as
            // "Ganz", while "30" passes through unchanged both ways.
            EXPECT_EQ(OptionGridModel::ShownValue(c.option, OptionGridModel::StoredValue(c.option, c.typed)),
                      c.stored == "Full" && wxString(c.option) == "t" ? word : c.stored);
        }
    }
    optiontest::LoadEnglish();
}

TEST_F(OptionGridModelTest, CustomEntryNameFollowsTheLanguage)
{
    EXPECT_EQ(wxComboBoxData::CustomItemName(), g_language.GetString(780) + " (...)");
    // Initialising from a missing directory drops the texts loaded before, which brings out the
    // built-in English word. English is loaded again afterwards because the language is shared by
    // the whole program.
    g_language.Init("/nonexistent", "English");   // no language file: no texts
    EXPECT_EQ(wxComboBoxData::CustomItemName(), "Custom (...)");
    optiontest::LoadEnglish();
}

} // namespace
