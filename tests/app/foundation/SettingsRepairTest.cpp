// Start-up's care of config.ini: what counts as damaged, and what is done with a missing,
// incomplete or damaged file against the shipped copy beside it.
#include "FoundationTestSupport.h"
#include "app/SettingsRepair.h"
#include <filesystem>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace fwtest;
namespace fs = std::filesystem;
using fw::SettingsRepair;

namespace {

// Judges raw settings bytes with IsDamaged, then lets the repair loose on a scratch bundle and
// checks its outcome together with the files it leaves. Each of those tests starts with the
// shipped copy in place, brings config.ini into the state it needs, calls Run and compares both
// the file and what was set aside. Where a repair succeeds on a damaged or incomplete file,
// another Run must report Intact, so the repair has to produce something it accepts itself. The
// text below serves both as a sound sample and as the shipped copy.
const std::string kShipped =
    "[Application]\nPackage=Framewell\n[Quellspan]\nFeedBack=mailto:feedback@framewell.example.org\n"
    "CopyRight=Copyright (C) 2026 Framewell Project\nProductVersion=1.0\n";

// The bytes are a std::string and not a char pointer, so that a case can hold a NUL in its middle.
struct DamageCase {
    const char* name;
    std::string bytes;
    bool damaged;
};

TEST(SettingsRepairTest, TellsDamagedFilesFromSoundOnes)
{
    // One bad line condemns the whole file, even beside good entries, and so does a file without a
    // single entry. The NUL case passes its length, 22, because a plain literal would end at the
    // NUL: 13 for the section, 1 newline, 6 for "WinX=3", then the NUL and the last newline.
    const DamageCase cases[] = {
        {"empty", "", true},
        {"blanks only", "  \n\t\n\n", true},
        {"comments only", "# nothing\n; here\n", true},
        {"garbage and a broken section line", "x\x7f garbage\n[Preferences\nlanguage=German\n", true},
        {"unclosed section line", "[Preferences]\nWinX=3\n[Quellspan\n", true},
        {"text after a section line", "[Preferences] junk\nWinX=3\n", true},
        {"a line without '='", "[Preferences]\nWinX 3\n", true},
        {"an entry without a key", "[Preferences]\n=3\n", true},
        {"not UTF-8", "[Preferences]\nlanguage=\xff\xfe\n", true},
        {"a NUL byte", std::string("[Preferences]\nWinX=3\0\n", 22), true},
        {"only the user's section", "[Preferences]\nlanguage=English\n", false},
        {"the shipped file", kShipped, false},
        {"extra keys and sections, comments, CRLF, blanks",
         "; mine\r\n[Preferences]   # c\r\n  WinX = -5\r\nOutputDir=/a b=c [x]\r\n\r\n[Extra]\r\nwhatever=\r\n", false},
        {"an escaped bracket in a section name", "[odd\\]name]\nkey=1\n", false},
        {"an entry before any section", "key=1\n", false},
    };
    for (const DamageCase& c : cases)
        EXPECT_EQ(SettingsRepair::IsDamaged(c.bytes), c.damaged) << c.name;
}

class SettingsRepairRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ScratchDir("repair-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        m_resources = MakeEmptyBundle(m_root);
        // Only the shipped copy is written; config.ini is left to each test, as its absence is one
        // of the cases.
        WriteTextFile(Defaults(), kShipped);
    }
    std::string Settings() const { return m_resources + "/config.ini"; }
    std::string Defaults() const { return m_resources + "/config.default.ini"; }
    std::vector<std::string> SetAsideFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_resources)) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test.
            if (entry.path().filename().string().rfind("config.ini.damaged-", 0) == 0)
                names.push_back(entry.path().string());
        }
        return names;
    }
    // Makes a new object for each run, so nothing but the files carries over from one run to the
    // next, as between two starts.
    SettingsRepair::Result Run() const { return SettingsRepair(wxString::FromUTF8(m_resources)).Run(kNow); }

    // A fixed clock makes the names of set-aside files predictable: 7 March 2026, 9:05:30 gives
    // "20260307-090530".
    const wxDateTime kNow = wxDateTime(7, wxDateTime::Mar, 2026, 9, 5, 30);
    std::string m_root;
    std::string m_resources;
};

