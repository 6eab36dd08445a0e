// Reading .pf files: keys, option lines, malformed and odd files, clones and reloads.
#include "ProfileFixtures.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CArgOption.h"
#include "convert/profile/CProfileFromFile.h"

#include <gtest/gtest.h>
#include <memory>

using profiletest::WriteFile;
using profiletest::Scratch;

namespace {

// The name in this header matters: without one the file would not bind and every option line after
// it would be ignored. Tests append "[Parameter]" and their lines to it.
const char kHeader[] = "[Main]\nName=Test\nFormat=mp4\nExtName=m4v\n";

// Goes through a real file, so each test covers reading and decoding as well as parsing. The text
// is written byte for byte, which lets tests pass Latin-1 bytes or a byte-order mark. A second
// call with the same file name replaces the earlier content.
std::unique_ptr<CProfileFromFile> Load(const std::string& fileName, const std::string& text)
{
    return std::make_unique<CProfileFromFile>(wxString::FromUTF8(WriteFile(fileName, text)));
}

// The list starts empty on each call, so a comparison sees just the values offered for this one
// option.
wxStringLst List(const CProfile& profile, const char* name)
{
    wxStringLst list;
    profile.GetListVal(name, list);
    return list;
}

} // namespace

// Section and key names match in any case, so GetString("MAIN", "NAME_DEU") finds name_deu below
// [Main]. A key that is not there gives the third argument, or an empty string when none is
// passed. A file with nothing but [Main] still binds; it simply has no options.
TEST(ProfileFile, MainKeys)
{
    auto profile = Load("main.pf", "[Main]\nName=Phone\nname_deu=Telefon\nFormat=mp4\nExtName=mp4\nIsSysProfile=TRUE\n");
    EXPECT_EQ(profile->GetProfileName(true), "Phone");
    EXPECT_EQ(profile->GetProfileShortName(), "MP4");          // no SName: the format in upper case
    EXPECT_EQ(profile->GetFormatString(), "mp4");
    EXPECT_EQ(profile->GetDefExt(), "mp4");
    EXPECT_TRUE(profile->IsSysProfile());
    EXPECT_EQ(profile->GetFilename(), wxString::FromUTF8(Scratch() + "/main.pf"));
    EXPECT_EQ(profile->GetString("MAIN", "NAME_DEU"), "Telefon");
    EXPECT_EQ(profile->GetString("Main", "nosuch", "fallback"), "fallback");
    EXPECT_EQ(profile->GetString("Other", "Name"), "");
    EXPECT_EQ(profile->GetOptionCount(), 0u);
    EXPECT_EQ(profile->GetOptionString(), "");

    auto other = Load("sys.pf", "[main]\nNAME=X\nSName=Short\nisSysProfile=no\n");
    EXPECT_EQ(other->GetProfileName(true), "X");
    EXPECT_EQ(other->GetProfileShortName(), "Short");
    EXPECT_FALSE(other->IsSysProfile());
}

// The language code picks the key: with LANGCODE=deu, GetProfileName(false) looks for name_deu and
// falls back to Name when that is missing or empty. GetProfileName(true) reads Name alone, so it
// stays empty when the file has just a translated name.
TEST(ProfileFile, NameInTheInterfaceLanguage)
{
    // The language file has to exist before Init is called, since Init reads it from the lang
    // folder below the given path.
    WriteFile("lang/German.lang", "CODEPAGE=65001\nLANGCODE=deu\n");
    g_language.Init(wxString::FromUTF8(Scratch()), "German");
    // Everything below depends on this code, so the test stops here if the language did not load.
    ASSERT_EQ(g_language.GetLangCode(), "deu");

    auto local = Load("local.pf", "[Main]\nName=Phone\nname_deu=Telefon\n");
    EXPECT_EQ(local->GetProfileName(false), "Telefon");
    EXPECT_EQ(local->GetProfileName(true), "Phone");
    auto emptyLocal = Load("emptylocal.pf", "[Main]\nName=Phone\nname_deu=\n");
    EXPECT_EQ(emptyLocal->GetProfileName(false), "Phone");
    // A file with only a name in the interface language binds.
    auto onlyLocal = Load("onlylocal.pf", "[Main]\nname_DEU=Telefon\n[Parameter]\nb=0\n");
    // HasOption tells whether the file was bound, which the empty result of GetProfileName(true)
    // could not show.
    EXPECT_TRUE(onlyLocal->HasOption("b"));
    EXPECT_EQ(onlyLocal->GetProfileName(true), "");

    // g_language is shared by the whole test program, so German would otherwise still be set for
    // the tests that run later.
    g_language.Init(wxString::FromUTF8(Scratch() + "/none"), "English");
}

