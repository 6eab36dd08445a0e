// Language files: entry parsing, choosing a language, relabelling menus.
#include "FoundationTestSupport.h"
#include "app/ZunLanguage.h"
#include <wx/menu.h>

using namespace fwtest;

namespace {

enum class Space { String, Menu, Dialog };

wxString Lookup(const ZunLanguage& language, Space space, unsigned int id)
{
    switch (space) {
    case Space::String: return language.GetString(id);
    case Space::Menu: return language.GetSubMenuItem(id);
    case Space::Dialog: return language.GetDialogString(id);
    }
    return wxString();
}

struct EntryCase {
    const char* line;
    Space space;
    unsigned int id;
    const char* text;   // nullptr: the line yields no entry with that id in any space
};

// Loads a language "Test" holding the header and the given entry lines.
void LoadLanguage(ZunLanguage& language, const std::string& name, const std::string& entries,
                  const std::string& langCode = "enu")
{
    const std::string resources = MakeEmptyBundle(ScratchDir("lang-" + name));
    WriteLanguageFile(resources, "Test", entries, langCode);
    language.Init(resources, "Test");
    ASSERT_EQ(language.GetLanguage(), "Test");
}

TEST(LanguageTablesTest, EntryLines)
{
    const EntryCase cases[] = {
        {"#1F4#\"Open\"", Space::String, 0x1F4, "Open"},
        {"#M7000#\"File\"", Space::Menu, 0x7000, "File"},
        {"#D12#\"Name:\"", Space::Dialog, 0x12, "Name:"},
        {"#0x1A#\"hex prefix\"", Space::String, 0x1A, "hex prefix"},
        {"#  1B#\"leading blanks\"", Space::String, 0x1B, "leading blanks"},
        {"#1c#\"lower-case hex\"", Space::String, 0x1C, "lower-case hex"},
        // One-character ids: the last '#' must stand at position 3 or later.
        {"#5#\"too short\"", Space::String, 5, nullptr},
        {"#05#\"leading zero\"", Space::String, 5, "leading zero"},
        {"#M6#\"menu, one digit\"", Space::Menu, 6, "menu, one digit"},
        // A capital D right after '#' opens a dialog entry; hex ids starting with D need d or 0.
        {"#D1#\"dialog\"", Space::Dialog, 1, "dialog"},
        {"#d2#\"string d2\"", Space::String, 0xD2, "string d2"},
        {"#0D3#\"string 0D3\"", Space::String, 0xD3, "string 0D3"},
        {"#m7#\"lower-case m\"", Space::String, 0x7, nullptr},   // "m7" has no leading hex digit
        // Only the first and the last double quote delimit the text.
        {"#20#\"He said \"hi\" twice\"", Space::String, 0x20, "He said \"hi\" twice"},
        // A '#' inside the text: the id text runs to it, the id is still its leading number.
        {"#21#\"Use # here\"", Space::String, 0x21, "Use # here"},
        // Escapes, also inside paths.
        {"#22#\"Line/nbreak/ttab/rret\"", Space::String, 0x22, "Line\nbreak\ttab\rret"},
        {"#23#\"C:/new folder\"", Space::String, 0x23, "C:\new folder"},
        {"#M8011#\"Quit/tCtrl+Q\"", Space::Menu, 0x8011, "Quit\tCtrl+Q"},
        // A single double quote opens a text that runs to the end of the line.
        {"#24#\"runs to the end", Space::String, 0x24, "runs to the end"},
        {"#25#no quotes", Space::String, 0x25, nullptr},
        {"#26#\"\"", Space::String, 0x26, ""},
        // A single '#' at position 3 or later: the id text is the rest of the line.
        {"abc#27 \"single hash\"", Space::String, 0x27, "single hash"},
        {"#28 \"single hash too early\"", Space::String, 0x28, nullptr},
        {"ab#29#\"text before the hash\"", Space::String, 0x29, "text before the hash"},
        {"#M#\"no id\"", Space::Menu, 0, nullptr},
        {"#zz#\"no hex digit\"", Space::String, 0, nullptr},
        {"#2A#\"Grüße aus 日本\"", Space::String, 0x2A, "Grüße aus 日本"},
    };
    int index = 0;
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.line);
        ZunLanguage language;
        LoadLanguage(language, "entry" + std::to_string(index++), std::string(c.line) + "\n");
        if (c.text) {
            EXPECT_EQ(Lookup(language, c.space, c.id), wxString::FromUTF8(c.text));
        } else {
            for (Space space : {Space::String, Space::Menu, Space::Dialog})
                EXPECT_EQ(Lookup(language, space, c.id), "");
        }
    }
}

