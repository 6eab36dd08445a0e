// The main window over a settings file that start-up found damaged, and over one that cannot be
// written (run under Xvfb): the user is told once, in the language chosen, and the product
// information that the about box and Send Feedback use is whole again.
#include "MainWindowFixture.h"
#include "app/AppInfo.h"
#include "app/AppStartup.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CAbout.h"
#include "ui/CMainFrame.h"
#include "ui/MainWindowIds.h"
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <memory>
#include <vector>
#include <unistd.h>

using namespace mwtest;

namespace {

// Answers every modal dialog at once and keeps what each one said: a message box its text, the
// about box its product line.
class Dialogs : public wxModalDialogHook {
public:
    Dialogs() { Register(); }
    ~Dialogs() override { Unregister(); }
    std::vector<wxString> messages;
    std::vector<wxString> aboutLines;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (const auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage());
        else if (const auto* about = dynamic_cast<CAbout*>(dialog))
            aboutLines.push_back(about->GetProductText()->GetLabel());
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Counts what reaches the toolkit's log as a warning or an error: each would be a popup.
class CountingLog : public wxLog {
public:
    int errors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning)
            ++errors;
    }
};

void WriteText(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(bytes.data(), bytes.size());
}

void Command(CMainFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
}

class SettingsNoticesTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The bundle's shipped copy of the settings, as the build puts it beside config.ini.
        ASSERT_TRUE(wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/config.ini"), Defaults()));
        m_savedInfo = g_pref.GetAppInfo();
    }
    void TearDown() override
    {
        if (m_previousLog)
            delete wxLog::SetActiveTarget(m_previousLog.release());
        if (m_immutable)
            fwtest::RunShell("chattr -i '" + Settings().utf8_string() + "'");
        else if (wxDirExists(Settings()))
            wxRmdir(Settings());
        g_pref.SetAppInfo(m_savedInfo);
        appinfo = _AppInfo();
        FrameTest::TearDown();
        g_language.SetLanguage("English");
    }
    wxString Settings() const { return m_bundle->Resources() + "/config.ini"; }
    wxString Defaults() const { return m_bundle->Resources() + "/config.default.ini"; }
    // Start-up's steps before the main window, as the application runs them, on a system whose
    // language is `systemLanguage`.
    void StartUp(const wxString& systemLanguage)
    {
        fw::RepairSettings();
        appinfo = _AppInfo();
        InitAppInfo();
        fw::InitInterfaceLanguage(systemLanguage);
    }
    wxArrayString SetAsideFiles() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_bundle->Resources(), &files, "config.ini.damaged-*", wxDIR_FILES);
        return files;
    }

    // Makes config.ini unwritable: immutable where the file system and the rights allow, else a
    // folder in its place, which no one, root included, can replace by a file.
    void LockSettings()
    {
        const std::string settings = Settings().utf8_string();
        m_immutable = fwtest::RunShell("chattr +i '" + settings + "' 2>/dev/null") == 0;
        if (m_immutable && fwtest::RunShell("sh -c 'echo >> \"" + settings + "\"' 2>/dev/null") == 0) {
            fwtest::RunShell("chattr -i '" + settings + "'");
            m_immutable = false;
        }
        if (!m_immutable) {
            wxRemoveFile(Settings());
            ASSERT_TRUE(wxMkdir(Settings()));
        }
    }

    _AppInfo m_savedInfo;
    bool m_immutable = false;
    std::unique_ptr<wxLog> m_previousLog;
};

} // namespace

