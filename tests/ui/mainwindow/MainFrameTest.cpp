// The real main frame over a temporary bundle (run under Xvfb).
#include "MainWindowFixture.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/ZunRedir.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CDndFile.h"
#include "ui/CInfoDlg.h"
#include "ui/CLogWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CPropfileSet.h"
#include "ui/CStatusBarWnd.h"
#include "ui/CTitleBar.h"
#include "ui/MainWindowIds.h"
#include "preview/CPlayerWnd.h"
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <algorithm>
#include <memory>
#include <signal.h>

using namespace mwtest;

namespace {

class MainFrameTest : public FrameTest {
protected:
    // This and the other helpers go through the global g_pMainFrm, so a test has to call OpenFrame
    // before using them.
    CMediaListWnd* List() const { return g_pMainFrm->GetMediaListWnd(); }
    CMediaListCtrl* Ctrl() const { return List()->GetListCtrl(); }
    std::vector<wxTreeItemId> Rows() const { return List()->GetRows(); }
    wxString Cell(const wxTreeItemId& row, int column) const { return Ctrl()->GetItemText(row, column); }
    // Runs one of the list's update handlers on a fresh event and returns the flag it set, as the
    // menu would see it. A new wxUpdateUIEvent starts out disabled, so a handler that sets nothing
    // reads as false.
    bool Enabled(void (CMediaListWnd::*rule)(wxUpdateUIEvent&), int id = ID_FILE_REMOVE) const
    {
        wxUpdateUIEvent event(id);
        (List()->*rule)(event);
        return event.GetEnabled();
    }
    // Writes the state directly, without starting a job, so the rules for busy rows can be tested
    // with no engine running. The row must have data, as nothing here checks for null.
    void SetState(const wxTreeItemId& row, int state) { List()->GetMediaItemData(row)->m_nState = state; }

    SkinNumbers m_numbers;
};

// The child rectangles for a client size, written out from the layout rules.
struct Expected {
    wxRect list, output, gauge, status, side, player;
    // Only a position, because the button's own width goes into the calculation as logWidth.
    wxPoint log;
};

// Computes the layout independently of the frame. The left column holds the list, output panel,
// gauge and status line, stacked up from the bottom edge, and the right column holds the side bar
// above the player. All values are client coordinates.
Expected ExpectedLayout(const SkinNumbers& n, const wxSize& client, int logWidth, bool gauge)
{
    const int W = client.GetWidth(), H = client.GetHeight();
    // For a width of 900, a player width of 300, a border of 10 and a middle space of 10 this is
    // 570. The left column then runs from 10 to 580 and the right one from 590 to 890.
    const int LW = W - n.playerWndWidth - n.middleSpaceX - 2 * n.borderSpace;
    // A hidden gauge takes no height, so the output panel moves down and the list grows into the
    // band.
    const int G = gauge ? n.progressHeight : 0;
    const int B = n.borderSpace, Bo = n.bottomSpace, S = n.statusHeight, O = n.outputPanelHeight;
    const int rightX = W - n.playerWndWidth - B;
    Expected e;
    // The list ends where the output panel begins. With H 640, O 100, Bo 10, S 20, a top space of
    // 10 and no gauge it is 500 high and ends at 510. A gauge band of 20 makes it 480 high and
    // moves the panel up to 490.
    e.list = wxRect(B, n.topSpace, LW, H - O - Bo - S - G - n.topSpace);
    e.output = wxRect(B, H - O - Bo - S - G, LW, O);
    // Uses progressHeight and not G, because the gauge keeps the same rectangle whether it is
    // shown or hidden. Only its neighbours make room for it.
    e.gauge = wxRect(B, H - Bo - S - n.progressHeight + n.middleSpaceY, LW,
                     n.progressHeight - n.middleSpaceY);
    // Ends 23 - B pixels before the log button. With W 900, a player width of 300, a button 60
    // wide, and border and middle space 10, the line runs from 10 to 507 and the button starts at
    // 520.
    e.status = wxRect(B, H - Bo - S + n.middleSpaceY,
                      W - B - n.playerWndWidth - logWidth - n.middleSpaceX - 23, S);
    // Puts the button's right edge level with that of the list, at 580 in the same example.
    e.log = wxPoint(W - n.playerWndWidth - B - n.middleSpaceX - logWidth, H - Bo - S + n.middleSpaceY);
    // The side bar ends middleSpaceY above the player, which sits on the bottom space.
    e.side = wxRect(rightX, n.topSpace, n.playerWndWidth,
                    H - n.playerWndHeight - n.middleSpaceY - Bo - n.topSpace);
    e.player = wxRect(rightX, H - n.playerWndHeight - Bo, n.playerWndWidth, n.playerWndHeight);
    return e;
}

// The log button's width and the gauge's visibility are read from the frame and fed into the
// calculation, so this checks where things are placed for them, not whether they are right. Call
// it once the frame has its final size.
void ExpectLayout(CMainFrame* frame, const SkinNumbers& n)
{
    const int logWidth = frame->GetLogButton()->GetSize().GetWidth();
    const Expected e = ExpectedLayout(n, frame->GetClientSize(), logWidth, frame->GetGauge()->IsShown());
    EXPECT_EQ(frame->GetMediaListWnd()->GetRect(), e.list);
    EXPECT_EQ(frame->GetOutputPanel()->GetRect(), e.output);
    EXPECT_EQ(frame->GetGauge()->GetRect(), e.gauge);
    EXPECT_EQ(frame->GetStatusWnd()->GetRect(), e.status);
    EXPECT_EQ(frame->GetLogButton()->GetPosition(), e.log);
    EXPECT_EQ(frame->GetPropfileSet()->GetRect(), e.side);
    EXPECT_EQ(frame->GetPlayerWnd()->GetRect(), e.player);
    EXPECT_FALSE(frame->GetTitleBar()->IsShown());
}

} // namespace

