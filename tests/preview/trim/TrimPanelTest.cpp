// The trim panel and the trim dialog under Xvfb over generated clips whose pictures show their
// own index: begin and end kept within the row, the buttons' rules, the second steps (from where
// the playback stands) and the slider moving the picture while paused, Set begin and Set end,
// the end of the media and Stop (slider and time back at the start together), files
// that cannot be played, where the markers go, the dialog's OK, Cancel, Reset and close box
// (its playback gone at once), the preview stopped when the dialog opens, the sound output free
// for each playback whichever panel played last, and a screenshot of the dialog
// (<build>/trim-dialog-screenshot.png).
#include "app/ZunLanguage.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "convert/probe/MediaItemData.h"
#include "preview/CPlayerWnd.h"
#include "preview/CTrimDlg.h"
#include "preview/CTrimPanel.h"
#include "player/PlayerInterface.h"
#include "preview/SDLPanel.h"
#include "preview/support/PanelBundle.h"
#include "player/support/PreviewMedia.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

using namespace fwtest;

namespace {

int IndexAt(double seconds) { return static_cast<int>(std::lround(seconds * kIndexedRate)); }

struct Rules {
    bool play, pause, stop, slider, setBegin, setEnd, previous, next;
    bool operator==(const Rules& o) const
    {
        return play == o.play && pause == o.pause && stop == o.stop && slider == o.slider && setBegin == o.setBegin &&
               setEnd == o.setEnd && previous == o.previous && next == o.next;
    }
};

std::ostream& operator<<(std::ostream& out, const Rules& r)
{
    return out << "play " << r.play << ", pause " << r.pause << ", stop " << r.stop << ", slider " << r.slider
               << ", set begin " << r.setBegin << ", set end " << r.setEnd << ", previous " << r.previous << ", next "
               << r.next;
}

void Click(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

void Scroll(CTrimPanel* panel, wxEventType type)
{
    wxScrollEvent scroll(type, CTrimPanel::ID_SLIDER, panel->GetSlider()->GetValue(), wxHORIZONTAL);
    scroll.SetEventObject(panel->GetSlider());
    panel->GetSlider()->GetEventHandler()->ProcessEvent(scroll);
}

Rules RulesOf(CTrimPanel* panel)
{
    panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    auto on = [panel](int id) { return panel->GetButton(id)->IsButtonEnabled(); };
    return {on(CTrimPanel::ID_PLAY),
            on(CTrimPanel::ID_PAUSE),
            on(CTrimPanel::ID_STOP),
            panel->GetSlider()->IsEnabled(),
            panel->GetSetBeginButton()->IsEnabled(),
            panel->GetSetEndButton()->IsEnabled(),
            on(CTrimPanel::ID_PREVIOUS_SECOND),
            on(CTrimPanel::ID_NEXT_SECOND)};
}

// Plays the panel's row and waits until its first picture is out.
::testing::AssertionResult PlayAndWait(CTrimPanel* panel)
{
    panel->Play();
    if (!PumpUntil([panel] { return panel->IsPlaying() && ShownIndex() >= 0 && fw::GetPlaybackStats().picturesShown > 0; }, 8000))
        return ::testing::AssertionFailure() << "the row did not play";
    return ::testing::AssertionSuccess();
}

// Pauses and waits until the panel is paused and shows the paused position.
void Pause(CTrimPanel* panel)
{
    Click(panel, CTrimPanel::ID_PAUSE);
    EXPECT_TRUE(PumpUntil([panel] { return panel->IsPaused(); })) << "the panel did not pause";
    PumpPending();
}

// A paused playback goes to `seconds` and shows the picture there (as a user pausing there
// would have it).
::testing::AssertionResult ShowPausedAt(double seconds)
{
    fw::SeekToPicture(seconds);
    if (!PumpUntil([seconds] { return ShownIndex() == IndexAt(seconds) && !fw::GetPlaybackStats().seeking; }, 5000))
        return ::testing::AssertionFailure() << "shown " << ShownIndex() << " for " << seconds << " s";
    return ::testing::AssertionSuccess();
}

// Runs `dialog` modally while `drive` works it from inside its modal loop; `drive` ends it (or
// the dialog is cancelled when it did not).
int RunModal(CTrimDlg& dialog, const std::function<void(CTrimDlg&)>& drive)
{
    dialog.CallAfter([&dialog, drive] {
        drive(dialog);
        if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    });
    return dialog.ShowModal();
}

// After its modal run: once all that its playback posted before it ended has run, the dialog's
// panel is idle (nothing plays, no picture, only Play enabled) and no playback is left.
void ExpectIdleWithoutPlayback(CTrimDlg& dialog)
{
    ASSERT_TRUE(PumpPending());
    CTrimPanel* panel = dialog.GetTrimPanel();
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(panel->GetVideoPanel()->GetScreen(), nullptr);
    EXPECT_EQ(RulesOf(panel), (Rules{true, false, false, false, false, false, false, false}));
    EXPECT_FALSE(fw::GetPlaybackStats().opened) << "a playback is left";
}

class TrimPanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_media = new PreviewMedia(ScratchDir("trim_panel_media")); }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
    }

    void SetUp() override
    {
        m_bundle = std::make_unique<PanelBundle>("trim_panel");
        m_frame = new wxFrame(nullptr, wxID_ANY, "trim", wxPoint(20, 20), wxDefaultSize);
        m_frame->SetClientSize(600, 500);
        m_frame->Show();
        PumpPending();
    }

    void TearDown() override
    {
        m_frame->Destroy();
        PumpPending();
        m_bundle.reset();
    }

    // A row record for `path` of `seconds`.
    MediaItemData* Row(const std::string& path, int seconds)
    {
        m_rows.push_back(std::make_unique<MediaItemData>());
        MediaItemData* row = m_rows.back().get();
        row->m_strSrcPath = wxString::FromUTF8(path);
        row->m_nDuration = seconds;
        return row;
    }

    // A trim panel in the frame, for `row`.
    CTrimPanel* Panel(MediaItemData* row)
    {
        auto* panel = new CTrimPanel(row, m_frame, CTrimDlg::ID_TRIM_PANEL);
        panel->LoadSkin(g_skinMgr.GetCurSkinPath());
        panel->SetSize(panel->GetNeededSize());
        PumpPending();
        return panel;
    }

    static PreviewMedia* s_media;
    std::unique_ptr<PanelBundle> m_bundle;
    std::vector<std::unique_ptr<MediaItemData>> m_rows;
    wxFrame* m_frame = nullptr;
};

