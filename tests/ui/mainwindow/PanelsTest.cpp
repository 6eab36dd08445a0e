// The log window, the status panel, the output-folder panel and the file-information window.
#include "MainWindowFixture.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CStatusBarWnd.h"
#include "app/DesktopFolders.h"
#include "ui/MainWindowIds.h"
#include "convert/probe/MediaItemData.h"
#include <wx/dir.h>
#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace mwtest;

namespace {

wxString Text(size_t length, char fill = 'x') { return wxString(length, fill); }

// Reads what the window displays, as opposed to GetBufferText(), which gives the stored lines. If
// no control with that ID exists, the returned placeholder makes the comparison fail with a
// readable text rather than crash.
wxString LogText(CLogWnd& log)
{
    auto* text = dynamic_cast<wxTextCtrl*>(log.FindWindow(ID_LOG_TEXT));
    return text ? text->GetValue() : wxString("<no text control>");
}

// Answers a folder chooser with OK and `answer`, and message boxes with OK, without showing
// them; keeps the chooser's title and the messages' texts.
class ChooseFolder : public wxModalDialogHook {
public:
    // Registering puts the object into the toolkit's list of modal hooks, so it answers dialogs
    // from construction until its destructor takes it out again.
    ChooseFolder() { Register(); }
    ~ChooseFolder() override { Unregister(); }

    wxString answer;
    wxString chooserTitle;
    std::vector<wxString> messages;

protected:
    // Any result but wxID_NONE becomes the result of ShowModal() and the dialog stays unshown.
    // Dialogs of other kinds are cancelled, so an unexpected one cannot block the run waiting for
    // a user.
    int Enter(wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxDirDialog*>(dialog)) {
            chooserTitle = chooser->GetMessage();
            // What the user's choice leaves in the chooser (GTK's own SetPath only moves its view).
            chooser->wxDirDialogBase::SetPath(answer);
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class PanelsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Parent for the windows under test, so most tests need no full main window. Panels made
        // with new belong to it and go when it goes; windows on a test's stack are destroyed
        // before it.
        m_host = new wxFrame(nullptr, wxID_ANY, "host");
    }
    void TearDown() override
    {
        // Destroy() on a top-level window defers the deletion, so events are run before the
        // fixture beneath is torn down.
        m_host->Destroy();
        Settle();
        FrameTest::TearDown();
    }
    wxFrame* m_host = nullptr;
};

} // namespace

TEST_F(PanelsTest, LogWindowTakesLinesOfOneTo499Characters)
{
    CLogWnd log(m_host);
    log.AddLog("");
    EXPECT_EQ(log.GetBufferText(), "");
    // One past the limit: the whole line is dropped, not cut. The limit applies to the text
    // without its indent, since 499 characters are taken although two spaces make them 501.
    log.AddLog(Text(500));
    EXPECT_EQ(log.GetBufferText(), "");
    log.AddLog(Text(499));
    EXPECT_EQ(log.GetBufferText(), "  " + Text(499));
    // AddLog() adds the indent but no line end, so this text continues directly after the 499
    // characters.
    log.AddLog("a\n");
    EXPECT_EQ(log.GetBufferText(), "  " + Text(499) + "  a\n");
}

TEST_F(PanelsTest, LogWindowKeepsTheLastLinesWhenItsBufferIsFull)
{
    CLogWnd log(m_host);
    for (int line = 0; line < 100; ++line)
        log.AddLog(wxString::Format("line %03d of a long engine report\n", line));
    log.AddLog("Error while opening encoder: the real reason\n");
    const wxString text = log.GetBufferText();
    EXPECT_LE(text.length(), CLogWnd::kMaxBufferChars);
    EXPECT_TRUE(text.EndsWith("  Error while opening encoder: the real reason\n"));
    EXPECT_NE(text.Find("line 099"), wxNOT_FOUND);
    EXPECT_EQ(text.Find("line 000"), wxNOT_FOUND);
    EXPECT_TRUE(text.StartsWith("  line "));   // whole lines only
}

TEST_F(PanelsTest, LogWindowShowsItsBufferOnlyWhileShown)
{
    CLogWnd log(m_host);
    log.AddLog("first\n");
    log.ShowLog();   // hidden: nothing changes, the change stays pending
    EXPECT_EQ(LogText(log), "");
    log.Show();
    log.ShowLog();
    EXPECT_EQ(LogText(log), "  first\n");
    log.Clear();
    // Clearing must count as a change too, or this call would leave the old line in the control.
    log.ShowLog();
    EXPECT_EQ(LogText(log), "");
    log.Hide();
}

