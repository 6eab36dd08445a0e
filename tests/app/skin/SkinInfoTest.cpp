// The skin description reader: file choice, defaults, validity.
#include "SkinTestFiles.h"
#include "app/skin/CSkinInfo.h"
#include "app/ZunLanguage.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

using skintest::WriteFile;

namespace {

// TopMargin stands in two sections with different values (8 and 3), so a read from the wrong
// section shows up. NotANumber starts with digits to tell a strict parse from one that would stop
// at 12, and EmptyValue is a key that is present but has no text.
const char* kDescription =
    "[Main]\n"
    "Name=Test Skin\n"
    "Width=980\n"
    "Negative=-5\n"
    "NotANumber=12abc\n"
    "EmptyValue=\n"
    "[MediaList]\n"
    "LeftMargin=6\n"
    "RightMargin=7\n"
    "TopMargin=8\n"
    "BottomMargin=9\n"
    "VSpacing=10\n"
    "HSpacing=11\n"
    "Background=list.bmp\n"
    "[OutputPanel]\n"
    "TopMargin=3\n";

class SkinInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The description is written before each test, so a test may overwrite or remove it
        // without upsetting the next one.
        m_folder = fwtest::ScratchDir("skininfo");
        WriteFile(m_folder + "/skin_imac.ini", kDescription);
    }
    wxString m_folder;
};

} // namespace

TEST_F(SkinInfoTest, ReadsStringsAndIntegersWithTheDocumentedDefaults)
{
    CSkinInfo info(m_folder);
    EXPECT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetName(), "Test Skin");
    EXPECT_EQ(info.GetString("Background", "none", "MediaList"), "list.bmp");
    EXPECT_EQ(info.GetString("Missing", "fallback", "MediaList"), "fallback");
    // A key that is present with no text returns that empty text; the caller's default stands in
    // only for a missing key.
    EXPECT_EQ(info.GetString("EmptyValue", "fallback"), "");
    // An empty section name means "Main".
    EXPECT_EQ(info.GetInt("Width", 0, ""), 980);
    EXPECT_EQ(info.GetInt("Width", 0, "Main"), 980);
    EXPECT_EQ(info.GetInt("Negative"), -5);

    // The caller's default never shows for integers: missing or malformed keys read 0.
    struct Case { const char* key; const char* section; int def; };
    // The defaults are all nonzero, so a default that came through could not be mistaken for the
    // expected 0. LeftMargin exists in MediaList only, which shows that a key is not looked up in
    // other sections.
    const Case zeroCases[] = {
        {"Missing", "Main", 7}, {"NotANumber", "Main", 7}, {"EmptyValue", "Main", 7},
        {"Width", "NoSuchSection", 7}, {"LeftMargin", "OutputPanel", 2},
    };
    for (const Case& c : zeroCases)
        EXPECT_EQ(info.GetInt(c.key, c.def, c.section), 0) << c.key << " in " << c.section;
}

TEST_F(SkinInfoTest, SpacingInfoReadsSixKeysAndMissingOnesAreZero)
{
    CSkinInfo info(m_folder);
    _SpacingInfo spacing;
    info.GetSpacingInfo(spacing, "MediaList");
    EXPECT_EQ(spacing.LeftMargin, 6);
    EXPECT_EQ(spacing.RightMargin, 7);
    EXPECT_EQ(spacing.TopMargin, 8);
    EXPECT_EQ(spacing.BottomMargin, 9);
    EXPECT_EQ(spacing.VSpacing, 10);
    EXPECT_EQ(spacing.HSpacing, 11);

    // The same struct is passed again with MediaList's 6 to 11 still in it. The zeros below
    // therefore prove that a missing key overwrites its field instead of leaving the old number.
    info.GetSpacingInfo(spacing, "OutputPanel");
    EXPECT_EQ(spacing.TopMargin, 3);
    EXPECT_EQ(spacing.LeftMargin, 0);   // named default 2, but a missing key gives 0
    EXPECT_EQ(spacing.HSpacing, 0);
}

TEST_F(SkinInfoTest, SkinWithoutNameIsNotValid)
{
    const wxString root = fwtest::ScratchDir("skininfo-invalid");
    // Validity hangs on a Name that is not empty. Width is present in both files to show that
    // other keys do not make up for it.
    WriteFile(root + "/empty-name/skin_imac.ini", "[Main]\nName=\nWidth=10\n");
    WriteFile(root + "/no-name/skin_imac.ini", "[Main]\nWidth=10\n");
    wxFileName::Mkdir(root + "/no-description");

    for (const char* folder : {"empty-name", "no-name", "no-description"}) {
        CSkinInfo info;
        EXPECT_FALSE(info.Load(root + "/" + folder)) << folder;
        EXPECT_FALSE(info.IsValid()) << folder;
        // An existing folder is bound even if its description is useless. Only a folder that does
        // not exist leaves the binding alone, as the next test shows.
        EXPECT_EQ(info.GetFolder(), root + "/" + folder) << "bound even when not valid";
    }
}

