// The conversion list's trim command in the real main window over a temporary bundle: its enable
// rule as a table (button, menu item and the check when the command runs), the dialog opened on
// the selected row with its start and duration, OK giving the row's profile copy its start and
// duration and the trim marker, the same values and marker as the option grid gives, Cancel
// changing nothing, and the preview stopped before the dialog plays.
#include "../mainwindow/MainWindowFixture.h"
#include "controls/AButton.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxDRMItemData.h"
#include "convert/probe/MediaItemData.h"
#include "app/CAppPref.h"
#include "convert/profile/CProfile.h"
#include "convert/profile/CProfileFromFile.h"
#include "support/TestEnv.h"
#include "preview/CPlayerWnd.h"
#include "preview/CTrimDlg.h"
#include "preview/CTrimPanel.h"
#include "player/PlayerInterface.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

void Click(wxWindow* window, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(click);
}

// Works every trim dialog from inside its modal loop with `drive`, which ends it (the dialog is
// cancelled when it did not); any other dialog is answered with OK unseen.
class TrimDialogDriver : public wxModalDialogHook {
public:
    explicit TrimDialogDriver(std::function<void(CTrimDlg&)> drive) : m_drive(std::move(drive)) { Register(); }
    ~TrimDialogDriver() override { Unregister(); }

    int opened = 0;
    long givenStart = -1;
    long givenDuration = -1;
    // How the last trim dialog ended: its return code, and whether its panel still played.
    int closedWith = -1;
    bool playingWhenClosed = false;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* trim = dynamic_cast<CTrimDlg*>(dialog);
        if (!trim)
            return wxID_OK;
        ++opened;
        long start = 0, duration = 0;
        trim->GetTrimPanel()->GetTrimTimes(start, duration);
        givenStart = start;
        givenDuration = duration;
        std::function<void(CTrimDlg&)> drive = m_drive;
        trim->CallAfter([trim, drive] {
            drive(*trim);
            if (trim->IsModal())
                trim->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (auto* trim = dynamic_cast<CTrimDlg*>(dialog)) {
            closedWith = trim->GetReturnCode();
            playingWhenClosed = trim->GetTrimPanel()->IsPlaying();
        }
    }

private:
    std::function<void(CTrimDlg&)> m_drive;
};

// Inside the dialog: waits for its playback, pauses, and sets begin and end with the second
// steps and the Set buttons, as a user would; then OK.
void ChooseWithTheControls(CTrimDlg& dialog, int begin, int end)
{
    CTrimPanel* panel = dialog.GetTrimPanel();
    ASSERT_TRUE(fwtest::PumpUntil([panel] { return panel->IsPlaying(); }, 8000)) << "the dialog did not play its row";
    Click(panel, CTrimPanel::ID_PAUSE);
    ASSERT_TRUE(fwtest::PumpUntil([panel] { return panel->IsPaused(); })) << "the dialog did not pause";
    auto stepTo = [panel](int second) {
        while (panel->GetSlider()->GetValue() < second)
            Click(panel, CTrimPanel::ID_NEXT_SECOND);
        while (panel->GetSlider()->GetValue() > second)
            Click(panel, CTrimPanel::ID_PREVIOUS_SECOND);
    };
    // End first when the new begin lies past the old end.
    const bool endFirst = begin >= panel->GetEnd();
    if (endFirst) {
        stepTo(end);
        Click(panel, CTrimPanel::ID_SET_END);
    }
    stepTo(begin);
    Click(panel, CTrimPanel::ID_SET_BEGIN);
    if (!endFirst) {
        stepTo(end);
        Click(panel, CTrimPanel::ID_SET_END);
    }
    EXPECT_EQ(panel->GetBegin(), begin);
    EXPECT_EQ(panel->GetEnd(), end);
    Click(&dialog, CTrimDlg::ID_OK);
}

class TrimCommandTest : public mwtest::FrameTest {
protected:
    TrimCommandTest() : FrameTest("trim-") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        // The shipped MP4 profile, with start and duration among its options.
        wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/mp4.pf"),
                   m_bundle->Resources() + "/profile/mp4.pf");
        g_pref.PutString("last_profile", "MP4 Video (MPEG-4 + AAC)", "Preferences");
    }

    void Open()
    {
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
    }
    wxTreeItemId Add(const wxString& path)
    {
        EXPECT_EQ(m_list->AddFile(m_list->GetListCtrl()->GetRootItem(), path), 1) << path;
        return m_list->GetRows().back();
    }
    void Select(std::initializer_list<wxTreeItemId> rows)
    {
        CMediaListCtrl* control = m_list->GetListCtrl();
        control->UnselectAll();
        // The first becomes the current row too, as a click makes it.
        bool first = true;
        for (const wxTreeItemId& row : rows) {
            if (first)
                control->SelectItem(row);
            else
                control->SelectItem(row, wxTreeItemId(), false);
            first = false;
        }
        m_list->MediaListItemChangedHandler(rows.size() ? *rows.begin() : wxTreeItemId());
    }
    MediaItemData& Data(const wxTreeItemId& row) { return *m_list->GetMediaItemData(row); }
    // A profile read from a .pf file written with these option lines.
    CProfile* ProfileFrom(const wxString& name, const wxString& options)
    {
        const wxString path = m_bundle->Root() + "/" + name;
        wxFFile file(path, "w");
        file.Write("[Main]\nName=" + name + "\nFormat=mp4\nExtName=mp4\n[Parameter]\nb=0,Auto,768{Auto,768}\n" + options);
        file.Close();
        return new CProfileFromFile(path);
    }
    CProfile& Copy(const wxTreeItemId& row) { return *Data(row).m_pProfile; }
    int Marker(const wxTreeItemId& row) { return m_list->GetListCtrl()->GetImageFlag(row); }

    // The rule as the button, the menu item and the list itself give it.
    struct RuleSeen {
        bool button, menu, list;
    };
    RuleSeen Rule()
    {
        m_list->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxUpdateUIEvent menu(ID_FILE_TRIM);
        m_frame->GetEventHandler()->ProcessEvent(menu);
        return {m_list->GetButton(ID_BTN_TRIM)->IsButtonEnabled(), menu.GetEnabled(), m_list->CanTrim()};
    }

    // Trims by the Trim button.
    void Trim() { Click(m_list, ID_BTN_TRIM); }

    CDRMListCtrl* Grid()
    {
        wxCommandEvent click(wxEVT_BUTTON, 1065);
        m_frame->GetPropfileSet()->OnAdvance(click);
        mwtest::Settle();
        return m_frame->GetPropfileSet()->GetOptionPanel()->GetListCtrl();
    }
    static wxTreeItemId GridRow(CDRMListCtrl* grid, const wxString& option)
    {
        for (wxTreeItemId row = grid->GetNext(grid->GetRootItem()); row.IsOk(); row = grid->GetNext(row)) {
            const wxDRMItemData* record = grid->GetRecord(row);
            if (record && record->GetOptionName() == option)
                return row;
        }
        return wxTreeItemId();
    }
    // Types a value into the option grid, as a user would.
    void Type(const wxString& option, const wxString& text)
    {
        CDRMListCtrl* grid = Grid();
        grid->SelectItem(GridRow(grid, option));
        ASSERT_TRUE(grid->GetTextEditor()->IsShown()) << option;
        grid->GetTextEditor()->SetValue(text);
        mwtest::Settle();
    }
    wxString GridValue(const wxString& option)
    {
        CDRMListCtrl* grid = Grid();
        return grid->GetItemText(GridRow(grid, option), 1);
    }

    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
};

