// The preview panel in the real main window over a temporary bundle: it plays the conversion
// list's selected row, keeps playing when that row is selected again, and stops when another row
// is selected (which also drops the text on a row that could not be played), when conversions
// start and before rows are removed or the list cleared. Leaves a
// screenshot of a playing preview as <build>/preview-screenshot.png.
#include "controls/AButton.h"
#include "preview/CPlayerWnd.h"
#include "player/PlayerInterface.h"
#include "preview/SDLPanel.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/MainWindowIds.h"
#include "ui/mainwindow/MainWindowFixture.h"

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/slider.h>

#include <cstdio>

namespace {

// Fixture for previews in the real main window. Its helpers reach every window through g_pMainFrm,
// so a frame must have been opened before they are called, and none may be called once the frame
// is destroyed.
class PreviewInMainWindowTest : public mwtest::FrameTest {
protected:
    PreviewInMainWindowTest() : mwtest::FrameTest("preview_") {}

    CMediaListWnd* List() const { return g_pMainFrm->GetMediaListWnd(); }
    CPlayerWnd* Preview() const { return g_pMainFrm->GetPlayerWnd(); }
    // Asked for anew at each use, because removing or clearing rows changes what the list holds.
    std::vector<wxTreeItemId> Rows() const { return List()->GetRows(); }

    // Opens the frame with `count` clips of 6 s and selects the first.
    void OpenWithClips(int count)
    {
        mwtest::OpenFrame();
        wxArrayString paths;
        for (int i = 0; i < count; ++i)
            paths.push_back(m_bundle->MakeClip(wxString::Format("clip%d.mp4", i), 6));
        // The ASSERTs here return from this helper only, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        ASSERT_EQ(List()->AddFileList(paths), static_cast<size_t>(count));
        mwtest::WaitForAdds(List());
        ASSERT_EQ(Rows().size(), static_cast<size_t>(count));
        Select(Rows()[0]);
    }

    void Select(const wxTreeItemId& row)
    {
        // Unselecting first makes `row` the sole selection whatever was selected before.
        List()->GetListCtrl()->UnselectAll();
        List()->GetListCtrl()->SelectItem(row);
        mwtest::Settle();
    }

    void PressPlay()
    {
        // Button states are refreshed by update-UI events, normally in idle time. Running them now
        // makes the check below see the state that belongs to the present selection.
        Preview()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_TRUE(Preview()->GetButton(CPlayerWnd::ID_PLAY)->IsButtonEnabled());
        // The event goes straight to the panel and not through the button, so a disabled button
        // would not hold it back; hence the check above.
        wxCommandEvent click(wxEVT_BUTTON, CPlayerWnd::ID_PLAY);
        Preview()->GetEventHandler()->ProcessEvent(click);
        // A position past 0.3 s shows that the clock really runs. It also gives meaning to the
        // later checks for 0.0, which could not tell a stopped playback from one that never moved.
        ASSERT_TRUE(fwtest::PumpUntil([this] { return Preview()->IsPlaying() && avp_get_cur_pos() > 0.3; }, 8000))
            << "the selected row did not play";
    }
};

TEST_F(PreviewInMainWindowTest, PlaysTheSelectedRowUntilAnotherIsSelected)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithClips(2));
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    EXPECT_EQ(Preview()->GetPlayingItem(), List()->GetMediaItemData(Rows()[0]));
    // Selecting the row that plays again keeps it playing.
    List()->MediaListItemChangedHandler(Rows()[0]);
    // Lets any events that the repeated selection left behind run, so that a late stop would show
    // in the next check.
    mwtest::Settle();
    EXPECT_TRUE(Preview()->IsPlaying());
    Select(Rows()[1]);
    EXPECT_FALSE(Preview()->IsPlaying());
    EXPECT_EQ(Preview()->GetPlayingItem(), nullptr);
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
}

TEST_F(PreviewInMainWindowTest, WhyARowCouldNotBePlayedGoesWhenAnotherIsSelected)
{
    mwtest::OpenFrame();
    wxArrayString paths;
    paths.push_back(m_bundle->MakeClip("clip.mp4", 6));
    const wxString broken = m_bundle->Root() + "/broken.mp4";
    {
        // The inner block closes the file before the list gets to read it.
        wxFile out;
        ASSERT_TRUE(out.Create(broken, true)) << broken;
        out.Write(wxString("These are no moving pictures."));
    }
    paths.push_back(broken);
    List()->AddFileList(paths);
    mwtest::WaitForAdds(List());
    ASSERT_EQ(Rows().size(), 2u);
    Select(Rows()[1]);
    // PressPlay() cannot serve here: it waits for a playback, and this row never starts one.
    Preview()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxCommandEvent click(wxEVT_BUTTON, CPlayerWnd::ID_PLAY);
    Preview()->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(fwtest::PumpUntil([this] { return !Preview()->GetVideoPanel()->GetMessage().empty(); }, 8000))
        << "the unplayable row said nothing";
    // Selected again, the row keeps its text.
    List()->MediaListItemChangedHandler(Rows()[1]);
    EXPECT_FALSE(Preview()->GetVideoPanel()->GetMessage().empty());
    // Another row selected: the text was about the other one.
    Select(Rows()[0]);
    EXPECT_TRUE(Preview()->GetVideoPanel()->GetMessage().empty());
    ASSERT_NO_FATAL_FAILURE(PressPlay());
}