TEST_F(SkinInfoTest, MissingFolderKeepsThePreviousBinding)
{
    CSkinInfo info(m_folder);
    EXPECT_FALSE(info.Load(m_folder + "/does-not-exist"));
    EXPECT_EQ(info.GetFolder(), m_folder);
    // 980 can only come from the first folder, so the failed Load left the reader usable.
    EXPECT_EQ(info.GetInt("Width"), 980);

    // With no folder ever bound, reads still work: integers give 0 and strings give the caller's
    // default.
    CSkinInfo unbound;
    EXPECT_FALSE(unbound.Load(m_folder + "/does-not-exist"));
    EXPECT_EQ(unbound.GetInt("Width"), 0);
    EXPECT_EQ(unbound.GetString("Name", "dflt"), "dflt");
}

TEST_F(SkinInfoTest, EmptyLanguageCodeLooksForTheBareUnderscoreVariant)
{
    ZunLanguage noCode;   // no language file loaded: LANGCODE is empty
    CSkinInfo info;
    info.SetLanguage(&noCode);
    info.Load(m_folder);
    EXPECT_EQ(info.GetIniFilename(), m_folder + "/skin_imac.ini");

    // With an empty code the variant's name is "skin_imac_" plus nothing plus ".ini". It is
    // written after Load and still wins at the next read, so the file is chosen at each read and
    // not fixed by Load.
    WriteFile(m_folder + "/skin_imac_.ini", "[Main]\nName=Underscore\n");
    EXPECT_EQ(info.GetIniFilename(), m_folder + "/skin_imac_.ini");
    EXPECT_EQ(info.GetName(), "Underscore");
}

TEST_F(SkinInfoTest, LanguageVariantIsChosenByLangCodeAtEveryRead)
{
    // There is a variant for jpn but none for enu, so English has to fall back on the plain
    // skin_imac.ini.
    WriteFile(m_folder + "/skin_imac_jpn.ini", "[Main]\nName=Japanese Skin\nWidth=1024\n");
    const wxString base = fwtest::ScratchDir("skininfo-lang");
    WriteFile(base + "/lang/English.lang", "CODEPAGE=1252\nLANGUAGE=9\nSUBLANG=1\nLANGCODE=enu\nREVISION=1\n");
    WriteFile(base + "/lang/Japanese.lang", "CODEPAGE=932\nLANGUAGE=17\nSUBLANG=1\nLANGCODE=jpn\nREVISION=1\n");

    ZunLanguage language;
    language.Init(base, "Japanese");
    // The file names below depend on this code, so the test stops here if the language file was
    // not read.
    ASSERT_EQ(language.GetLangCode(), "jpn");

    CSkinInfo info;
    // The reader follows this object's later changes, so `language` must outlive the reads; being
    // declared first, it is destroyed last.
    info.SetLanguage(&language);
    info.Load(m_folder);
    EXPECT_EQ(info.GetIniFilename(), m_folder + "/skin_imac_jpn.ini");
    EXPECT_EQ(info.GetName(), "Japanese Skin");
    EXPECT_EQ(info.GetInt("Width"), 1024);

    // Switching the language switches the file at the next read, without a new Load.
    language.SetLanguage("English");
    ASSERT_EQ(language.GetLangCode(), "enu");
    EXPECT_EQ(info.GetIniFilename(), m_folder + "/skin_imac.ini");
    EXPECT_EQ(info.GetInt("Width"), 980);
}

TEST_F(SkinInfoTest, ChangedDescriptionIsReadAgain)
{
    CSkinInfo info(m_folder);
    EXPECT_EQ(info.GetInt("Width"), 980);
    // Of another length, so that it counts as changed however coarse the file's time stamps are.
    wxString changed = kDescription;
    // "1981" is one character longer than "980", so the file size changes together with the value.
    changed.Replace("Width=980", "Width=1981");
    WriteFile(m_folder + "/skin_imac.ini", changed);
    EXPECT_EQ(info.GetInt("Width"), 1981);

    // Once the file is gone its old values must go too: the 1981 read a moment ago may not be
    // served from memory.
    wxRemoveFile(m_folder + "/skin_imac.ini");
    EXPECT_EQ(info.GetInt("Width"), 0);
    EXPECT_EQ(info.GetName(), "");
}

TEST_F(SkinInfoTest, CopiesReadTheSameSkin)
{
    CSkinInfo info(m_folder);
    CSkinInfo copy(info);
    CSkinInfo assigned;
    // `copy` covers the copy constructor and `assigned` the assignment to a reader that had no
    // folder; both must carry the folder over.
    assigned = info;
    EXPECT_EQ(copy.GetName(), "Test Skin");
    EXPECT_EQ(assigned.GetInt("Width"), 980);
    EXPECT_TRUE(assigned.IsValid());
}