TEST_F(MainFrameTest, OpensAtTheSkinSizeAndLaysOutEveryWindowSize)
{
    CMainFrame* frame = OpenFrame();
    EXPECT_EQ(frame->GetSize(), wxSize(m_numbers.width, m_numbers.height));
    EXPECT_EQ(frame->GetMinSize(), wxSize(m_numbers.width, m_numbers.height));
    ExpectLayout(frame, m_numbers);

    for (const wxSize& size : {wxSize(1000, 700), wxSize(1240, 960), wxSize(901, 641)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        frame->SetSize(size);
        Settle();
        // Called directly, so the check does not depend on the size event having been handled by
        // now.
        frame->PlaceChildren();
        ExpectLayout(frame, m_numbers);
    }
    // Smaller than the skin's size is refused.
    frame->SetSize(wxSize(400, 300));
    Settle();
    // Only the lower bound matters here: whichever size the window ends up with, it must not fall
    // below the skin's.
    EXPECT_GE(frame->GetSize().GetWidth(), m_numbers.width);
    EXPECT_GE(frame->GetSize().GetHeight(), m_numbers.height);
}

TEST_F(MainFrameTest, ASkinWithoutLayoutNumbersStillGivesAUsableWindow)
{
    // Opening for writing empties the file, which removes all layout numbers. The temporary
    // wxFFile closes at the end of the statement, so the text is on disk before OpenFrame reads
    // the skin.
    wxFFile(m_bundle->Resources() + "/skin/test/skin_imac.ini", "w").Write("[Main]\nName=Empty\n");
    CMainFrame* frame = OpenFrame();
    const fw::MainFrameMetrics builtIn = fw::MainFrameMetrics::BuiltIn();
    EXPECT_EQ(frame->GetSize(), wxSize(builtIn.width, builtIn.height));
    // The casts give the list a single element type, which the braces need to be deduced.
    for (wxWindow* child : {static_cast<wxWindow*>(List()), static_cast<wxWindow*>(frame->GetOutputPanel()),
                            static_cast<wxWindow*>(frame->GetStatusWnd()),
                            static_cast<wxWindow*>(frame->GetPropfileSet()),
                            static_cast<wxWindow*>(frame->GetPlayerWnd())}) {
        EXPECT_GT(child->GetSize().GetWidth(), 20);
        EXPECT_GT(child->GetSize().GetHeight(), 10);
    }
    for (int column = 0; column < 5; ++column)
        EXPECT_GT(Ctrl()->GetColumnWidth(column), 0);
}

TEST_F(MainFrameTest, CancellingTheOpenDialogChangesNothing)
{
    OpenFrame();
    g_pref.PutString("last_openpath", m_bundle->Root(), "Preferences");
    // Has to be in place before the click, because the handler does not return until its dialog is
    // answered.
    AnswerDialogs answers(wxID_CANCEL);
    wxCommandEvent add(wxEVT_BUTTON, ID_BTN_ADD);
    List()->OnBnClickedAdd(add);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(Rows().size(), 0u);
    // A cancelled dialog must leave the remembered folder alone.
    EXPECT_EQ(CMediaListWnd::GetLastOpenPath(), m_bundle->Root());
}

TEST_F(MainFrameTest, GaugeOpensItsBandAndTheIdleTickClosesIt)
{
    CMainFrame* frame = OpenFrame();
    // Both rectangles are taken while the gauge is hidden, so they serve first to measure the
    // shift and then to show that the panel comes back.
    const wxRect outputBefore = frame->GetOutputPanel()->GetRect();
    const wxRect listBefore = List()->GetRect();

    frame->GetGauge()->Show();
    frame->PlaceChildren();
    // The band is taken from the list alone: the output panel moves up by its height without
    // shrinking, and the list loses the same amount.
    EXPECT_EQ(frame->GetOutputPanel()->GetRect().y, outputBefore.y - m_numbers.progressHeight);
    EXPECT_EQ(List()->GetRect().height, listBefore.height - m_numbers.progressHeight);
    ExpectLayout(frame, m_numbers);

    frame->GetStatusWnd()->WriteText("working");
    // The timer is never started. It only supplies the event, so the tick happens exactly here and
    // not whenever a real one would fire.
    wxTimer timer;
    wxTimerEvent tick(timer);
    List()->OnTimer(tick);
    // With no row converting, one tick hides the gauge, lays the children out again and clears the
    // status text.
    EXPECT_FALSE(frame->GetGauge()->IsShown());
    EXPECT_EQ(frame->GetOutputPanel()->GetRect(), outputBefore);
    EXPECT_EQ(frame->GetStatusWnd()->GetText(), "");
}

TEST_F(MainFrameTest, AddedClipsShowTheirColumnsAndUnusableFilesShowAsSuch)
{
    const wxString clip1 = m_bundle->MakeClip("clip1.mp4", 2);
    const wxString clip2 = m_bundle->MakeClip("Holiday.MP4", 3);
    const wxString junk = m_bundle->MakeJunk("broken.mp4");
    OpenFrame();
    // Without a template profile AddFile refuses each file, as the end of this test shows, so the
    // rest would fail for the wrong reason.
    ASSERT_NE(List()->GetProfile(), nullptr) << "the side bar gives the template profile";

    wxArrayString paths;
    paths.push_back(clip1);
    paths.push_back(clip2);
    paths.push_back(junk);
    // Counts the files taken, junk included. Whether a file can be used is known only after the
    // adds have finished, hence the wait before the rows are read.
    EXPECT_EQ(List()->AddFileList(paths), 3u);
    WaitForAdds(List());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);

    // The name column drops the extension, and the type column shows it in lower case (Holiday.MP4
    // gives mp4). Duration and type begin with a space. A file that cannot be read keeps its row,
    // with a zero duration and its own state.
    const struct {
        const char* name;
        const char* duration;
        const char* type;
        const char* status;
        int state;
    } expected[] = {
        {"clip1", " 00:00:02", " mp4", "-", MEDIA_IDLE},
        {"Holiday", " 00:00:03", " mp4", "-", MEDIA_IDLE},
        {"broken", " 00:00:00", " mp4", "Unusable", MEDIA_UNUSABLE},
    };
    for (size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(Cell(rows[index], 0), expected[index].name);
        EXPECT_EQ(Cell(rows[index], 1), expected[index].duration);
        EXPECT_EQ(Cell(rows[index], 2), expected[index].type);
        EXPECT_EQ(Cell(rows[index], 3), "MP4");
        EXPECT_EQ(Cell(rows[index], 4), expected[index].status);
        MediaItemData* data = List()->GetMediaItemData(rows[index]);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->m_nState, expected[index].state);
        ASSERT_NE(data->m_pProfile, nullptr);
        // Comparing the pointers shows that a row does not share the template, so changing one
        // row's profile leaves the template alone.
        EXPECT_NE(data->m_pProfile, List()->GetProfile()) << "each row has its own copy";
        EXPECT_EQ(data->m_pProfile->GetOutputBaseName(), expected[index].name);
    }
    EXPECT_EQ(List()->GetMediaItemData(rows[1])->m_nDuration, 3);

    // One at a time, and the refusals.
    EXPECT_EQ(List()->AddFile(Ctrl()->GetRootItem(), clip1), 1);
    // Refused for lying inside an .app folder, not for being absent: other tests add paths that do
    // not exist and get a row.
    EXPECT_EQ(List()->AddFile(Ctrl()->GetRootItem(), m_bundle->Root() + "/Some.app/clip.mp4"), -1);
    EXPECT_EQ(List()->AddFile(wxTreeItemId(), clip1), -1);
    CProfile* profile = List()->GetProfile();
    // The template is taken away only for the next call and then put back through the saved
    // pointer.
    List()->SetProfile(nullptr);
    EXPECT_EQ(List()->AddFile(Ctrl()->GetRootItem(), clip1), -1);
    List()->SetProfile(profile);
    // Three rows from the list and one from the single add. The refused calls must not leave a row
    // behind.
    EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(MainFrameTest, DropsTakeOnlySupportedExtensions)
{
    OpenFrame();
    const wxString dir = m_bundle->Root() + "/drops/";
    wxArrayString dropped;
    // The last extension decides, in any letter case: a.MOV, c.avi, VTS_01_1.IFO and e.Mp3 are
    // taken, while b.avi.part, README and "d." are not. The folder is never created, so the files
    // need not exist to be taken.
    for (const char* name : {"a.MOV", "b.avi.part", "c.avi", "README", "d.", "VTS_01_1.IFO", "e.Mp3"})
        dropped.push_back(dir + name);

    CDndFile target(List());
    // A drop counts as handled even when some of its files are refused.
    EXPECT_TRUE(target.OnDropFiles(0, 0, dropped));
    WaitForAdds(List());
    std::vector<wxString> names;
    for (const wxTreeItemId& row : Rows())
        names.push_back(Cell(row, 0));
    // A DVD title's information file is taken (this one is no title: its row is unusable).
    EXPECT_EQ(names, (std::vector<wxString>{"a", "c", "VTS_01_1", "e"}));
    // The refused files are not dropped without a word.
    const int refused = int(dropped.size() - names.size());
    // Text 792 takes the number of refused files, here 7 - 4 = 3.
    EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), wxString::Format(g_language.GetString(792), refused));
    // Nor does the list's tick, which keeps running while nothing converts, take the word back.
    wxTimer timer;
    wxTimerEvent tick(timer);
    List()->OnTimer(tick);
    EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), wxString::Format(g_language.GetString(792), refused));

    // One refused file is named.
    wxArrayString one;
    one.push_back(dir + "notes.txt");
    EXPECT_TRUE(target.OnDropFiles(0, 0, one));
    WaitForAdds(List());
    // A single refusal uses text 791 with the bare file name, without its folder.
    EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), wxString::Format(g_language.GetString(791), "notes.txt"));

    CDndFile orphan(nullptr);
    // With no list behind it the target turns the drop down, even though it contains supported
    // files.
    EXPECT_FALSE(orphan.OnDropFiles(0, 0, dropped));
}

