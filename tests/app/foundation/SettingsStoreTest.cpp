// The settings store over config.ini and the bundle paths.
#include "FoundationTestSupport.h"
#include "app/CAppPref.h"
#include <wx/log.h>
#include <filesystem>
#include <unistd.h>

using namespace fwtest;

namespace {

// Writes settings through the store or straight into config.ini, and reads them back through the
// store and as raw text. The store finds its file from the working directory and the application
// name, so each test first enters its own scratch root, and a test that moves elsewhere points the
// same store at another bundle. Later tests make saving fail and check that the caller, the
// handler and the one-time notices learn of it while the stored state stays true to the file.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = ScratchDir("settings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        m_resources = MakeEmptyBundle(m_root);
        m_cwd = std::make_unique<ScopedWorkingDirectory>(m_root);
        m_pref.SetAppName("Framewell");
    }
    // Reads the file past the store, to check what is really on disk and not what the store
    // believes.
    std::string ConfigText() const { return ReadTextFile(m_resources + "/config.ini"); }

    std::string m_root;
    std::string m_resources;
    std::unique_ptr<ScopedWorkingDirectory> m_cwd;
    CAppPref m_pref;
};

TEST_F(SettingsStoreTest, BundlePathsFollowTheWorkingDirectory)
{
    // The bundle's name is the application name plus ".app", looked for directly below the working
    // directory.
    EXPECT_EQ(m_pref.GetAppBuddleDir(), wxString(m_root + "/Framewell.app/Contents/Resources"));
    EXPECT_EQ(m_pref.GetAppRunDir(), wxString(m_root + "/Framewell.app/Contents/MacOS"));
    EXPECT_EQ(m_pref.GetAppSkinDir(), wxString(m_resources + "/skin"));
    EXPECT_EQ(m_pref.GetAppLangDir(), wxString(m_resources + "/lang"));
    EXPECT_EQ(m_pref.GetAppProfileDir(), wxString(m_resources + "/profile"));
    EXPECT_EQ(m_pref.GetAppHelpDir(), wxString(m_resources + "/help"));
    EXPECT_EQ(m_pref.GetAppDir(), wxString(m_root));

    // Read afresh on every call.
    const std::string elsewhere = ScratchDir("settings-elsewhere");
    ScopedWorkingDirectory moved(elsewhere);
    // The path is only put together: no bundle was made in this folder, yet the call answers with
    // where it would be.
    EXPECT_EQ(m_pref.GetAppBuddleDir(), wxString(elsewhere + "/Framewell.app/Contents/Resources"));
    EXPECT_EQ(m_pref.GetAppDir(), wxString(elsewhere));
}

TEST_F(SettingsStoreTest, MissingFileReadsDefaults)
{
    EXPECT_EQ(m_pref.GetString("language", "Preferences", "dflt"), "dflt");
    EXPECT_EQ(m_pref.GetString("language", "Preferences"), "");
    EXPECT_EQ(m_pref.GetInt("WinX", "Preferences", 42), 42);
    // Start-up tells a missing settings file from a present one, so a mere read must leave it
    // missing.
    EXPECT_FALSE(std::filesystem::exists(m_resources + "/config.ini")) << "reads must not create the file";
}

TEST_F(SettingsStoreTest, FirstWriteCreatesTheFileAndEachWriteIsSeenByTheNextRead)
{
    ASSERT_TRUE(m_pref.PutString("last_profile", "first", "Preferences"));
    EXPECT_EQ(m_pref.GetString("last_profile", "Preferences", "dflt"), "first");
    ASSERT_TRUE(m_pref.PutString("last_profile", "second", "Preferences"));
    EXPECT_EQ(m_pref.GetString("last_profile", "Preferences", "dflt"), "second");

    // A second store object shares nothing with the first but the file.
    CAppPref other;
    other.SetAppName("Framewell");
    EXPECT_EQ(other.GetString("last_profile", "Preferences", "dflt"), "second");
    EXPECT_NE(ConfigText().find("[Preferences]"), std::string::npos);
}