TEST_F(PreviewInMainWindowTest, StartingConversionsStopsThePreview)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithClips(1));
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    // Must exist before the encode event, since a modal dialog opened while that event is
    // processed would hold the test there.
    mwtest::AnswerDialogs answers(wxID_OK);
    wxCommandEvent encode(wxEVT_BUTTON, ID_BTN_ENCODE);
    List()->GetEventHandler()->ProcessEvent(encode);
    // Checked without handling further events: the preview has to be stopped by the time the
    // encode handler returns.
    EXPECT_FALSE(Preview()->IsPlaying());
    // While conversions are queued or running, Play stays disabled.
    Preview()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // The conversion may already be over here, and then Play's state is left unchecked.
    if (List()->IsEncoding(true)) {
        EXPECT_FALSE(Preview()->GetButton(CPlayerWnd::ID_PLAY)->IsButtonEnabled());
    }
    List()->StopEncoding();
}

TEST_F(PreviewInMainWindowTest, RemovingOrClearingRowsStopsThePreviewFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithClips(2));
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    // Acts on the first row, still selected and playing since OpenWithClips(); the second clip is
    // what remains to play afterwards.
    wxCommandEvent remove(wxEVT_BUTTON, ID_BTN_REMOVE);
    List()->GetEventHandler()->ProcessEvent(remove);
    mwtest::Settle();
    EXPECT_FALSE(Preview()->IsPlaying());
    EXPECT_EQ(Preview()->GetPlayingItem(), nullptr);
    ASSERT_EQ(Rows().size(), 1u);

    Select(Rows()[0]);
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    wxCommandEvent clear(wxEVT_BUTTON, ID_BTN_CLEAR);
    List()->GetEventHandler()->ProcessEvent(clear);
    mwtest::Settle();
    EXPECT_FALSE(Preview()->IsPlaying());
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PreviewInMainWindowTest, ClosingTheWindowWhilePlayingEndsThePlayback)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithClips(1));
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    // From here on only g_pMainFrm itself and the avp_ functions are used, as Preview() and List()
    // would go through a null frame.
    mwtest::DestroyFrame(g_pMainFrm);
    EXPECT_EQ(g_pMainFrm, nullptr);
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
    EXPECT_EQ(avp_lock(), nullptr);
    // The lock is released even though avp_lock() gave no surface.
    avp_unlock();
}

// Leaves <build>/preview-screenshot.png for a person to look at.
TEST_F(PreviewInMainWindowTest, Screenshot)
{
    m_bundle->UseBuiltDefaultSkin();
    mwtest::OpenFrame();
    g_pMainFrm->Move(0, 0);
    wxArrayString paths;
    paths.push_back(m_bundle->MakeClip("Harbour at dusk.mp4", 6));
    paths.push_back(m_bundle->MakeClip("Birthday Party.mp4", 4));
    List()->AddFileList(paths);
    mwtest::WaitForAdds(List());
    ASSERT_FALSE(Rows().empty());
    Select(Rows()[0]);
    ASSERT_NO_FATAL_FAILURE(PressPlay());
    fwtest::PumpUntil([] { return avp_get_cur_pos() > 1.5; }, 4000);
    // On the slider's scale of 0 to 100, a 6 s clip at 1.5 s stands near 25, so a value above 10
    // leaves room for a slider that lags a little.
    EXPECT_TRUE(fwtest::PumpUntil([this] { return Preview()->GetSlider()->GetValue() > 10; }))
        << "the slider did not follow, at " << Preview()->GetSlider()->GetValue();
    mwtest::Settle();
    // GetPath() drops the last part of the bundle's path, which puts the picture beside the bundle
    // folder: /b/bundle gives /b/preview-screenshot.png.
    const wxString shot = wxFileName(wxString(fwtest::BundleDir())).GetPath() + "/preview-screenshot.png";
    // Skipping this late keeps the playback and slider checks above in force on machines without
    // the tool.
    if (fwtest::RunShell("command -v import >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    // This takes the whole screen, not just the window; the quotes keep a path with spaces in one
    // argument.
    EXPECT_EQ(fwtest::RunShell(("import -window root '" + shot + "'").ToStdString()), 0);
    EXPECT_TRUE(wxFileExists(shot));
    std::printf("screenshot: %s\n", shot.utf8_str().data());
}

} // namespace