// A drop adds files as Add does and only when Add may: while a row converts, resumes or is
// paused nothing is added and the status panel says why; with rows only queued (Add is enabled
// then) the dropped file is added as an idle row, as Add would add it.
TEST_F(MainFrameTest, DropsFollowTheAddRule)
{
    const wxString clip = m_bundle->MakeClip("dropped.mp4", 1);
    OpenFrame();
    WaitForTheIdleTick(g_pMainFrm);
    wxArrayString first;
    first.push_back(m_bundle->Root() + "/first.mp4");
    AddAndWait(List(), first);
    const wxTreeItemId row = Rows()[0];
    CDndFile target(List());
    const struct {
        int state;
        bool added;
    } cases[] = {
        {MEDIA_CONVERTING, false}, {MEDIA_RESUME_REQUESTED, false}, {MEDIA_PAUSED, false},
        {MEDIA_QUEUED, true}, {MEDIA_FINISHED, true}, {MEDIA_IDLE, true},
    };
    // The added rows stay, so the count is 1 through the three refusals and then goes to 2, 3 and
    // 4. That is why each pass takes its own count before dropping.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Only the first row changes state. The rows added by earlier passes are idle, so this one
        // alone decides whether adding is allowed.
        SetState(row, c.state);
        EXPECT_EQ(Enabled(&CMediaListWnd::OnUpdateFileAdd, ID_FILE_ADD), c.added);
        // Cleared in each pass, so a message left by the pass before cannot satisfy the check.
        g_pMainFrm->GetStatusWnd()->WriteText(wxEmptyString);
        const size_t before = Rows().size();
        wxArrayString dropped;
        dropped.push_back(clip);
        // True even when nothing is added: the drop has been dealt with, and the refusal shows
        // only in the status text.
        EXPECT_TRUE(target.OnDropFiles(0, 0, dropped));
        WaitForAdds(List());
        ASSERT_EQ(Rows().size(), before + (c.added ? 1 : 0));
        if (c.added) {
            EXPECT_EQ(List()->GetMediaItemData(Rows().back())->m_nState, MEDIA_IDLE);
            EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), wxEmptyString);
        } else {
            EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), g_language.GetString(826));
        }
    }
}