TEST_F(TrimCommandTest, EnableRuleAsATable)
{
    Open();
    const wxTreeItemId a = Add(m_bundle->MakeClip("a.mp4", 3));
    const wxTreeItemId b = Add(m_bundle->MakeClip("b.mp4", 3));
    const wxTreeItemId junk = Add(m_bundle->MakeJunk("junk.mp4"));
    ASSERT_EQ(Data(junk).m_nState, MEDIA_UNUSABLE);
    struct Case {
        const char* situation;
        std::function<void()> apply;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing selected", [&] { Select({}); }, false},
        {"one row", [&] { Select({a}); }, true},
        {"two rows", [&] { Select({a, b}); }, false},
        {"an unusable row", [&] { Select({junk}); }, false},
        {"another row converting", [&] { Select({a}); Data(b).m_nState = MEDIA_CONVERTING; }, false},
        {"another row paused", [&] { Data(b).m_nState = MEDIA_PAUSED; }, false},
        {"another row resuming", [&] { Data(b).m_nState = MEDIA_RESUME_REQUESTED; }, false},
        {"another row queued", [&] { Data(b).m_nState = MEDIA_QUEUED; }, true},
        {"the row itself queued", [&] { Data(b).m_nState = MEDIA_IDLE; Data(a).m_nState = MEDIA_QUEUED; }, true},
        {"a finished row", [&] { Data(a).m_nState = MEDIA_FINISHED; }, true},
        {"a row shorter than a second", [&] { Data(a).m_nState = MEDIA_IDLE; Data(a).m_nDuration = 0; }, false},
        {"the other row", [&] { Select({b}); }, true},
        {"a profile without start and duration", [&] { Data(b).SetProfile(ProfileFrom("plain.pf", "")); }, false},
        {"start and duration read-only", [&] { Data(b).SetProfile(ProfileFrom("locked.pf", "ss=readonly,,00:00:00\nt=readonly,,Full\n")); }, false},
        {"start and duration editable", [&] { Data(b).SetProfile(ProfileFrom("open.pf", "ss=0\nt=0\n")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        c.apply();
        const RuleSeen seen = Rule();
        EXPECT_EQ(seen.button, c.enabled);
        EXPECT_EQ(seen.menu, c.enabled);
        EXPECT_EQ(seen.list, c.enabled);
    }

    // The command checks the rule again when it runs: a click that waited while a conversion
    // started opens nothing.
    TrimDialogDriver driver([](CTrimDlg& d) { Click(&d, CTrimDlg::ID_CANCEL); });
    Select({b});
    Data(a).m_nState = MEDIA_CONVERTING;
    Trim();
    wxCommandEvent menu(wxEVT_MENU, ID_FILE_TRIM);
    m_frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(driver.opened, 0);
    Data(a).m_nState = MEDIA_IDLE;
    m_frame->GetEventHandler()->ProcessEvent(menu);
    EXPECT_EQ(driver.opened, 1) << "the menu item opens the dialog";
}

TEST_F(TrimCommandTest, OkGivesTheRowItsStartDurationAndMarker)
{
    Open();
    const wxTreeItemId row = Add(m_bundle->MakeClip("clip.mp4", 8));
    const wxTreeItemId other = Add(m_bundle->MakeClip("other.mp4", 8));
    ASSERT_EQ(Data(row).m_nDuration, 8);
    Select({row});
    {
        TrimDialogDriver driver([](CTrimDlg& d) { ChooseWithTheControls(d, 2, 5); });
        Trim();
        ASSERT_EQ(driver.opened, 1);
        EXPECT_EQ(driver.givenStart, 0) << "an untrimmed row opens on all of it";
        EXPECT_EQ(driver.givenDuration, 8);
    }
    EXPECT_EQ(Copy(row).GetVal("ss"), "00:00:02");
    EXPECT_EQ(Copy(row).GetVal("t"), "3");
    EXPECT_EQ(Marker(row), 4);
    EXPECT_EQ(Copy(other).GetVal("ss"), "00:00:00") << "only the trimmed row";
    EXPECT_EQ(Marker(other), -1);
    // The option grid shows the new values.
    EXPECT_EQ(GridValue("ss"), "00:00:02");
    EXPECT_EQ(GridValue("t"), "3");

    // Trimmed again, the dialog opens on the row's trim; a begin past the old end works too.
    {
        TrimDialogDriver driver([](CTrimDlg& d) { ChooseWithTheControls(d, 6, 8); });
        Trim();
        EXPECT_EQ(driver.givenStart, 2);
        EXPECT_EQ(driver.givenDuration, 3);
    }
    EXPECT_EQ(Copy(row).GetVal("ss"), "00:00:06");
    EXPECT_EQ(Copy(row).GetVal("t"), "2");
    EXPECT_EQ(Marker(row), 4);

    // Reset and OK: all of the row again, and the marker goes.
    {
        TrimDialogDriver driver([](CTrimDlg& d) {
            Click(&d, CTrimDlg::ID_RESET);
            Click(&d, CTrimDlg::ID_OK);
        });
        Trim();
    }
    EXPECT_EQ(Copy(row).GetVal("ss"), "00:00:00");
    EXPECT_EQ(Copy(row).GetVal("t"), "8");
    EXPECT_EQ(Marker(row), -1);

    // Cancel changes nothing.
    {
        TrimDialogDriver driver([](CTrimDlg& d) {
            d.GetTrimPanel()->SetTrimTimes(1, 1);
            Click(&d, CTrimDlg::ID_CANCEL);
        });
        Trim();
        EXPECT_EQ(driver.opened, 1);
    }
    EXPECT_EQ(Copy(row).GetVal("ss"), "00:00:00");
    EXPECT_EQ(Copy(row).GetVal("t"), "8");
    EXPECT_EQ(Marker(row), -1);
    // Nothing plays once the dialog is gone.
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
}

TEST_F(TrimCommandTest, DialogAndOptionGridAgree)
{
    Open();
    const wxTreeItemId trimmed = Add(m_bundle->MakeClip("trimmed.mp4", 8));
    const wxTreeItemId typed = Add(m_bundle->MakeClip("typed.mp4", 8));
    struct Case {
        int begin, end;
        const char* ss;
        const char* t;
        int marker;
    };
    const Case cases[] = {
        {2, 5, "00:00:02", "3", 4},
        {0, 5, "00:00:00", "5", 4},
        {3, 8, "00:00:03", "5", 4},
        {0, 8, "00:00:00", "8", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end);
        Select({trimmed});
        {
            TrimDialogDriver driver([&c](CTrimDlg& d) { ChooseWithTheControls(d, c.begin, c.end); });
            Trim();
            ASSERT_EQ(driver.opened, 1);
        }
        Select({typed});
        ASSERT_NO_FATAL_FAILURE(Type("ss", c.ss));
        ASSERT_NO_FATAL_FAILURE(Type("t", c.t));
        for (const wxTreeItemId& row : {trimmed, typed}) {
            EXPECT_EQ(Copy(row).GetVal("ss"), c.ss);
            EXPECT_EQ(Copy(row).GetVal("t"), c.t);
            EXPECT_EQ(Marker(row), c.marker);
        }
        // A typed trim opens the dialog on the same part.
        TrimDialogDriver driver([](CTrimDlg& d) { Click(&d, CTrimDlg::ID_CANCEL); });
        Trim();
        EXPECT_EQ(driver.givenStart, c.begin);
        EXPECT_EQ(driver.givenDuration, c.end - c.begin);
    }
}

TEST_F(TrimCommandTest, ThePreviewStopsBeforeTheDialogPlays)
{
    Open();
    const wxTreeItemId row = Add(m_bundle->MakeClip("clip.mp4", 6));
    Select({row});
    CPlayerWnd* preview = m_frame->GetPlayerWnd();
    Click(preview, CPlayerWnd::ID_PLAY);
    ASSERT_TRUE(fwtest::PumpUntil([preview] { return preview->IsPlaying(); }, 8000));
    bool previewStopped = false;
    bool dialogPlayed = false;
    TrimDialogDriver driver([&](CTrimDlg& d) {
        previewStopped = !preview->IsPlaying() && preview->GetPlayingItem() == nullptr;
        dialogPlayed = fwtest::PumpUntil([&d] { return d.GetTrimPanel()->IsPlaying(); }, 8000);
        Click(&d, CTrimDlg::ID_CANCEL);
    });
    Trim();
    EXPECT_EQ(driver.opened, 1);
    EXPECT_TRUE(previewStopped);
    EXPECT_TRUE(dialogPlayed);
    // And the preview plays again afterwards.
    Click(preview, CPlayerWnd::ID_PLAY);
    EXPECT_TRUE(fwtest::PumpUntil([preview] { return preview->IsPlaying(); }, 8000));
}

TEST_F(TrimCommandTest, ClosingTheDialogWhilePlayingLeavesNoPlayback)
{
    Open();
    const wxTreeItemId row = Add(m_bundle->MakeClip("clip.mp4", 6));
    Select({row});
    TrimDialogDriver driver([](CTrimDlg& d) {
        ASSERT_TRUE(fwtest::PumpUntil([] { return avp_get_cur_pos() > 0.3; }, 8000));
        d.Close();
    });
    const wxString durationBefore = Copy(row).GetVal("t");
    Trim();
    EXPECT_EQ(driver.opened, 1);
    // The close box cancels, and the dialog's playback ended with it.
    EXPECT_EQ(driver.closedWith, wxID_CANCEL);
    EXPECT_FALSE(driver.playingWhenClosed);
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
    EXPECT_EQ(avp_lock(), nullptr);
    avp_unlock();
    // Nothing of that playback comes later: once what it posted before it ended has run, there is
    // still no playback, the preview did not start in its place, and the row keeps its part.
    mwtest::Settle();
    EXPECT_FALSE(fw::GetPlaybackStats().opened) << "a playback is left";
    EXPECT_EQ(avp_get_cur_pos(), 0.0);
    EXPECT_FALSE(m_frame->GetPlayerWnd()->IsPlaying());
    EXPECT_EQ(Copy(row).GetVal("ss"), "00:00:00");
    EXPECT_EQ(Copy(row).GetVal("t"), durationBefore);
    EXPECT_EQ(Marker(row), -1);
}

} // namespace