TEST(LanguageTablesTest, HeaderLinesLineEndsAndDuplicates)
{
    ZunLanguage language;
    LoadLanguage(language, "header",
                 "#30#\"first\"\r\n#30#\"second\"\r#31#\"after CR\"\n#M30#\"menu 30\"\r\n#32#\"no final line end\"",
                 " deu x");
    EXPECT_EQ(language.GetLangCode(), " deu x") << "LANGCODE keeps its blanks";
    EXPECT_EQ(language.GetString(0x30), "first") << "the first of two entries wins";
    EXPECT_EQ(language.GetString(0x31), "after CR");
    EXPECT_EQ(language.GetSubMenuItem(0x30), "menu 30");
    EXPECT_EQ(language.GetDialogString(0x30), "");
    EXPECT_EQ(language.GetString(0x32), "no final line end");
    EXPECT_EQ(language.GetString(0x999), "");
    EXPECT_EQ(language.GetStringOr(0x31, "English"), "after CR");
    EXPECT_EQ(language.GetStringOr(0x999, "English"), "English") << "a text the file lacks";
    EXPECT_EQ(language.GetStringOr(0x30, "English"), "first") << "only the string table counts";
    EXPECT_EQ(ZunLanguage::MakeLangString(language, "Name"), "Name_ deu x");
}

TEST(LanguageTablesTest, EscapesTranslateBothWays)
{
    EXPECT_EQ(ZunLanguage::TranslateTab("a/tb/nc/rd//n"), "a\tb\nc\rd/\n");
    EXPECT_EQ(ZunLanguage::EncodeTab("a\tb\nc\rd"), "a/tb/nc/rd");
}

class LanguageChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_resources = MakeEmptyBundle(ScratchDir("lang-choice"));
        WriteLanguageFile(m_resources, "English", "#01#\"Hello\"\n#M7000#\"File\"\n", "enu");
        WriteLanguageFile(m_resources, "German", "#01#\"Hallo\"\n#M7000#\"Datei\"\n", "deu");
        WriteLanguageFile(m_resources, "Japanese", "#01#\"こんにちは\"\n", "jpn");
    }
    std::string m_resources;
};

TEST_F(LanguageChoiceTest, InitPicksTheFirstFileContainingTheFirstWord)
{
    struct Case {
        const char* wanted;
        const char* chosen;
    } const cases[] = {
        {"", "English"},
        {"German", "German"},
        {"German (Switzerland)", "German"},
        {"Japanese", "Japanese"},
        {"Germany", "English"},    // no file name contains "Germany"
        {"Klingon", "English"},
        {"an", "German"},          // German and Japanese both contain it; German comes first
        {"german", "English"},     // the choice compares letter case
    };
    for (const auto& c : cases) {
        ZunLanguage language;
        language.Init(m_resources, c.wanted);
        EXPECT_EQ(language.GetLanguage(), c.chosen) << c.wanted;
    }
}