PreviewMedia* TrimPanelTest::s_media = nullptr;

TEST_F(TrimPanelTest, BeginAndEndStayWithinTheRow)
{
    struct Case {
        int rowSeconds;
        long start, duration;
        long begin, end;
    };
    const Case cases[] = {
        {95, 10, 0, 10, 95},    // no duration: the rest of the row
        {95, 10, 20, 10, 30},
        {95, 0, 0, 0, 95},
        {95, 0, 95, 0, 95},
        {95, 30, -3, 30, 95},   // a negative duration counts as none
        {95, 90, 20, 90, 95},   // past the end: the end of the row
        {95, -5, 10, 0, 5},     // before the start: the start of the row
        {95, 100, 0, 94, 95},   // a start past the end keeps the last second
        {95, 95, 10, 94, 95},
        {95, 40, 40 - 40, 40, 95},
        {1, 0, 0, 0, 1},
        {0, 10, 20, 0, 0},      // shorter than a second: nothing to choose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.rowSeconds << " s, start " << c.start << ", duration " << c.duration);
        CTrimPanel* panel = Panel(Row("/nowhere/clip.mp4", c.rowSeconds));
        panel->SetTrimTimes(c.start, c.duration);
        EXPECT_EQ(panel->GetBegin(), c.begin);
        EXPECT_EQ(panel->GetEnd(), c.end);
        long start = -1, duration = -1;
        panel->GetTrimTimes(start, duration);
        EXPECT_EQ(start, c.begin);
        EXPECT_EQ(duration, c.end - c.begin);
        EXPECT_EQ(panel->GetSlider()->GetMax(), std::max(1, c.rowSeconds));
        // Reset spans the whole row.
        panel->SetTrimTimes(0, 0);
        EXPECT_EQ(panel->GetBegin(), 0);
        EXPECT_EQ(panel->GetEnd(), c.rowSeconds);
        panel->Destroy();
    }
}