// A profile binds only if [Main] gives it a name. Several of these texts hold a valid line b=0,
// and the option must still be absent, because a file that does not bind leaves the profile
// without options.
TEST(ProfileFile, FilesThatDoNotBind)
{
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"no name", "[Main]\nFormat=mp4\n[Parameter]\nb=0\n"},
        {"empty name", "[Main]\nName=\n[Parameter]\nb=0\n"},
        {"no Main section", "[Parameter]\nb=0\n"},
        {"empty file", ""},
        {"not an INI file", "\x01\x02garbage without sections\n"},
    };
    for (const Case& c : cases) {
        // A new profile for each case keeps the outcome of one text from reaching the next,
        // although all of them use the same path.
        CProfileFromFile profile;
        EXPECT_FALSE(profile.SetProfileFile(wxString::FromUTF8(WriteFile("unbound.pf", c.text)))) << c.what;
        EXPECT_EQ(profile.GetOptionCount(), 0u) << c.what;
        EXPECT_FALSE(profile.HasOption("b")) << c.what;
    }
    CProfileFromFile missing;
    EXPECT_FALSE(missing.SetProfileFile(wxString::FromUTF8(Scratch() + "/missing.pf")));
    // The file name is kept even though loading failed, so a caller can still tell which file was
    // meant.
    EXPECT_EQ(missing.GetFilename(), wxString::FromUTF8(Scratch() + "/missing.pf"));
    CProfileFromFile unbound;
    EXPECT_EQ(unbound.GetFilename(), "");
    EXPECT_EQ(unbound.GetProfileName(true), "");
    // Cloning must also work on a profile that was never given a file. Clone hands over ownership,
    // hence the smart pointer.
    std::unique_ptr<CProfile> clone(unbound.Clone());
    EXPECT_EQ(clone->GetOptionCount(), 0u);
}

// An option line reads name=flags,default,value{offered values}. In "b=0,Auto,768{Auto,384,768}"
// the default is Auto, the value is 768 and three values are offered. An empty default comes from
// the option table, a missing value takes the default, and a line without braces gets the list of
// the table. Fields after the third are ignored.
TEST(ProfileFile, OptionLines)
{
    struct Case {
        const char* line;          // the [Parameter] line of option `name`
        const char* name;
        bool present;
        unsigned flags;
        const char* def;
        const char* value;
        wxStringLst list;
    };
    // These are the lists the option table offers for b and ab, expected wherever a line has no
    // braces of its own.
    const wxStringLst tableB = {"Auto"};
    const wxStringLst tableAb = {"Auto", "32", "40", "48", "56", "64", "80", "96", "112", "128",
                                 "160", "192", "224", "256", "320", "448"};
    // The last opening brace starts the list, so "128{a}{b}" has the value "128{a}" and offers b,
    // while a lone closing brace stays in the value. The closing brace may be missing, and entries
    // lose blanks and quotes. Empty braces still replace the table's list, with one empty entry.
    // Flag words are split at '|' and match in any case; a blank after the word is accepted, one
    // before it is not.
    const std::vector<Case> cases = {
        {"b=0,Auto,768{Auto,384,768}", "b", true, 0, "Auto", "768", {"Auto", "384", "768"}},
        {"b=0", "b", true, 0, "Auto", "Auto", tableB},
        {"b=readonly", "b", true, ARGOPT_READONLY, "Auto", "Auto", tableB},
        {"title=readonly,,\"Holiday, 2007\"", "title", true, ARGOPT_READONLY, "", "Holiday, 2007", {}},
        {"title=0,,Spring {2007}", "title", true, 0, "", "Spring", {"2007"}},
        {"title=readonly|x,,a", "title", true, ARGOPT_READONLY, "", "a", {}},
        {"title=x|readonly,,a", "title", true, ARGOPT_READONLY, "", "a", {}},
        {"title=x| readonly,,a", "title", true, 0, "", "a", {}},
        {"title=READONLY ,,a", "title", true, ARGOPT_READONLY, "", "a", {}},
        {"title=0,,a,extra,fields", "title", true, 0, "", "a", {}},
        {"ab=0,,{}", "ab", true, 0, "Auto", "Auto", {""}},
        {"ab=0,,128{ 64 , \"96\" ,128", "ab", true, 0, "Auto", "128", {"64", "96", "128"}},
        {"ab=0,,128{a}{b}", "ab", true, 0, "Auto", "128{a}", {"b"}},
        {"ab=0,,1}28", "ab", true, 0, "Auto", "1}28", tableAb},
        {"b={384,768}", "b", false, 0, "", "", {}},
        {"b=", "b", false, 0, "", "", {}},
        {"passlogfile=0,,$HOME/Two Pass/Log", "passlogfile", true, 0, "", "$HOME/Two Pass/Log", {}},
        {"title=0,,\"unterminated", "title", true, 0, "", "unterminated", {}},
        {"B=0,,768", "b", true, 0, "Auto", "768", tableB},
    };
    for (const Case& c : cases) {
        auto profile = Load("line.pf", std::string(kHeader) + "[Parameter]\n" + c.line + "\n");
        ASSERT_EQ(profile->HasOption(c.name), c.present) << c.line;
        // The remaining columns of an absent option are only fillers, so they are not compared.
        if (!c.present)
            continue;
        EXPECT_EQ(profile->GetFlags(c.name), c.flags) << c.line;
        EXPECT_EQ(profile->GetDefVal(c.name), c.def) << c.line;
        EXPECT_EQ(profile->GetVal(c.name), wxString::FromUTF8(c.value)) << c.line;
        EXPECT_EQ(List(*profile, c.name), c.list) << c.line;
    }
}