// A damaged config.ini (an empty one, or garbage with a broken section line) is put aside, the
// shipped contents come back with the product information, and the user is told once, in the
// language chosen, after the window shows; About and Send Feedback have their texts again.
TEST_F(SettingsNoticesTest, ADamagedSettingsFileIsResetKeptAndToldOnce)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"garbage and a broken section line", "\x13\x37 garbage !!\n[Preferences\nlanguage=German\nWinX=12\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const wxString& old : SetAsideFiles())
            wxRemoveFile(old);
        WriteText(Settings(), c.bytes);
        StartUp("German");

        Dialogs dialogs;
        CMainFrame* frame = OpenFrame();
        ASSERT_TRUE(fwtest::PumpUntil([&] { return !dialogs.messages.empty(); }, 10000)) << "nobody was told";
        Settle();
        const wxArrayString setAside = SetAsideFiles();
        ASSERT_EQ(setAside.size(), 1u);
        EXPECT_EQ(ReadText(setAside[0]).utf8_string(), c.bytes) << "the damaged file is kept as it was";
        ASSERT_EQ(dialogs.messages.size(), 1u);
        wxString expected = g_language.GetString(1020);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(expected.Contains(wxString::FromUTF8("beschädigt"))) << "German is the language chosen";
        expected.Replace("%s", setAside[0]);
        EXPECT_EQ(dialogs.messages[0], expected);

        // The shipped contents are back, with the language in use written into them.
        const wxString settings = ReadText(Settings());
        EXPECT_TRUE(settings.Contains("[Quellspan]")) << settings;
        EXPECT_TRUE(settings.Contains("FeedBack=mailto:feedback@framewell.example.org")) << settings;
        EXPECT_TRUE(settings.Contains("language=German")) << settings;
        EXPECT_EQ(g_pref.GetAppInfo().feedback, "mailto:feedback@framewell.example.org");

        // The about box shows the product again (this bundle has no Info.plist: config.ini is
        // its only source).
        Command(frame, wxID_ABOUT);
        ASSERT_EQ(dialogs.aboutLines.size(), 1u) << "About opened no window";
        EXPECT_EQ(dialogs.aboutLines[0], "Framewell 1.0");

        // Once: a later window of the same run tells nothing more.
        DestroyFrame(frame);
        frame = OpenFrame();
        Settle();
        EXPECT_EQ(dialogs.messages.size(), 1u);
        DestroyFrame(frame);
    }
}

// Send Feedback without a feedback address says so instead of doing nothing.
TEST_F(SettingsNoticesTest, SendFeedbackWithoutAnAddressSaysSo)
{
    g_pref.SetAppInfo(_AppInfo());
    CMainFrame* frame = OpenFrame();
    Dialogs dialogs;
    Command(frame, ID_HELP_FEEDBACK);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], g_language.GetString(1022));
    EXPECT_FALSE(dialogs.messages[0].empty());
    Command(frame, wxID_ABOUT);
    EXPECT_EQ(dialogs.aboutLines.size(), 1u) << "the about box opens with what it has";
}

// An unwritable config.ini is told once per run, in the language chosen, and never through the
// toolkit's log: not at the start, not after a change of settings, not when the window closes.
TEST_F(SettingsNoticesTest, SettingsThatCannotBeKeptAreToldOncePerRunAndNotAtQuit)
{
    ASSERT_TRUE(g_pref.PutString("language", "German", "Preferences"));
    LockSettings();
    auto* log = new CountingLog;
    m_previousLog.reset(wxLog::SetActiveTarget(log));

    Dialogs dialogs;
    StartUp("English");
    if (m_immutable) {
        EXPECT_EQ(g_language.GetLanguage(), "German") << "the stored language is read";
    }
    CMainFrame* frame = OpenFrame();
    EXPECT_TRUE(fwtest::PumpUntil([&] { return !dialogs.messages.empty(); }, 10000)) << "nobody was told";
    Settle();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    wxString expected = g_language.GetString(1021);
    ASSERT_FALSE(expected.empty());
    expected.Replace("%s", Settings());
    EXPECT_EQ(dialogs.messages[0], expected);

    // Changes of settings: every language in turn.
    for (size_t index = 0; index < g_language.GetLanguageCount(); ++index)
        Command(frame, ID_LANGUAGE_FIRST + static_cast<int>(index));
    Settle();
    // Quitting: the window closes without a question, and the failed save of its position says
    // nothing either.
    EXPECT_TRUE(frame->Close());
    Settle();
    EXPECT_EQ(g_pMainFrm, nullptr) << "the window did not close";
    EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back();

    wxLog::SetActiveTarget(m_previousLog.release());
    EXPECT_EQ(log->errors, 0) << "the toolkit's log had something to pop up";
    delete log;
}