TEST_F(MainFrameTest, RemoveAndClearFollowTheirEnableRules)
{
    OpenFrame();
    wxArrayString paths;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4"})
        paths.push_back(m_bundle->Root() + "/" + name);
    AddAndWait(List(), paths);
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);

    // Remove needs a selection, Clear and Encode only need rows, and Stop needs an active row.
    EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileRemove)) << "nothing selected";
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileClear));
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileEncode));
    EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileStop));

    Ctrl()->SelectItem(rows[1]);
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileRemove));
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileProperties));

    // Queued rows alone do not count as active; a converting or paused row does.
    SetState(rows[0], MEDIA_QUEUED);
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileRemove));
    EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileAdd));
    EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileStop));
    // Each of these states alone blocks Remove, Clear and Add for the whole list and enables Stop,
    // although the selected row is a different, idle one.
    for (int active : {MEDIA_CONVERTING, MEDIA_PAUSED, MEDIA_RESUME_REQUESTED}) {
        SetState(rows[0], active);
        EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileRemove)) << active;
        EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileClear)) << active;
        EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileAdd)) << active;
        EXPECT_TRUE(Enabled(&CMediaListWnd::OnUpdateFileStop)) << active;
    }
    // Back to queued, which does not block Remove, so the click below finds the command allowed.
    SetState(rows[0], MEDIA_QUEUED);

    wxCommandEvent command(wxEVT_BUTTON, ID_BTN_REMOVE);
    List()->OnBnClickedRemove(command);
    // The rows are read again because the id of the removed row is no longer valid.
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Cell(rows[0], 0), "one");
    EXPECT_EQ(Cell(rows[1], 0), "three");

    g_pMainFrm->GetStatusWnd()->WriteText("status");
    // Reuses the Remove event, as the handler is called directly and not found through the event's
    // id.
    List()->OnBnClickedClear(command);
    EXPECT_EQ(Rows().size(), 0u);
    EXPECT_FALSE(List()->IsEncoding(true));
    EXPECT_EQ(g_pMainFrm->GetStatusWnd()->GetText(), "");
    EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileClear));
    EXPECT_FALSE(Enabled(&CMediaListWnd::OnUpdateFileEncode));
}