TEST(ProfileFile, ListsAreCutAtTheLimit)
{
    // Each entry is its own position from 1 to 250, so the last one kept shows which end was cut:
    // "200" means the first 200 survive.
    std::string line = "ab=0,,1{";
    for (int i = 1; i <= 250; ++i)
        line += (i > 1 ? "," : "") + std::to_string(i);
    line += "}";
    auto profile = Load("long.pf", std::string(kHeader) + "[Parameter]\n" + line + "\n");
    const wxStringLst list = List(*profile, "ab");
    // The size is asserted because back() on an empty list would be undefined.
    ASSERT_EQ(list.size(), 200u);
    EXPECT_EQ(list.back(), "200");
}

// Options follow the order of the option table, and a name the table does not know is dropped: six
// lines give five options. In the option string the codec is lowered from MPEG4 to mpeg4 while the
// title keeps its case, and t and ss do not appear at all.
TEST(ProfileFile, OptionsInTableOrderWhateverTheFileOrder)
{
    auto profile = Load("order.pf", std::string(kHeader) +
        "[Parameter]\nab=0,,128\nunknown=0,,1\nvcodec=0,,MPEG4\ntitle=0,,Mixed Case\nss=0\nt=0\n");
    // The loop below dereferences entries 0 to 4, and an index past the end gives a null pointer,
    // so a wrong count must end the test.
    ASSERT_EQ(profile->GetOptionCount(), 5u);
    const char* expected[] = {"t", "ss", "title", "vcodec", "ab"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(profile->GetArgOptionVal(i)->GetName(), expected[i]);
    EXPECT_EQ(profile->GetArgOptionVal(size_t(5)), nullptr);
    EXPECT_FALSE(profile->HasOption("unknown"));
    EXPECT_EQ(profile->GetOptionString(), "-title \"Mixed Case\"  -vcodec \"mpeg4\"  -ab \"128\"  ");
}

TEST(ProfileFile, OddFiles)
{
    // Windows line ends, blanks around names, comments and lines without '='.
    auto crlf = Load("crlf.pf", "; comment\r\n[Main]\r\n  Name = Spaced  \r\nFormat=avi\r\n[Parameter]\r\njunk line\r\nb = 0 , Auto , 768 \r\n");
    // Blanks and the carriage return are stripped from names, keys and the single fields of an
    // option line. The line without '=' is skipped and does not end its section, so b after it is
    // still read.
    EXPECT_EQ(crlf->GetProfileName(true), "Spaced");
    EXPECT_EQ(crlf->GetVal("b"), "768");
    EXPECT_EQ(crlf->GetDefVal("b"), "Auto");

    // UTF-8 names, and a file that is not UTF-8 at all (Latin-1 bytes).
    auto utf8 = Load("utf8.pf", "[Main]\nName=Grüße 🎬\n[Parameter]\ntitle=0,,Ünïcödé\n");
    EXPECT_EQ(utf8->GetProfileName(true), wxString::FromUTF8("Grüße 🎬"));
    EXPECT_EQ(utf8->GetVal("title"), wxString::FromUTF8("Ünïcödé"));
    // The literal is split after \xdf because the following e is a hex digit and would be taken
    // into the escape. The bytes fc and df are not valid UTF-8 here, so the reader has to fall
    // back to Latin-1, where they are ü and ß.
    auto latin1 = Load("latin1.pf", "[Main]\nName=Gr\xfc\xdf" "e\n[Parameter]\nb=0,,768\n");
    EXPECT_EQ(latin1->GetProfileName(true), wxString::FromUTF8("Grüße"));
    EXPECT_EQ(latin1->GetVal("b"), "768");

    // A byte-order mark before the first section.
    auto bom = Load("bom.pf", "\xEF\xBB\xBF[Main]\nName=Marked\n");
    // If the mark stayed attached to "[Main]", the section would not be recognised and the name
    // would come back empty.
    EXPECT_EQ(bom->GetProfileName(true), "Marked");

    // A section given twice in different case: the first key wins, both are read.
    auto twice = Load("twice.pf", "[Main]\nName=One\n[MAIN]\nName=Two\nFormat=mp3\n[Parameter]\nb=0\n");
    EXPECT_EQ(twice->GetProfileName(true), "One");
    // Format appears only in the second section, so mp3 shows that both are merged, while Name
    // keeps its first value.
    EXPECT_EQ(twice->GetFormatString(), "mp3");

    // Keys outside the known sections are not options.
    auto elsewhere = Load("elsewhere.pf", "b=0\n[Main]\nName=N\n[Other]\nab=0\n");
    EXPECT_EQ(elsewhere->GetOptionCount(), 0u);
}

// A clone starts from the values the file gave, not from the current ones: b was set to 384 before
// cloning, yet the clone has 768, and the output base name is empty again. Profile and clones
// share no values afterwards, so changing one leaves the others alone.
TEST(ProfileFile, ClonesAndReload)
{
    auto profile = Load("clone.pf", std::string(kHeader) + "[Parameter]\nb=0,,768{384,768}\ntitle=0,,Orig\n");
    profile->SetVal("b", "384");
    profile->SetOutputBaseName("clip");
    std::unique_ptr<CProfile> first(profile->Clone());
    std::unique_ptr<CProfile> second(profile->Clone());
    ASSERT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetVal("b"), "768");
    EXPECT_EQ(first->GetOutputBaseName(), "");
    EXPECT_EQ(first->GetProfileName(true), "Test");
    EXPECT_EQ(first->GetFilename(), profile->GetFilename());
    EXPECT_EQ(first->GetDefExt(), "m4v");
    first->SetVal("title", "Changed");
    EXPECT_EQ(second->GetVal("title"), "Orig");
    EXPECT_EQ(profile->GetVal("title"), "Orig");
    // Cloning a clone also goes back to the file's values, so the title is "Orig" and not the
    // "Changed" just set on its source.
    std::unique_ptr<CProfile> third(first->Clone());
    EXPECT_EQ(third->GetVal("title"), "Orig");
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the braces.
    EXPECT_EQ(List(*third, "b"), (wxStringLst{"384", "768"}));

    // Reloading discards the 384 set above and replaces the options instead of adding to them, so
    // the count stays at two.
    EXPECT_TRUE(profile->Reload());
    EXPECT_EQ(profile->GetVal("b"), "768");
    EXPECT_EQ(profile->GetOptionCount(), 2u);
    EXPECT_EQ(first->GetVal("title"), "Changed");   // clones keep their own values
}