TEST_F(PanelsTest, LogWindowTakesLinesFromSeveralThreads)
{
    CLogWnd log(m_host);
    std::vector<std::thread> writers;
    // Four writers add 2000 lines in all while the main thread clears and reads. How they
    // interleave is unpredictable, so the length limit is the one result checked at the end. Each
    // thread copies its writer number, because the loop variable moves on.
    for (int writer = 0; writer < 4; ++writer)
        writers.emplace_back([&log, writer] {
            for (int line = 0; line < 500; ++line)
                log.AddLog(wxString::Format("w%d %d\n", writer, line));
        });
    for (int round = 0; round < 50; ++round) {
        log.Clear();
        // The result is dropped on purpose: the call is there to read while the writers write.
        log.GetBufferText();
    }
    for (std::thread& thread : writers)
        thread.join();
    EXPECT_LE(log.GetBufferText().length(), CLogWnd::kMaxBufferChars);
}

TEST_F(PanelsTest, StatusTextFromAReaderThreadArrivesOnTheMainThread)
{
    auto* status = new CStatusBarWnd(m_host);
    std::thread reader([status] {
        for (int line = 0; line <= 200; ++line)
            status->WriteText(wxString::Format("frame=%d", line));
    });
    // After the join all 201 texts have been written, but the main thread has not yet run its
    // events, so the panel must still be empty.
    reader.join();
    EXPECT_EQ(status->GetText(), "") << "not assigned on the reader thread";
    Settle();
    EXPECT_EQ(status->GetText(), "frame=200") << "repeated lines merge into the newest";

    // A text written on the main thread wins over one still on its way.
    std::thread late([status] { status->WriteText("stale"); });
    late.join();
    // The panel showed frame=200 until here, so an empty text at the end proves both that this
    // write took effect and that the pending one did not replace it.
    status->WriteText("");
    Settle();
    EXPECT_EQ(status->GetText(), "");
}

TEST_F(PanelsTest, OutputPanelShowsTheStoredFolderAndStoresChoices)
{
    auto* panel = new COutputPanel(m_host);
    EXPECT_EQ(panel->GetOutputDir(), m_bundle->OutputDir());
    const wxString chosen = m_bundle->Root() + "/chosen";
    panel->SetOutputDir(chosen);
    EXPECT_EQ(g_pref.GetString("OutputDir", "Preferences"), chosen);
    // Creates the missing levels in between as well, here a before b.
    EXPECT_TRUE(COutputPanel::EnsureFolder(chosen + "/a/b"));
    EXPECT_TRUE(wxFileName::DirExists(chosen + "/a/b"));
}