TEST_F(LanguageChoiceTest, AvailableLanguagesAreSortedAscending)
{
    WriteLanguageFile(m_resources, "b-lower", "");
    WriteLanguageFile(m_resources, "Arabic", "");
    WriteTextFile(m_resources + "/lang/Upper.LANG", "#01#\"upper\"\n");
    WriteTextFile(m_resources + "/lang/notes.txt", "not a language\n");
    ZunLanguage language;
    language.Init(m_resources, "English");
    const char* expected[] = {"Arabic", "English", "German", "Japanese", "Upper", "b-lower"};
    ASSERT_EQ(language.GetLanguageCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(language.GetLanguageString(i), expected[i]);
    EXPECT_EQ(language.GetLanguageString(99), "");

    language.SetLanguage("Upper");
    EXPECT_EQ(language.GetString(1), "upper") << "the extension's letter case does not matter";
}

// The language menu names each language in itself: the "LANGNAME=" header of its file, wherever
// in the file it stands, else the file's name.
TEST_F(LanguageChoiceTest, EachLanguageHasItsOwnName)
{
    WriteLanguageFile(m_resources, "German", "LANGNAME=Deutsch\n#01#\"Hallo\"\n", "deu");
    WriteLanguageFile(m_resources, "Japanese", "#01#\"x\"\nLANGNAME= " + std::string("日本語") + " \n", "jpn");
    ZunLanguage language;
    language.Init(m_resources, "English");
    const char* expected[] = {"English", "Deutsch", "日本語"};
    ASSERT_EQ(language.GetLanguageCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(language.GetLanguageOwnName(i), wxString::FromUTF8(expected[i])) << i;
    EXPECT_EQ(language.GetLanguageOwnName(3), "");
    // The file's name stays the language's name: it is what is stored and chosen.
    EXPECT_EQ(language.GetLanguageString(1), "German");
    EXPECT_TRUE(language.SetLanguage("German"));
    EXPECT_EQ(language.GetString(1), "Hallo");
}

TEST_F(LanguageChoiceTest, SetLanguageMatchesAndSwitchesTables)
{
    ZunLanguage language;
    language.Init(m_resources, "English");
    EXPECT_EQ(language.GetString(1), "Hello");
    EXPECT_EQ(language.GetLangCode(), "enu");

    EXPECT_TRUE(language.SetLanguage("German"));
    EXPECT_EQ(language.GetLanguage(), "German");
    EXPECT_EQ(language.GetString(1), "Hallo");
    EXPECT_EQ(language.GetSubMenuItem(0x7000), "Datei");
    EXPECT_EQ(language.GetLangCode(), "deu");

    EXPECT_TRUE(language.SetLanguage("Japanese (Japan)"));   // the name contains an available one
    EXPECT_EQ(language.GetLanguage(), "Japanese");
    EXPECT_EQ(language.GetString(1), wxString::FromUTF8("こんにちは"));
    EXPECT_EQ(language.GetSubMenuItem(0x7000), "") << "tables of the previous language are gone";

    EXPECT_TRUE(language.SetLanguage(""));   // every name contains the empty one
    EXPECT_EQ(language.GetLanguage(), "English");

    // No available name fits: the fallback "english" finds English.lang whatever its case.
    EXPECT_TRUE(language.SetLanguage("Klingon"));
    EXPECT_EQ(language.GetLanguage(), "English");
    EXPECT_EQ(language.GetString(1), "Hello");
}

TEST(LanguageTablesTest, WithoutLanguageFilesEveryTextIsEmpty)
{
    const std::string resources = MakeEmptyBundle(ScratchDir("lang-none"));
    ZunLanguage language;
    EXPECT_TRUE(language.Init(resources, "German"));
    EXPECT_EQ(language.GetLanguage(), "english");
    EXPECT_EQ(language.GetLanguageCount(), 0u);
    EXPECT_EQ(language.GetString(1), "");
    EXPECT_EQ(language.GetLangCode(), "");

    ZunLanguage noFolder;
    EXPECT_TRUE(noFolder.Init(resources + "/missing", ""));
    EXPECT_EQ(noFolder.GetLanguage(), "english");
}

TEST(LanguageTablesTest, InvalidUtf8StillLoads)
{
    const std::string resources = MakeEmptyBundle(ScratchDir("lang-latin1"));
    WriteTextFile(resources + "/lang/Latin.lang", "\xEF\xBB\xBF#01#\"caf\xE9\"\n");
    ZunLanguage language;
    language.Init(resources, "Latin");
    EXPECT_EQ(language.GetString(1), wxString::FromUTF8("caf\xC3\xA9"));
}

TEST(LanguageTablesTest, LanguageCodeTableAndFileNames)
{
    tag_LangTable row;
    EXPECT_TRUE(ZunLanguage::GetLangTable("deu", row));
    EXPECT_EQ(row.country, "german");
    EXPECT_EQ(row.region, "de");
    EXPECT_EQ(row.localeId, 1031);
    EXPECT_EQ(row.charset, "windows-1252");
    EXPECT_TRUE(ZunLanguage::GetLangTable("jpn", row));
    EXPECT_EQ(row.localeId, 1041);
    EXPECT_EQ(row.charset, "shift_jis");
    EXPECT_FALSE(ZunLanguage::GetLangTable("DEU", row));
    EXPECT_EQ(row.langCode, "enu");
    EXPECT_EQ(row.localeId, 1033);

    ZunLanguage language;
    LoadLanguage(language, "filenames", "#M100#\"a#b#c\"\n", "deu");
    EXPECT_EQ(language.GetLangFilename("skin_imac.ini"), "skin_imac_deu.ini");
    EXPECT_EQ(language.GetLangFilename("noext"), "noext_deu");
    EXPECT_EQ(language.GetMainMenuItem(0x100, 1), "b");
    EXPECT_EQ(language.GetMainMenuItem(0x100, 3), "");
}

TEST_F(LanguageChoiceTest, SetMenuBarRelabelsTitlesAndItems)
{
    WriteLanguageFile(m_resources, "Menus",
                      "#M7000#\"Datei\"\n#M6FFF#\"Bearbeiten\"\n#M7004#\"Umwandeln\"\n#M7001#\"Einstellungen\"\n"
                      "#M8003#\"Hinzufügen/tCtrl+O\"\n#M80EE#\"Sprache\"\n#M80EF#\"not for the language item\"\n"
                      "#M8100#\"Unten\"\n#M8200#\"Sechstes\"\n");
    ZunLanguage language;
    language.Init(m_resources, "Menus");

    // The language files number menu items from 32771 up, beyond the toolkit's checked range of
    // menu ids (below 0x7fff): its assertion is not what this test is about.
    const wxAssertHandler_t previousHandler = wxSetAssertHandler(nullptr);
    auto* menuBar = new wxMenuBar;
    wxMenu* titles[6];
    const char* oldTitles[] = {"File", "Edit", "Convert", "Settings", "Help", "Sixth"};
    for (int i = 0; i < 6; ++i) {
        titles[i] = new wxMenu;
        menuBar->Append(titles[i], oldTitles[i]);
    }
    titles[0]->Append(0x8003, "Add");
    titles[0]->AppendSeparator();
    titles[0]->Append(0x8004, "Keep me");   // no entry: keeps its label
    auto* languages = new wxMenu;
    languages->AppendRadioItem(0x80EF, "Deutsch");   // 33007: a language item
    languages->Append(0x8100, "Below");
    titles[3]->Append(0x80EE, "Language", languages);   // 33006
    titles[5]->Append(0x8200, "Untouched");

    language.SetMenuBar(menuBar);
    const char* newTitles[] = {"Datei", "Bearbeiten", "Umwandeln", "Einstellungen", "", "Sixth"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(menuBar->GetMenuLabel(i), wxString::FromUTF8(newTitles[i])) << i;
    EXPECT_EQ(menuBar->FindItem(0x8003)->GetItemLabel(), wxString::FromUTF8("Hinzufügen\tCtrl+O"));
    EXPECT_EQ(menuBar->FindItem(0x8004)->GetItemLabel(), "Keep me");
    EXPECT_EQ(menuBar->FindItem(0x80EF)->GetItemLabel(), "Deutsch");
    EXPECT_EQ(menuBar->FindItem(0x8100)->GetItemLabel(), "Unten");
    EXPECT_EQ(menuBar->FindItem(0x8200)->GetItemLabel(), "Untouched");
    delete menuBar;
    wxSetAssertHandler(previousHandler);
}

} // namespace