TEST_F(MainFrameTest, TheLanguageMenuRelabelsEverythingAtOnce)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    // An unusable file gives a row whose status is a translated word, so the test can see rows
    // that already exist change language.
    paths.push_back(m_bundle->MakeJunk("junk.mp4"));
    AddAndWait(List(), paths);
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(Ctrl()->GetColumnText(1), "Duration");
    // Each language is named in itself, whatever language the menus are in.
    auto expectOwnNames = [&] {
        ASSERT_EQ(g_language.GetLanguageCount(), 2u);
        EXPECT_EQ(bar->GetLabel(ID_LANGUAGE_FIRST), "English");
        EXPECT_EQ(bar->GetLabel(ID_LANGUAGE_FIRST + 1), "Deutsch");
    };
    expectOwnNames();

    // The position is searched for by the language's internal name, "German", which differs from
    // the menu's own "Deutsch". It stays -1 when the language is not offered.
    int german = -1;
    for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
        if (g_language.GetLanguageString(index) == "German")
            german = ID_LANGUAGE_FIRST + static_cast<int>(index);
    }
    ASSERT_NE(german, -1);
    wxCommandEvent choose(wxEVT_MENU, german);
    frame->ProcessWindowEvent(choose);

    EXPECT_EQ(g_language.GetLanguage(), "German");
    EXPECT_EQ(g_pref.GetString("language", "Preferences"), "German");
    EXPECT_EQ(bar->GetMenuLabelText(0), "Datei");
    EXPECT_EQ(bar->GetMenuLabelText(4), "Hilfe");
    EXPECT_EQ(bar->GetLabel(ID_FILE_ADD), wxString::FromUTF8("Dateien laden..."));
    EXPECT_EQ(bar->GetLabel(wxID_ABOUT), wxString::FromUTF8("Über Framewell"));
    // GetLabelText strips mnemonic marks and shortcut text, which a standard item such as this may
    // carry.
    EXPECT_EQ(wxMenuItem::GetLabelText(bar->GetLabel(wxID_PREFERENCES)), "Einstellungen...");
    EXPECT_EQ(Ctrl()->GetColumnText(1), "Dauer");
    EXPECT_EQ(Cell(Rows()[0], 4), "Unbrauchbar");
    EXPECT_EQ(List()->GetButton(ID_BTN_ADD)->m_caption, "Laden");
    // Longer German words must not resize the window or move its children.
    EXPECT_EQ(frame->GetSize(), wxSize(m_numbers.width, m_numbers.height));
    ExpectLayout(frame, m_numbers);
    EXPECT_TRUE(bar->IsChecked(german));
    expectOwnNames();

    // With exactly two languages the other one is simply the neighbouring id: when German is the
    // second entry, this picks the first.
    wxCommandEvent back(wxEVT_MENU, german == ID_LANGUAGE_FIRST ? ID_LANGUAGE_FIRST + 1 : ID_LANGUAGE_FIRST);
    frame->ProcessWindowEvent(back);
    EXPECT_EQ(bar->GetMenuLabelText(0), "File");
    EXPECT_EQ(Cell(Rows()[0], 4), "Unusable");
}