TEST_F(SettingsStoreTest, EmptyOrMissingValuesReadAsTheDefault)
{
    WriteTextFile(m_resources + "/config.ini",
                  "[Preferences]\nOutputDir=\nProgressNum=\nWinX=12abc\nWinY=-7\n[Other]\nOutputDir=/x\n");
    // An entry with an empty value cannot be told from an absent one when read, so a default that
    // is not empty hides a stored empty string.
    EXPECT_EQ(m_pref.GetString("OutputDir", "Preferences", "dflt"), "dflt");
    EXPECT_EQ(m_pref.GetInt("ProgressNum", "Preferences", 2), 2);
    // The whole value has to be a number: the leading 12 is not taken from "12abc".
    EXPECT_EQ(m_pref.GetInt("WinX", "Preferences", 5), 5) << "no decimal number";
    EXPECT_EQ(m_pref.GetInt("WinY", "Preferences", 5), -7);
    EXPECT_EQ(m_pref.GetString("OutputDir", "Missing", "dflt"), "dflt");
    EXPECT_EQ(m_pref.GetString("OutputDir", "Other", "dflt"), "/x");
}

TEST_F(SettingsStoreTest, ValuesRoundTripExactly)
{
    // Each value holds something a settings format could change on the way: variable references,
    // backslashes, quotes, outer blanks, tabs, newlines, or the signs for comments, sections and
    // keys.
    const char* const values[] = {
        "My $HOME",          "$HOME",           "${HOME}/x",       "%PATH%",
        "C:\\new",           "\\\\server\\share", "ends with \\",   "\\t not a tab",
        "\"quoted\"",        "say \"hi\"",       "\"",              "it's",
        "  leading blanks",  "trailing blanks  ", " both ",        "tab\tinside",
        "two\nlines",        "#;[x]=y",          "Grüße 日本語",     "a=b=c",
    };
    for (const char* value : values) {
        const wxString written = wxString::FromUTF8(value);
        // All values go to the same key, so each write must also replace the previous value
        // completely, whatever it was made of.
        ASSERT_TRUE(m_pref.PutString("OutputDir", written, "Preferences")) << value;
        EXPECT_EQ(m_pref.GetString("OutputDir", "Preferences", "dflt"), written) << value;
    }
}

TEST_F(SettingsStoreTest, NumbersAreStoredInDecimal)
{
    ASSERT_TRUE(m_pref.PutInt("WinX", -120, "Preferences"));
    ASSERT_TRUE(m_pref.PutInt("Overwrite", 1, "Preferences"));
    EXPECT_EQ(m_pref.GetInt("WinX", "Preferences", 0), -120);
    EXPECT_EQ(m_pref.GetString("Overwrite", "Preferences"), "1");
    EXPECT_NE(ConfigText().find("WinX=-120"), std::string::npos);

    // Above 2147483647, the largest signed 32-bit number, but within the unsigned range: a detour
    // through a signed int would spoil it.
    ASSERT_TRUE(m_pref.PutDWord("Big", 4000000000UL, "Numbers"));
    EXPECT_EQ(m_pref.GetDWord("Big", "Numbers", 0), 4000000000UL);
    ASSERT_TRUE(m_pref.PutDouble("Ratio", 1.5, "Numbers"));
    EXPECT_DOUBLE_EQ(m_pref.GetDouble("Ratio", "Numbers", 0.0), 1.5);
    EXPECT_NE(ConfigText().find("Ratio=1.5"), std::string::npos);
    // The value 2.25 is exact in binary, so a plain comparison will do for the default.
    EXPECT_EQ(m_pref.GetDouble("Missing", "Numbers", 2.25), 2.25);
}