TEST_F(PanelsTest, BrowseRefusesAFolderNoFileCanBeCreatedIn)
{
    CMainFrame* frame = OpenFrame();
    COutputPanel* panel = frame->GetOutputPanel();
    const wxString before = panel->GetOutputDir();
    ASSERT_TRUE(wxFileName::DirExists(before));
    const wxString plainFile = m_bundle->Root() + "/not-a-folder";
    wxFFile(plainFile, "w").Write("x");
    ChooseFolder chooser;
    // ProcessWindowEvent() runs the handler before it returns, so the chooser's answer, any
    // message and the new folder can be checked right after the call.
    const auto browse = [panel, &chooser](const wxString& folder) {
        chooser.answer = folder;
        wxCommandEvent click(wxEVT_BUTTON, ID_OUTPUT_BROWSE);
        click.SetEventObject(panel);
        panel->ProcessWindowEvent(click);
    };

    // The administrator writes through permission bits: what stops every account is tried.
    const wxString refused[] = {"/proc", plainFile, m_bundle->Root() + "/missing/folder"};
    const wxString previousLanguage = g_language.GetLanguage();
    for (const char* language : {"German", "English"}) {
        SCOPED_TRACE(language);
        g_language.SetLanguage(language);
        ASSERT_EQ(g_language.GetLanguage(), language);
        ASSERT_FALSE(g_language.GetString(1040).empty());
        for (const wxString& folder : refused) {
            SCOPED_TRACE(folder.ToStdString());
            // The list keeps growing over both languages, up to six messages, so each refusal is
            // measured against the count just before it.
            const size_t shown = chooser.messages.size();
            browse(folder);
            ASSERT_EQ(chooser.messages.size(), shown + 1) << "refused with a message";
            EXPECT_EQ(chooser.messages.back(), g_language.GetString(1040) + "\n\n" + folder);
            EXPECT_EQ(panel->GetOutputDir(), before) << "the previous folder stays";
            EXPECT_EQ(g_pref.GetString("OutputDir", "Preferences"), before);
        }
        EXPECT_FALSE(chooser.chooserTitle.empty());
        EXPECT_EQ(chooser.chooserTitle, g_language.GetString(1041));
    }
    // The first message is from the German round, while the language is now English. Without this
    // check, a text that is the same in both languages would pass all the comparisons above.
    EXPECT_NE(g_language.GetString(1040), chooser.messages.front().BeforeFirst('\n')) << "German, then English";
    g_language.SetLanguage(previousLanguage);

    // A folder files can be created in is taken, and the check leaves nothing in it.
    const wxString writable = m_bundle->Root() + "/chosen";
    wxFileName::Mkdir(writable, 0755, wxPATH_MKDIR_FULL);
    const size_t shown = chooser.messages.size();
    browse(writable);
    EXPECT_EQ(chooser.messages.size(), shown);
    EXPECT_EQ(panel->GetOutputDir(), writable);
    EXPECT_EQ(g_pref.GetString("OutputDir", "Preferences"), writable);
    wxArrayString left;
    // Hidden files are counted too, so a leftover test file with a leading dot would show up.
    EXPECT_EQ(wxDir::GetAllFiles(writable, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);
    DestroyFrame(frame);
}

TEST_F(PanelsTest, OutputPanelDefaultsToTheDesktopsVideosFolder)
{
    const wxString home = m_bundle->Root() + "/home";
    wxFileName::Mkdir(home + "/.config", 0755, wxPATH_MKDIR_FULL);
    const char* oldHome = std::getenv("HOME");
    // Copied because the pointer from getenv() may no longer be valid after setenv().
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.utf8_str(), 1);
    // Without this variable the configuration folder is .config below HOME, which is where the
    // test writes its user-dirs.dirs.
    unsetenv("XDG_CONFIG_HOME");
    // An empty stored folder makes the panel work out its default. It is emptied again before the
    // second panel, which must not pick up a folder stored by the first.
    g_pref.PutString("OutputDir", "", "Preferences");

    // No user folders defined: the home folder's Movies.
    EXPECT_EQ(fw::GetDesktopVideosFolder(), home + "/Movies");
    auto* first = new COutputPanel(m_host);
    EXPECT_EQ(first->GetOutputDir(), home + "/Movies/Framewell");
    EXPECT_TRUE(wxFileName::DirExists(home + "/Movies/Framewell"));
    first->Destroy();

    // A desktop that names its videos folder (and has made it).
    wxFileName::Mkdir(home + "/Videos", 0755);
    wxFileName::Mkdir(home + "/Bilder", 0755);
    {
        // The inner block closes the file, so its contents are on disk before the lookup. Bilder
        // shows that the name comes from this file and not from a fixed English one.
        wxFFile dirs(home + "/.config/user-dirs.dirs", "w");
        dirs.Write("XDG_VIDEOS_DIR=\"$HOME/Videos\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    }
    g_pref.PutString("OutputDir", "", "Preferences");
    EXPECT_EQ(fw::GetDesktopVideosFolder(), home + "/Videos");
    EXPECT_EQ(fw::GetDesktopPicturesFolder(), home + "/Bilder");
    auto* second = new COutputPanel(m_host);
    EXPECT_EQ(second->GetOutputDir(), home + "/Videos/Framewell");
    EXPECT_TRUE(wxFileName::DirExists(home + "/Videos/Framewell"));
    setenv("HOME", savedHome.c_str(), 1);
}

TEST_F(PanelsTest, BrowseIsLockedWhileConversionsAreActive)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(frame->GetMediaListWnd(), paths);
    // Asks the way the toolkit does when it refreshes controls. A new event counts as disabled
    // until a handler enables it, so the first true result also proves that the panel answered.
    auto browseEnabled = [frame] {
        wxUpdateUIEvent event(ID_OUTPUT_BROWSE);
        event.SetEventObject(frame->GetOutputPanel());
        frame->GetOutputPanel()->ProcessWindowEvent(event);
        return event.GetEnabled();
    };
    EXPECT_TRUE(browseEnabled());
    MediaItemData* data = frame->GetMediaListWnd()->GetMediaItemData(frame->GetMediaListWnd()->GetRows()[0]);
    // A paused job resumes into the folder it started with: the folder stays locked for it too.
    for (int state : {MEDIA_QUEUED, MEDIA_CONVERTING, MEDIA_RESUME_REQUESTED, MEDIA_PAUSED}) {
        // The state is set by hand, so no conversion has to run. The lock must follow the current
        // state each time it is asked, which is why going back to idle frees the button at once.
        data->m_nState = state;
        EXPECT_FALSE(browseEnabled()) << state;
    }
    data->m_nState = MEDIA_IDLE;
    EXPECT_TRUE(browseEnabled());
}

TEST_F(PanelsTest, FileInformationWindowCollectsPieces)
{
    // The same limits as in the log window, 1 to 499 characters, but with an indent of four
    // spaces. The empty and the 500-character pieces leave no trace, not even their indent.
    CInfoDlg info(m_host);
    info.AppendText("");
    info.AppendText(Text(500));
    info.AppendText("Video\n");
    info.AppendText(Text(499));
    EXPECT_EQ(info.GetText(), "    Video\n    " + Text(499));
    info.ClearText();
    EXPECT_EQ(info.GetText(), "");
}