// The words of the status column (queued, paused, finished, failed, stopped, unusable) are
// read whole in every shipped language at the window's opening size.
TEST_F(MainFrameTest, EveryLanguagesStatusWordsFitTheStatusColumn)
{
    // Has to come before OpenFrame, so that the widths measured are those of the real default skin
    // and not of the test's.
    m_bundle->UseBuiltDefaultSkin();
    CMainFrame* frame = OpenFrame();
    wxWindow* rows = Ctrl()->GetMainWindow();
    int leftColumns = 0;
    for (int column = 0; column < 4; ++column)
        leftColumns += Ctrl()->GetColumnWidth(column);
    // The column may reach past the visible edge, so the smaller value counts. With a column of
    // 100, a client width of 500 and 420 taken by the first four columns, 80 pixels are visible
    // and a word may be 78 wide.
    const int visible = std::min(Ctrl()->GetColumnWidth(4), rows->GetClientSize().GetWidth() - leftColumns);
    ASSERT_GT(visible, 0);

    // The language object is global, so the choice is put back after the loop for whatever runs
    // next.
    const wxString previous = g_language.GetLanguage();
    for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
        const wxString language = g_language.GetLanguageString(index);
        g_language.SetLanguage(language);
        for (const unsigned int text : {104u, 105u, 122u, 123u, 124u, 125u}) {
            const wxString word = g_language.GetString(text);
            EXPECT_FALSE(word.empty()) << language << " text " << text;
            // The row painter starts a cell's text two pixels in and clips it at the cell's end.
            EXPECT_LE(2 + rows->GetTextExtent(word).GetWidth(), visible)
                << language << ": \"" << word << "\" in a column of " << visible << " pixels";
        }
    }
    g_language.SetLanguage(previous);
    // Confirms that the measurement was made at the smallest width the window allows, where words
    // have the least room.
    EXPECT_EQ(frame->GetSize().GetWidth(), frame->GetMinSize().GetWidth());
}

TEST_F(MainFrameTest, TheEncodeItemReadsPauseWhileConversionsAreUnderWay)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(List(), paths);
    const wxTreeItemId row = Rows()[0];
    // The label changes in the frame's update handler, so the event is sent first and the menu
    // read afterwards.
    auto encodeLabel = [frame] {
        wxUpdateUIEvent update(ID_FILE_ENCODE);
        frame->ProcessWindowEvent(update);
        return frame->GetMenuBar()->GetLabel(ID_FILE_ENCODE);
    };
    // A paused row reads Start, as there is nothing left to pause, while a queued or resuming one
    // already counts as under way.
    const struct {
        int state;
        const char* label;
    } cases[] = {
        {MEDIA_IDLE, "Start Encoding"},       {MEDIA_CONVERTING, "Pause Encoding"},
        {MEDIA_QUEUED, "Pause Encoding"},     {MEDIA_RESUME_REQUESTED, "Pause Encoding"},
        {MEDIA_PAUSED, "Start Encoding"},     {MEDIA_FINISHED, "Start Encoding"},
    };
    for (const auto& c : cases) {
        SetState(row, c.state);
        EXPECT_EQ(encodeLabel(), c.label) << c.state;
    }
    SetState(row, MEDIA_IDLE);
}

TEST_F(MainFrameTest, TheLogButtonAndTheInformationItemShowTheirWindows)
{
    CMainFrame* frame = OpenFrame();
    EXPECT_FALSE(frame->GetLogWnd()->IsShown());
    // Written while the window is still hidden, to show that such text is kept until the window
    // opens.
    frame->GetLogWnd()->AddLog("engine said something\n");
    wxCommandEvent click(wxEVT_BUTTON, ID_LOG_BUTTON);
    frame->ProcessWindowEvent(click);
    EXPECT_TRUE(frame->GetLogWnd()->IsShown());
    EXPECT_EQ(frame->GetLogWnd()->GetTitle(), "Log Window");
    auto* text = dynamic_cast<wxTextCtrl*>(frame->GetLogWnd()->FindWindow(ID_LOG_TEXT));
    ASSERT_NE(text, nullptr);
    // The log puts two spaces in front of the line.
    EXPECT_EQ(text->GetValue(), "  engine said something\n");

    EXPECT_FALSE(frame->GetInfoDlg()->IsShown());
    wxCommandEvent info(wxEVT_MENU, ID_SHOW_INFORMATION);
    frame->ProcessWindowEvent(info);
    EXPECT_TRUE(frame->GetInfoDlg()->IsShown());
}

TEST_F(MainFrameTest, ThePositionComesBackAsTheSameKindOfCoordinate)
{
    CMainFrame* frame = OpenFrame();
    frame->Move(140, 90);
    Settle();
    // Reads back where the window really is, since a window manager may not place it exactly at
    // (140, 90).
    const wxPoint moved = frame->GetPosition();
    // Destroying the frame is what stores WinX and WinY.
    DestroyFrame(frame);
    EXPECT_EQ(g_pref.GetInt("WinX", "Preferences"), moved.x);
    EXPECT_EQ(g_pref.GetInt("WinY", "Preferences"), moved.y);

    // Several starts in a row: no creeping.
    for (int start = 0; start < 3; ++start) {
        // Storing one kind of coordinate and restoring another would shift the window at each
        // start. With a title bar of 24 pixels, y would go 90, 114, 138.
        frame = OpenFrame();
        EXPECT_EQ(frame->GetPosition(), moved);
        DestroyFrame(frame);
    }
    EXPECT_EQ(g_pref.GetInt("WinX", "Preferences"), moved.x);
    EXPECT_EQ(g_pref.GetInt("WinY", "Preferences"), moved.y);
}