TEST_F(SettingsRepairRun, AMissingFileIsCreatedFromTheShippedCopy)
{
    EXPECT_EQ(Run().outcome, SettingsRepair::Outcome::Created);
    EXPECT_EQ(ReadTextFile(Settings()), kShipped);
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(SettingsRepairRun, ADamagedFileIsPutAsideAndTheShippedCopyComesBack)
{
    const std::string damaged = "garbage \x01\x02\n[Preferences\nlanguage=German\n";
    // Both rounds run at the same fixed second, so the second one meets a name already taken and
    // must add "-2" instead of overwriting the first file.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        WriteTextFile(Settings(), damaged);
        const SettingsRepair::Result result = Run();
        EXPECT_EQ(result.outcome, SettingsRepair::Outcome::Reset);
        EXPECT_EQ(ReadTextFile(Settings()), kShipped);
        // Nothing is lost: each damaged file is kept under a name of its own.
        ASSERT_EQ(SetAsideFiles().size(), static_cast<size_t>(round));
        // The file put aside must hold the damaged bytes unchanged, control characters included.
        EXPECT_EQ(ReadTextFile(result.setAside.utf8_string()), damaged);
        const std::string expected = Settings() + ".damaged-20260307-090530" + (round == 2 ? "-2" : "");
        EXPECT_EQ(result.setAside.utf8_string(), expected);
    }
    // The restored file is sound: the next start does nothing.
    EXPECT_EQ(Run().outcome, SettingsRepair::Outcome::Intact);
}

TEST_F(SettingsRepairRun, AnEmptyFileWithoutAShippedCopyIsPutAsideAndNotReplaced)
{
    fs::remove(Defaults());
    WriteTextFile(Settings(), "");
    const SettingsRepair::Result result = Run();
    // The outcome is Reset even with nothing to restore from; it tells that the old file was moved
    // away, not that a new one exists.
    EXPECT_EQ(result.outcome, SettingsRepair::Outcome::Reset);
    EXPECT_FALSE(fs::exists(Settings()));
    EXPECT_EQ(SetAsideFiles().size(), 1u);
}

TEST_F(SettingsRepairRun, ASoundFileGetsBackTheProductKeysItLacksAndKeepsItsOwn)
{
    // What a damaged file used to become: the user's section alone.
    WriteTextFile(Settings(), "[Preferences]\nlanguage=German\nWinX=7\n[Quellspan]\nProductVersion=0.9\n");
    // Completion works key by key, not section by section: the file already has [Quellspan] with
    // its own version 0.9, and still receives the FeedBack key it lacks there.
    EXPECT_EQ(Run().outcome, SettingsRepair::Outcome::Completed);
    const std::string text = ReadTextFile(Settings());
    for (const char* expected : {"language=German", "WinX=7", "ProductVersion=0.9", "[Application]", "Package=Framewell",
                                 "FeedBack=mailto:feedback@framewell.example.org"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_EQ(text.find("ProductVersion=1.0"), std::string::npos) << "a key the user's file has is kept";
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ(Run().outcome, SettingsRepair::Outcome::Intact);
}

TEST_F(SettingsRepairRun, WhatIsNotOursToMendIsLeftAlone)
{
    // A folder in the file's place.
    fs::create_directories(Settings());
    // A folder is neither read as a damaged file nor moved, and counts as Intact.
    EXPECT_EQ(Run().outcome, SettingsRepair::Outcome::Intact);
    EXPECT_TRUE(fs::is_directory(Settings()));
    fs::remove(Settings());

    // A damaged file in a folder that cannot be written stays where it is.
    WriteTextFile(Settings(), "");
    // Permission bits do not hold root back, so as root the folder is made immutable instead. Not
    // every file system allows that, hence the skip.
    const bool asRoot = geteuid() == 0;
    const std::string lockFolder = "chattr +i '" + m_resources + "' 2>/dev/null";
    if (asRoot ? RunShell(lockFolder) != 0 : chmod(m_resources.c_str(), 0555) != 0)
        GTEST_SKIP() << "the resource folder cannot be made unwritable here";
    const SettingsRepair::Result result = Run();
    // The lock is lifted before anything is checked, so the folder is writable again whatever the
    // checks say.
    if (asRoot)
        RunShell("chattr -i '" + m_resources + "'");
    else
        chmod(m_resources.c_str(), 0755);
    // Putting a file aside changes entries of its folder, so a locked folder blocks it; the
    // damaged file must then stay where it was.
    EXPECT_EQ(result.outcome, SettingsRepair::Outcome::Unrepairable);
    EXPECT_TRUE(fs::exists(Settings()));
    EXPECT_TRUE(SetAsideFiles().empty());
}

} // namespace