TEST_F(TrimPanelTest, ButtonsFollowTheirRules)
{
    CTrimPanel* panel = Panel(Row(s_media->Clip(10), 10));
    EXPECT_EQ(panel->GetTimeLabel(), "00:00:00");
    struct Step {
        const char* situation;
        std::function<void()> apply;
        Rules expected;
    };
    const Step steps[] = {
        {"idle", [] {}, {true, false, false, false, false, false, false, false}},
        {"playing at 0", [&] { ASSERT_TRUE(PlayAndWait(panel)); panel->GetSlider()->SetValue(0); }, {false, true, true, true, true, false, false, false}},
        {"paused at 0", [&] { Pause(panel); panel->GetSlider()->SetValue(0); }, {true, false, true, true, true, false, true, true}},
        {"slider 5, end 3", [&] { panel->SetTrimTimes(0, 3); panel->GetSlider()->SetValue(5); }, {true, false, true, true, false, true, true, true}},
        {"slider 5, begin 7", [&] { panel->SetTrimTimes(7, 0); }, {true, false, true, true, true, false, true, true}},
        {"slider 5, begin 2, end 8", [&] { panel->SetTrimTimes(2, 6); }, {true, false, true, true, true, true, true, true}},
        {"slider at the end", [&] { panel->GetSlider()->SetValue(8); }, {true, false, true, true, false, true, true, true}},
        {"slider at the begin", [&] { panel->GetSlider()->SetValue(2); }, {true, false, true, true, true, false, true, true}},
        {"playing again", [&] { Click(panel, CTrimPanel::ID_PLAY); ASSERT_TRUE(PumpUntil([panel] { return !panel->IsPaused(); })); panel->GetSlider()->SetValue(5); }, {false, true, true, true, true, true, false, false}},
        {"stopped", [&] { Click(panel, CTrimPanel::ID_STOP); }, {true, false, false, false, false, false, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.situation);
        step.apply();
        EXPECT_EQ(RulesOf(panel), step.expected);
    }
    // A click that waited while the rule changed does nothing.
    panel->SetTrimTimes(2, 6);
    Click(panel, CTrimPanel::ID_SET_BEGIN);
    Click(panel, CTrimPanel::ID_SET_END);
    Click(panel, CTrimPanel::ID_NEXT_SECOND);
    EXPECT_EQ(panel->GetBegin(), 2);
    EXPECT_EQ(panel->GetEnd(), 8);
    EXPECT_EQ(panel->GetSlider()->GetValue(), 0);
}

TEST_F(TrimPanelTest, SecondStepsMoveThePictureWhilePaused)
{
    // One key picture: a seek to a key picture would always show the first picture.
    CTrimPanel* panel = Panel(Row(s_media->OneKeyPicture(8), 8));
    ASSERT_TRUE(PlayAndWait(panel));
    Pause(panel);
    // Steps go from where the playback stands: from the start.
    ASSERT_TRUE(ShowPausedAt(0.0));
    panel->GetSlider()->SetValue(0);
    for (int step : {+1, +1, +1, -1, +1, +1, -1}) {
        const int target = panel->GetSlider()->GetValue() + step;
        Click(panel, step > 0 ? CTrimPanel::ID_NEXT_SECOND : CTrimPanel::ID_PREVIOUS_SECOND);
        SCOPED_TRACE(target);
        EXPECT_EQ(panel->GetSlider()->GetValue(), target);
        EXPECT_EQ(panel->GetTimeLabel(), wxString::Format("00:00:%02d", target));
        ASSERT_TRUE(PumpUntil([target] { return ShownIndex() == IndexAt(target); }, 4000)) << "shown " << ShownIndex();
        EXPECT_TRUE(panel->IsPaused());
        EXPECT_DOUBLE_EQ(avp_get_cur_pos(), target);
    }
    // The picture reaches the video panel too.
    EXPECT_TRUE(PumpUntil([panel] { return panel->GetVideoPanel()->GetShownPicture().IsOk(); }));

    // Still paused a while later, at the same place.
    PumpEvents(300);   // not a wait: a while for the picture to stay
    EXPECT_EQ(ShownIndex(), IndexAt(3));
    EXPECT_EQ(panel->GetTimeLabel(), "00:00:03");
    EXPECT_EQ(panel->GetSlider()->GetValue(), 3);

    // The first and the last second are as far as the steps go.
    for (int i = 0; i < 6; ++i)
        Click(panel, CTrimPanel::ID_NEXT_SECOND);
    EXPECT_EQ(panel->GetSlider()->GetValue(), 8);
    ASSERT_TRUE(PumpUntil([] { return ShownIndex() == IndexAt(8) - 1; }, 4000)) << "the last picture, shown " << ShownIndex();
    EXPECT_TRUE(panel->IsPlaying()) << "paused at the end is no end of the playback";
}

TEST_F(TrimPanelTest, ASecondStepGoesFromWhereThePlaybackStands)
{
    CTrimPanel* panel = Panel(Row(s_media->OneKeyPicture(8), 8));
    ASSERT_TRUE(PlayAndWait(panel));
    Pause(panel);
    struct Case {
        double from;
        int button;
        double to;
        int slider;
        const char* time;
    };
    const Case cases[] = {
        {3.52, CTrimPanel::ID_PREVIOUS_SECOND, 2.52, 2, "00:00:02"},
        {3.52, CTrimPanel::ID_NEXT_SECOND, 4.52, 4, "00:00:04"},
        {6.96, CTrimPanel::ID_NEXT_SECOND, 7.96, 7, "00:00:07"},
        {0.48, CTrimPanel::ID_PREVIOUS_SECOND, 0.0, 0, "00:00:00"},   // no further than the start
        {7.60, CTrimPanel::ID_NEXT_SECOND, 8.0, 8, "00:00:08"},       // nor the end: the last picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " s, " << (c.button == CTrimPanel::ID_NEXT_SECOND ? "next" : "previous"));
        ASSERT_TRUE(ShowPausedAt(c.from));
        Click(panel, c.button);
        EXPECT_NEAR(avp_get_cur_pos(), c.to, 1e-3);
        EXPECT_EQ(panel->GetSlider()->GetValue(), c.slider);
        EXPECT_EQ(panel->GetTimeLabel(), c.time);
        const int picture = std::min(IndexAt(c.to), IndexAt(8.0) - 1);
        EXPECT_TRUE(PumpUntil([picture] { return ShownIndex() == picture; }, 4000)) << "shown " << ShownIndex();
        EXPECT_TRUE(panel->IsPaused());
    }
}

TEST_F(TrimPanelTest, ReleasingTheSliderWhilePausedShowsTheNewPictureAndStaysPaused)
{
    CTrimPanel* panel = Panel(Row(s_media->OneKeyPicture(8), 8));
    ASSERT_TRUE(PlayAndWait(panel));
    Pause(panel);
    Scroll(panel, wxEVT_SCROLL_THUMBTRACK);
    panel->GetSlider()->SetValue(6);
    Scroll(panel, wxEVT_SCROLL_THUMBRELEASE);
    ASSERT_TRUE(PumpUntil([] { return ShownIndex() == IndexAt(6); }, 4000)) << "shown " << ShownIndex();
    PumpEvents(300);   // not a wait: a while for the pause to hold
    EXPECT_TRUE(panel->IsPaused());
    EXPECT_EQ(ShownIndex(), IndexAt(6));
    EXPECT_DOUBLE_EQ(avp_get_cur_pos(), 6.0);
    EXPECT_EQ(panel->GetTimeLabel(), "00:00:06");
    EXPECT_EQ(panel->GetSlider()->GetValue(), 6);

    // Released while playing: the playback goes on from the new place.
    Click(panel, CTrimPanel::ID_PLAY);
    Scroll(panel, wxEVT_SCROLL_THUMBTRACK);
    panel->GetSlider()->SetValue(2);
    Scroll(panel, wxEVT_SCROLL_THUMBRELEASE);
    ASSERT_TRUE(PumpUntil([] { return avp_get_cur_pos() > 2.3 && avp_get_cur_pos() < 4.0; }, 4000)) << avp_get_cur_pos();
    EXPECT_FALSE(panel->IsPaused());
}

TEST_F(TrimPanelTest, SetBeginAndSetEndTakeTheSliderValue)
{
    CTrimPanel* panel = Panel(Row(s_media->Clip(8), 8));
    ASSERT_TRUE(PlayAndWait(panel));
    Pause(panel);
    ASSERT_TRUE(ShowPausedAt(0.0));
    panel->GetSlider()->SetValue(0);
    Click(panel, CTrimPanel::ID_NEXT_SECOND);
    Click(panel, CTrimPanel::ID_NEXT_SECOND);
    Click(panel, CTrimPanel::ID_SET_BEGIN);
    for (int i = 0; i < 3; ++i)
        Click(panel, CTrimPanel::ID_NEXT_SECOND);
    Click(panel, CTrimPanel::ID_SET_END);
    long start = 0, duration = 0;
    panel->GetTrimTimes(start, duration);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(duration, 3);
    // End before begin cannot be had: at the begin, Set end does nothing.
    Click(panel, CTrimPanel::ID_PREVIOUS_SECOND);
    Click(panel, CTrimPanel::ID_PREVIOUS_SECOND);
    Click(panel, CTrimPanel::ID_PREVIOUS_SECOND);
    EXPECT_EQ(panel->GetSlider()->GetValue(), 2);
    Click(panel, CTrimPanel::ID_SET_END);
    EXPECT_EQ(panel->GetEnd(), 5);
    // A new begin past the end is refused too.
    panel->GetSlider()->SetValue(6);
    Click(panel, CTrimPanel::ID_SET_BEGIN);
    EXPECT_EQ(panel->GetBegin(), 2);
}

TEST_F(TrimPanelTest, TheEndOfTheMediaStopsThePlayback)
{
    CTrimPanel* panel = Panel(Row(s_media->Clip(2), 2));
    ASSERT_TRUE(PlayAndWait(panel));
    ASSERT_TRUE(PumpUntil([panel] { return !panel->IsPlaying(); }, 6000));
    EXPECT_EQ(panel->GetSlider()->GetValue(), 0);
    EXPECT_EQ(panel->GetVideoPanel()->GetScreen(), nullptr);
    EXPECT_EQ(RulesOf(panel), (Rules{true, false, false, false, false, false, false, false}));
    // And plays again.
    ASSERT_TRUE(PlayAndWait(panel));
}

TEST_F(TrimPanelTest, StoppedTheSliderAndTheTimeAgreeAtTheStart)
{
    struct Case {
        const char* how;
        bool byButton;
    };
    for (const Case c : {Case{"the end of the media", false}, Case{"the Stop button", true}}) {
        SCOPED_TRACE(c.how);
        CTrimPanel* panel = Panel(Row(s_media->Clip(2), 2));
        ASSERT_TRUE(PlayAndWait(panel));
        ASSERT_TRUE(PumpUntil([panel] { return panel->GetTimeLabel() == "00:00:01"; }, 5000)) << "the time did not move";
        if (c.byButton)
            Click(panel, CTrimPanel::ID_STOP);
        ASSERT_TRUE(PumpUntil([panel] { return !panel->IsPlaying(); }, 6000));
        EXPECT_EQ(panel->GetSlider()->GetValue(), 0);
        EXPECT_EQ(panel->GetTimeLabel(), "00:00:00");
        panel->Destroy();
    }
}

TEST_F(TrimPanelTest, AFileThatCannotBePlayedLeavesThePanelIdle)
{
    CTrimPanel* panel = Panel(Row(s_media->Corrupt(), 5));
    panel->Play();
    ASSERT_TRUE(PumpUntil([panel] { return !panel->GetVideoPanel()->GetMessage().empty(); }, 5000));
    EXPECT_EQ(panel->GetVideoPanel()->GetMessage(), g_language.GetString(672));
    EXPECT_FALSE(panel->IsPlaying());
    EXPECT_EQ(RulesOf(panel), (Rules{true, false, false, false, false, false, false, false}));
    // The markers can still be reset.
    panel->SetTrimTimes(1, 2);
    panel->SetTrimTimes(0, 0);
    EXPECT_EQ(panel->GetBegin(), 0);
    EXPECT_EQ(panel->GetEnd(), 5);
}

TEST_F(TrimPanelTest, MarkersStandOverTheirSeconds)
{
    struct Case {
        int x, width, range;
        long begin, end;
        int beginX, endX;
    };
    const Case cases[] = {
        {10, 380, 95, 0, 95, 10, 380},
        {10, 380, 95, 50, 60, 10 + 189, 10 + 227 + 10},
        {10, 60, 95, 10, 11, 14, 14 + 11},      // closer than the end marker's width
        {10, 60, 95, 10, 12, 14, 25},           // exactly its width apart: moved as well
        {10, 60, 95, 10, 40, 14, 10 + 16 + 10},
        {10, 380, 0, 0, 0, 0, 0},               // no range: nowhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " over " << c.range);
        const CTrimPanel::MarkerPlacement at = CTrimPanel::PlaceMarkers(c.x, c.width, c.range, c.begin, c.end, 11);
        EXPECT_EQ(at.beginX, c.beginX);
        EXPECT_EQ(at.endX, c.endX);
    }
}

TEST_F(TrimPanelTest, LayoutKeepsTheVideoWideAndTheControlsApart)
{
    CTrimPanel* panel = Panel(Row(s_media->Clip(3), 3));
    const wxSize size = panel->GetSize();
    EXPECT_GE(size.x, 400);
    EXPECT_GE(size.y, 330);
    const wxRect video = panel->GetVideoPanel()->GetRect();
    EXPECT_EQ(video.GetPosition(), wxPoint(11, 15));
    EXPECT_EQ(video.width % 4, 0);
    EXPECT_EQ(video.width, (size.x - 20) / 4 * 4);
    EXPECT_EQ(video.height, video.width * 9 / 16);
    const wxRect slider = panel->GetSlider()->GetRect();
    const AButton* play = panel->GetButton(CTrimPanel::ID_PLAY);
    const int row = size.y + 2 - play->GetSize().y - 10;
    EXPECT_EQ(play->GetPosition(), wxPoint(10, row));
    EXPECT_EQ(panel->GetButton(CTrimPanel::ID_NEXT_SECOND)->GetPosition().x, 10 + 4 * (play->GetSize().x + 4));
    EXPECT_LT(slider.GetBottom(), row);
    // The time above the slider lies below the video panel.
    const int textHeight = panel->GetTextExtent("00:00:00").y;
    EXPECT_GT(slider.y - 5 - textHeight, video.GetBottom());
    // Set end ends at the right margin, Set begin beside it, both clear of the image buttons.
    const wxRect setBegin = panel->GetSetBeginButton()->GetRect();
    const wxRect setEnd = panel->GetSetEndButton()->GetRect();
    EXPECT_EQ(setEnd.GetRight(), size.x - 10 - 1);
    EXPECT_EQ(setBegin.GetRight() + 1 + 5, setEnd.x);
    EXPECT_GT(setBegin.x, panel->GetButton(CTrimPanel::ID_NEXT_SECOND)->GetRect().GetRight());
    EXPECT_EQ(setBegin.y + setBegin.height / 2, row + play->GetSize().y / 2) << "centred on the button row";
    EXPECT_EQ(panel->GetButton(CTrimPanel::ID_PREVIOUS_SECOND)->GetToolTipText(), g_language.GetString(722));
    EXPECT_EQ(panel->GetButton(CTrimPanel::ID_NEXT_SECOND)->GetToolTipText(), g_language.GetString(723));
    EXPECT_EQ(panel->GetSetBeginButton()->GetLabel(), g_language.GetString(724));
    EXPECT_EQ(panel->GetSetEndButton()->GetLabel(), g_language.GetString(725));
    EXPECT_EQ(panel->GetSetEndButton()->GetToolTipText(), g_language.GetString(730));
}

TEST_F(TrimPanelTest, DialogHandsBackTheChosenPartWithOk)
{
    MediaItemData* row = Row(s_media->Clip(8), 8);
    CTrimDlg dialog(1, 0, row, m_frame);
    EXPECT_EQ(dialog.GetTitle(), g_language.GetString(721));
    const int result = RunModal(dialog, [](CTrimDlg& d) {
        CTrimPanel* panel = d.GetTrimPanel();
        ASSERT_TRUE(PumpUntil([panel] { return panel->IsPlaying(); }, 8000)) << "the dialog plays its row when it opens";
        EXPECT_EQ(panel->GetBegin(), 1);
        EXPECT_EQ(panel->GetEnd(), 8);
        Pause(panel);
        panel->GetSlider()->SetValue(3);
        Click(panel, CTrimPanel::ID_SET_BEGIN);
        panel->GetSlider()->SetValue(6);
        // Set end by the mouse, as a user would.
        d.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        const wxRect button = panel->GetSetEndButton()->GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(button.GetLeft() + button.GetWidth() / 2, button.GetTop() + button.GetHeight() / 2);
        PumpPending();   // the pointer is over the button
        mouse.MouseClick();
        ASSERT_TRUE(PumpUntil([panel] { return panel->GetEnd() == 6; }, 3000)) << "the click on Set end did not arrive";
        Click(&d, CTrimDlg::ID_OK);
    });
    EXPECT_EQ(result, CTrimDlg::ID_OK);
    EXPECT_EQ(dialog.GetStartTime(), 3);
    EXPECT_EQ(dialog.GetDuration(), 3);
    // The playback went with the modal run.
    EXPECT_FALSE(dialog.GetTrimPanel()->IsPlaying());
    EXPECT_EQ(avp_lock(), nullptr);
    avp_unlock();
}

TEST_F(TrimPanelTest, DialogCancelResetAndCloseBox)
{
    MediaItemData* row = Row(s_media->Clip(8), 8);
    {
        CTrimDlg dialog(2, 3, row, m_frame);
        const int result = RunModal(dialog, [](CTrimDlg& d) {
            d.GetTrimPanel()->SetTrimTimes(4, 1);
            Click(&d, CTrimDlg::ID_CANCEL);
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(dialog.GetStartTime(), 2) << "Cancel hands back what it was given";
        EXPECT_EQ(dialog.GetDuration(), 3);
        ExpectIdleWithoutPlayback(dialog);
    }
    {
        CTrimDlg dialog(2, 3, row, m_frame);
        const int result = RunModal(dialog, [](CTrimDlg& d) {
            Click(&d, CTrimDlg::ID_RESET);
            EXPECT_EQ(d.GetTrimPanel()->GetBegin(), 0);
            EXPECT_EQ(d.GetTrimPanel()->GetEnd(), 8);
            Click(&d, CTrimDlg::ID_OK);
        });
        EXPECT_EQ(result, CTrimDlg::ID_OK);
        EXPECT_EQ(dialog.GetStartTime(), 0);
        EXPECT_EQ(dialog.GetDuration(), 8);
    }
    {
        // The close box while playing: the playback is gone as soon as the modal run ends.
        CTrimDlg dialog(2, 3, row, m_frame);
        const int result = RunModal(dialog, [](CTrimDlg& d) {
            ASSERT_TRUE(PumpUntil([&d] { return d.GetTrimPanel()->IsPlaying() && avp_get_cur_pos() > 0.2; }, 8000));
            d.Close();
        });
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_EQ(dialog.GetStartTime(), 2) << "the close box cancels";
        EXPECT_EQ(dialog.GetDuration(), 3);
        EXPECT_FALSE(dialog.GetTrimPanel()->IsPlaying());
        EXPECT_EQ(avp_get_cur_pos(), 0.0);
        EXPECT_EQ(avp_lock(), nullptr);
        avp_unlock();
        ExpectIdleWithoutPlayback(dialog);
    }
    // Nothing of those playbacks arrives once their dialogs are gone either.
    EXPECT_TRUE(PumpPending());
    EXPECT_FALSE(fw::GetPlaybackStats().opened) << "a playback is left";
    EXPECT_EQ(avp_lock(), nullptr);
    avp_unlock();
}

TEST_F(TrimPanelTest, DestroyingTheDialogWhilePlayingLeavesNothingBehind)
{
    MediaItemData* row = Row(s_media->Clip(6), 6);
    for (int wait : {0, 5, 40, 150, 600}) {
        SCOPED_TRACE(wait);
        auto* dialog = new CTrimDlg(0, 0, row, m_frame);
        dialog->Show();
        dialog->GetTrimPanel()->Play();
        PumpEvents(wait);   // not a wait: a stop at a different moment each time
        dialog->Destroy();
        PumpPending();
        EXPECT_EQ(avp_get_cur_pos(), 0.0);
        EXPECT_EQ(avp_lock(), nullptr);
        avp_unlock();
    }
}

TEST_F(TrimPanelTest, OpeningTheDialogStopsThePreview)
{
    FakeRows rows;
    auto* preview = new CPlayerWnd(m_frame, wxID_ANY);
    preview->LoadSkin(g_skinMgr.GetCurSkinPath());
    preview->SetSize(290, 305);
    preview->SetPreviewRows(&rows);
    rows.Select(rows.Add(s_media->Clip(6)));
    Click(preview, CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(PumpUntil([preview] { return preview->IsPlaying(); }, 8000));
    MediaItemData* row = Row(s_media->Clip(6), 6);
    CTrimDlg dialog(0, 0, row, m_frame, preview);
    EXPECT_FALSE(preview->IsPlaying());
    const int result = RunModal(dialog, [](CTrimDlg& d) {
        ASSERT_TRUE(PumpUntil([&d] { return d.GetTrimPanel()->IsPlaying(); }, 8000)) << "the one player is free for the dialog";
        Click(&d, CTrimDlg::ID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    preview->Destroy();
}

// Whichever panel played last, and after the shutter sound of a snapshot, the next playback has
// the sound output: SDL's dummy output here, like a desktop without sound, takes one device at a
// time, so one left open would leave the next playback silent.
TEST_F(TrimPanelTest, EveryPlaybackHasItsSoundWhicheverPanelPlayedLast)
{
    FakeRows rows;
    auto* preview = new CPlayerWnd(m_frame, wxID_ANY);
    preview->LoadSkin(g_skinMgr.GetCurSkinPath());
    preview->SetSize(290, 305);
    preview->SetPreviewRows(&rows);
    MediaItemData* withSound = rows.Add(s_media->Clip(6));
    MediaItemData* silent = rows.Add(s_media->PicturesOnly(4), false);
    MediaItemData* trimRow = Row(s_media->Clip(6), 6);

    const auto sounds = [] {
        return PumpUntil([] {
            const fw::PlaybackStats stats = fw::GetPlaybackStats();
            return stats.hasAudio && stats.soundSecondsPlayed > 0.3;
        }, 8000);
    };
    const auto previewPlays = [&](MediaItemData* row) {
        Click(preview, CPlayerWnd::ID_STOP);
        rows.Select(row);
        Click(preview, CPlayerWnd::ID_PLAY);
        return PumpUntil([preview] { return preview->IsPlaying() && fw::GetPlaybackStats().picturesShown > 0; }, 8000);
    };
    const auto previewSounds = [&] { return previewPlays(withSound) && sounds(); };
    const auto trimSounds = [&] {
        CTrimDlg dialog(0, 0, trimRow, m_frame, preview);
        bool sounded = false;
        RunModal(dialog, [&](CTrimDlg& d) {
            sounded = PumpUntil([&d] { return d.GetTrimPanel()->IsPlaying(); }, 8000) && sounds();
            Click(&d, CTrimDlg::ID_CANCEL);
        });
        return sounded;
    };
    // A snapshot of a row without sound sounds the shutter instead.
    const auto snapshotWithShutter = [&] {
        if (!previewPlays(silent))
            return false;
        Click(preview, CPlayerWnd::ID_SNAPSHOT);
        return true;
    };
    struct Step {
        const char* what;
        std::function<bool()> run;
    };
    const Step steps[] = {
        {"the preview", previewSounds},
        {"the trim dialog after the preview", trimSounds},
        {"the preview after the trim dialog", previewSounds},
        {"the trim dialog again", trimSounds},
        {"the trim dialog twice", trimSounds},
        {"the preview again", previewSounds},
        {"a snapshot with the shutter's sound", snapshotWithShutter},
        {"the trim dialog after the shutter", trimSounds},
        {"another snapshot with the shutter's sound", snapshotWithShutter},
        {"the preview after the shutter", previewSounds},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(step.run()) << "no sound: " << fw::GetPlaybackStats().soundSecondsPlayed << " s played";
    }
    preview->StopPreview();
    preview->Destroy();
}

// Leaves <build>/trim-dialog-screenshot.png for a person to look at.
TEST_F(TrimPanelTest, Screenshot)
{
    MediaItemData* row = Row(s_media->Clip(10), 10);
    CTrimDlg dialog(2, 5, row, m_frame);
    const wxString shot = wxFileName(wxString(BundleDir())).GetPath() + "/trim-dialog-screenshot.png";
    RunModal(dialog, [&shot](CTrimDlg& d) {
        CTrimPanel* panel = d.GetTrimPanel();
        ASSERT_TRUE(PumpUntil([panel] { return panel->IsPlaying() && avp_get_cur_pos() > 0.3; }, 8000));
        Pause(panel);
        panel->GetSlider()->SetValue(3);
        Click(panel, CTrimPanel::ID_NEXT_SECOND);
        PumpUntil([] { return ShownIndex() == IndexAt(4); }, 4000);
        PumpPending();
        if (RunShell("command -v import >/dev/null") == 0) {
            EXPECT_EQ(RunShell(("import -window root '" + shot + "'").ToStdString()), 0);
            std::printf("screenshot: %s\n", shot.utf8_str().data());
        }
        Click(&d, CTrimDlg::ID_OK);
    });
    if (RunShell("command -v import >/dev/null") != 0)
        GTEST_SKIP() << "ImageMagick's import is not installed";
    EXPECT_TRUE(wxFileExists(shot));
}

} // namespace