TEST_F(MainFrameTest, StoredPositionsOffEveryScreenAreCentred)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxSize size(900, 640);
    // On a 1280 x 1024 screen that starts at 0, 0 this is (190, 192).
    const wxPoint centred(screen.x + (screen.width - 900) / 2, screen.y + (screen.height - 640) / 2);
    // 0, 0 stands for nothing stored, but 0, 40 is a real position. At x -880 a width of 900
    // leaves 20 pixels on the screen, which is enough, while -3000 leaves none. At y -500 the
    // lowest 140 rows would still show, yet the window is centred.
    const struct {
        int x, y;
        wxPoint expected;
    } cases[] = {
        {0, 0, centred},
        {0, 40, wxPoint(0, 40)},
        {100, 50, wxPoint(100, 50)},
        {-880, 10, wxPoint(-880, 10)},     // partly visible stays
        {5000, 5000, centred},
        {-3000, 20, centred},
        {20, -500, centred},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMainFrame::RestoredPosition(c.x, c.y, size), c.expected) << c.x << "," << c.y;

    // Set before the frame opens, because the position is restored at that point.
    g_pref.PutInt("WinX", 6000, "Preferences");
    g_pref.PutInt("WinY", 6000, "Preferences");
    CMainFrame* frame = OpenFrame();
    // Asks for the centred position of the frame's real size, which comes from the skin and need
    // not be 900 x 640.
    EXPECT_EQ(frame->GetPosition(), CMainFrame::RestoredPosition(0, 0, frame->GetSize()));
}

TEST_F(MainFrameTest, ClosingWithoutActiveRowsAsksNothing)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(List(), paths);
    SetState(Rows()[0], MEDIA_STOPPED);   // a row whose job has ended does not ask
    // If a question did come up, No would keep the window open, so the wait below would fail as
    // well as the count.
    AnswerDialogs answers(wxID_NO);
    frame->Close();
    // The frame is not gone when Close returns: g_pMainFrm turns null only while events are
    // pumped.
    EXPECT_TRUE(fwtest::PumpUntil([] { return g_pMainFrm == nullptr; })) << "the window stays";
    EXPECT_EQ(answers.asked, 0);
}

TEST_F(MainFrameTest, ClosingWhileQueuedAsksAndNoKeepsTheWindow)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(List(), paths);
    SetState(Rows()[0], MEDIA_QUEUED);
    {
        // The inner scope ends the first set of answers before the second is made, so the two
        // never answer the same dialog and the count starts again.
        AnswerDialogs answers(wxID_NO);
        frame->Close();
        Settle();
        EXPECT_EQ(answers.asked, 1);
        // Stops the test here if the window has gone, because the lines below go on using the
        // frame.
        ASSERT_EQ(g_pMainFrm, frame);
        EXPECT_TRUE(frame->IsShown());
    }
    AnswerDialogs answers(wxID_YES);
    frame->Close();
    EXPECT_TRUE(fwtest::PumpUntil([] { return g_pMainFrm == nullptr; })) << "the window stays";
    EXPECT_EQ(answers.asked, 1);
}

// Closing ends a paused job as much as a running one, so a paused row makes closing ask as well
// (as a queued, converting or resume-requested one does); No keeps the window, Yes closes it.
TEST_F(MainFrameTest, ClosingAsksWhileAnyRowHasAJobPausedOnesToo)
{
    CMainFrame* frame = OpenFrame();
    WaitForTheIdleTick(g_pMainFrm);
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(List(), paths);
    for (int state : {MEDIA_PAUSED, MEDIA_QUEUED, MEDIA_CONVERTING, MEDIA_RESUME_REQUESTED}) {
        SCOPED_TRACE(state);
        SetState(Rows()[0], state);
        // New in each pass, so one question is expected per state and not a growing total.
        AnswerDialogs answers(wxID_NO);
        frame->Close();
        Settle(50);
        EXPECT_EQ(answers.asked, 1);
        ASSERT_EQ(g_pMainFrm, frame);
        EXPECT_TRUE(frame->IsShown());
    }
    SetState(Rows()[0], MEDIA_PAUSED);
    AnswerDialogs answers(wxID_YES);
    // Takes the menu's way out this time, which has to ask the same question as Close.
    wxCommandEvent quit(wxEVT_MENU, ID_FILE_EXIT);
    frame->ProcessWindowEvent(quit);
    Settle(50);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(g_pMainFrm, nullptr);
}