// A value that could not be saved is reported as lost, and the next read sees the old state.
TEST_F(SettingsStoreTest, UnsavedWritesReportFailure)
{
    wxLogNull quiet;   // the toolkit's own error messages are expected here

    // The working directory holds no bundle: the resource folder does not exist.
    {
        const std::string elsewhere = ScratchDir("settings-nobundle");
        ScopedWorkingDirectory moved(elsewhere);
        EXPECT_FALSE(m_pref.PutString("language", "German", "Preferences"));
        EXPECT_FALSE(m_pref.PutInt("WinX", 3, "Preferences"));
        // The rejected value must not live on in memory, or the store would answer with a setting
        // that is gone at the next start.
        EXPECT_EQ(m_pref.GetString("language", "Preferences", "dflt"), "dflt");
        // A failed write must not create the missing bundle folders either.
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "/Framewell.app"));
    }

    // config.ini cannot be replaced because a folder stands in its place.
    std::filesystem::create_directories(m_resources + "/config.ini");
    EXPECT_FALSE(m_pref.PutString("language", "German", "Preferences"));
    // The folder has to go before the next write, which is expected to succeed.
    std::filesystem::remove(m_resources + "/config.ini");

    // A read-only resource folder (only meaningful when not running as root).
    ASSERT_TRUE(m_pref.PutString("language", "English", "Preferences"));
    if (geteuid() != 0) {
        std::filesystem::permissions(m_resources, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
        EXPECT_FALSE(m_pref.PutString("language", "German", "Preferences"));
        // Write permission comes back before the last check, so the folder is usable again however
        // that check ends.
        std::filesystem::permissions(m_resources, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    }
    EXPECT_EQ(m_pref.GetString("language", "Preferences", "dflt"), "English");
}

// A save that fails is told by the result and by one notice for the whole run, never through the
// toolkit's log (which would pop up its raw English message at every write).
TEST_F(SettingsStoreTest, FailedSavesLogNothingAndRaiseOneNotice)
{
    class CountingLog : public wxLog {
    public:
        int messages = 0;

    protected:
        void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
        {
            // In wxWidgets a lower level is more severe, so this counts warnings, errors and fatal
            // errors and ignores plain messages.
            if (level <= wxLOG_Warning)
                ++messages;
        }
    };
    auto* log = new CountingLog;
    // SetActiveTarget returns the former target, and the caller owns it from then on. It is kept
    // here to be put back at the end.
    std::unique_ptr<wxLog> previous(wxLog::SetActiveTarget(log));

    int handlerCalls = 0;
    // The handler refers to a local variable while the store is a member that outlives it, so it
    // must be taken off again before the test returns.
    m_pref.SetSaveFailureHandler([&] { ++handlerCalls; });
    ASSERT_TRUE(m_pref.PutString("language", "English", "Preferences"));
    EXPECT_FALSE(m_pref.HasSaveFailed());
    EXPECT_FALSE(m_pref.TakeSaveFailureNotice());

    // A file the store cannot parse is read as far as it goes, without a word either.
    WriteTextFile(m_resources + "/config.ini", "[Preferences]\nlanguage=English\n[Broken\nnonsense\n");
    // The entry stands before the broken section line, so it is still found; the broken rest must
    // neither hide it nor cause a log message.
    EXPECT_EQ(m_pref.GetString("language", "Preferences", "dflt"), "English");
    std::filesystem::remove(m_resources + "/config.ini");

    std::filesystem::create_directories(m_resources + "/config.ini");
    EXPECT_FALSE(m_pref.PutString("language", "German", "Preferences"));
    // The second failure in a row: its result is false again, but the handler must stay silent.
    EXPECT_FALSE(m_pref.PutInt("WinX", 3, "Preferences"));
    EXPECT_EQ(m_pref.GetString("language", "Preferences", "dflt"), "dflt");
    std::filesystem::remove(m_resources + "/config.ini");

    EXPECT_EQ(handlerCalls, 1) << "the handler hears of the first failure only";
    // The failure stays on record although the folder that caused it is already gone.
    EXPECT_TRUE(m_pref.HasSaveFailed());
    EXPECT_TRUE(m_pref.TakeSaveFailureNotice());
    EXPECT_FALSE(m_pref.TakeSaveFailureNotice()) << "told once per run";
    m_pref.SetSaveFailureHandler(nullptr);

    // Ownership returns to the toolkit here. The counting log must stop being the active target
    // before it is deleted, and its count is read before that.
    wxLog::SetActiveTarget(previous.release());
    EXPECT_EQ(log->messages, 0) << "the settings store logged a warning or an error";
    delete log;
}

TEST_F(SettingsStoreTest, ASettingsResetIsNoticedOnce)
{
    wxString setAside;
    // With no reset noted there is no notice to take. The path comes back through the argument,
    // while the result tells whether there was one.
    EXPECT_FALSE(m_pref.TakeSettingsResetNotice(setAside));
    m_pref.NoteSettingsReset("/x/config.ini.damaged-1");
    EXPECT_TRUE(m_pref.TakeSettingsResetNotice(setAside));
    EXPECT_EQ(setAside, "/x/config.ini.damaged-1");
    EXPECT_FALSE(m_pref.TakeSettingsResetNotice(setAside));
}

} // namespace