TEST_F(MainFrameTest, ClosingEndsRunningAndPausedEnginesAndDetachesTheWindows)
{
    CMainFrame* frame = OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    paths.push_back(m_bundle->Root() + "/b.mp4");
    AddAndWait(List(), paths);
    const auto rows = Rows();

    // The test owns the runners and the rows hold only raw pointers, so the runners outlive the
    // frame and can be examined after it has closed.
    std::vector<std::unique_ptr<ZunRedir>> runners;
    for (size_t index = 0; index < rows.size(); ++index) {
        runners.push_back(std::make_unique<ZunRedir>());
        wxArrayString argv;
        argv.push_back("/bin/sleep");
        // Long enough that a child missing at the checks was ended by the closing and did not
        // simply finish.
        argv.push_back("30");
        ASSERT_TRUE(runners.back()->StartChildProcess(argv, ""));
        runners.back()->SetLogWnd(frame->GetLogWnd());
        runners.back()->SetStatusWnd(frame->GetStatusWnd());
        List()->GetMediaItemData(rows[index])->m_pRedir = runners.back().get();
    }
    SetState(rows[0], MEDIA_CONVERTING);
    // The child is really stopped, not just marked as paused. A stopped process does not act on a
    // plain termination signal until it is continued, so ending it takes more than ending a
    // running one.
    ASSERT_TRUE(runners[1]->SuspendChildProcess());
    SetState(rows[1], MEDIA_PAUSED);

    AnswerDialogs answers(wxID_YES);
    frame->Close();
    EXPECT_TRUE(fwtest::PumpUntil([] { return g_pMainFrm == nullptr; })) << "the window stays";
    EXPECT_EQ(answers.asked, 1);
    for (const auto& runner : runners) {
        EXPECT_FALSE(runner->IsChildRunning());
        // The runners still exist while the windows do not. A pointer left in them would lead the
        // next line of engine output into a destroyed window.
        EXPECT_EQ(runner->GetLogWnd(), nullptr);
        EXPECT_EQ(runner->GetStatusWnd(), nullptr);
        const pid_t pid = static_cast<pid_t>(runner->GetPid());
        // Signal 0 only asks whether the process exists. A child that has ended still counts as
        // existing until it has been waited for, so this also shows that it was reaped.
        EXPECT_TRUE(fwtest::PumpUntil([pid] { return ::kill(pid, 0) != 0; })) << "the engine is gone";
    }
}

TEST_F(MainFrameTest, QuitMenuItemClosesThroughTheSameQuestion)
{
    CMainFrame* frame = OpenFrame();
    EXPECT_NE(frame->GetMenuBar()->FindItem(ID_FILE_EXIT), nullptr);
    wxArrayString paths;
    paths.push_back(m_bundle->Root() + "/a.mp4");
    AddAndWait(List(), paths);
    SetState(Rows()[0], MEDIA_CONVERTING);
    AnswerDialogs answers(wxID_NO);
    wxCommandEvent quit(wxEVT_MENU, ID_FILE_EXIT);
    frame->ProcessWindowEvent(quit);
    Settle();
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(g_pMainFrm, frame);
    // Back to idle, so that a later close does not ask again.
    SetState(Rows()[0], MEDIA_IDLE);
}

// Leaves <build>/test-tmp/mainwindow-screenshot.png for a person to look at.
TEST_F(MainFrameTest, Screenshot)
{
    wxArrayString paths;
    paths.push_back(m_bundle->MakeClip("Beach Walk.mp4", 3));
    paths.push_back(m_bundle->MakeClip("interview.mp4", 2));
    paths.push_back(m_bundle->MakeClip("Birthday Party.mp4", 4));
    paths.push_back(m_bundle->MakeJunk("damaged.avi"));
    // The skin has to be in place before the frame opens and reads it.
    m_bundle->UseBuiltDefaultSkin();
    CMainFrame* frame = OpenFrame();
    // The picture is of the whole screen, so the window goes to its corner.
    frame->Move(0, 0);
    AddAndWait(List(), paths);
    Ctrl()->SelectItem(Rows()[1]);
    frame->GetStatusWnd()->WriteText("Ready");
    Settle();
    // One folder above the bundle's root, so the picture is not inside the temporary bundle.
    const wxString shot = m_bundle->Root() + "/../mainwindow-screenshot.png";
    if (fwtest::RunShell("command -v import >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    // The quotes keep a path with spaces together as one argument for the shell.
    EXPECT_EQ(fwtest::RunShell(("import -window root '" + shot + "'").ToStdString()), 0);
    EXPECT_TRUE(wxFileExists(shot));
    std::printf("screenshot: %s\n", wxFileName(shot).GetAbsolutePath().utf8_str().data());
}
