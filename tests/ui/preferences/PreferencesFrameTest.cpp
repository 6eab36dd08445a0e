// The preferences from the real main window: the Preferences command, the side bar's
// "Custom..." entry, and the side bar offering exactly the checked profiles (under Xvfb).
#include "PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "controls/AButton.h"
#include "convert/profile/CProfile.h"
#include "convert/profile/CProfileFromFile.h"
#include "convert/probe/MediaItemData.h"
#include "support/WxPump.h"
#include "ui/CAdvancePanel.h"
#include "convert/jobs/ConversionScheduler.h"
#include "ui/CGeneralPanel.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropertyDlg.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/menu.h>
#include <wx/radiobox.h>

using namespace preftest;

namespace {

class PreferencesFromTheFrame : public PreferencesTest {
protected:
    void SetUp() override
    {
        PreferencesTest::SetUp();
        m_frame = mwtest::OpenFrame();
    }
    void TearDown() override
    {
        mwtest::DestroyFrame(m_frame);
        PreferencesTest::TearDown();
    }
    CPropfileSet* Bar() const { return m_frame->GetPropfileSet(); }
    CMediaListWnd* List() const { return m_frame->GetMediaListWnd(); }

    // The entries of the side bar's profile choice.
    wxArrayString Offered() const
    {
        wxArrayString entries;
        wxComboBox* choice = Bar()->GetProfileChoice();
        for (unsigned int i = 0; i < choice->GetCount(); ++i)
            entries.Add(choice->GetString(i));
        return entries;
    }
    static wxArrayString Entries(std::initializer_list<const char*> names)
    {
        wxArrayString entries;
        for (const char* name : names)
            entries.Add(name);
        return entries;
    }
    // Sets the Advanced page's marks to `marks` (one toggle per difference).
    static void SetMarks(CPropertyDlg& dialog, const std::vector<bool>& marks)
    {
        wxCheckListBox* list = dialog.GetAdvancePage()->GetProfileList();
        for (unsigned int i = 0; i < marks.size(); ++i) {
            if (list->IsChecked(i) == marks[i])
                continue;
            list->Check(i, marks[i]);
            SendCommand(list, wxEVT_CHECKLISTBOX, static_cast<int>(i));
        }
    }
    // Chooses the side bar's last entry, "Custom...", as the user does.
    void ChooseCustom()
    {
        wxComboBox* choice = Bar()->GetProfileChoice();
        choice->SetSelection(static_cast<int>(choice->GetCount()) - 1);
        SendCommand(choice, wxEVT_COMBOBOX, choice->GetSelection());
    }
    void RunPreferencesCommand()
    {
        wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
        m_frame->GetEventHandler()->ProcessEvent(command);
        mwtest::Settle();
    }

    CMainFrame* m_frame = nullptr;
};

} // namespace

TEST_F(PreferencesFromTheFrame, SettingsMenuOffersPreferencesAndTheSkinChooser)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar->FindItem(wxID_PREFERENCES), nullptr);
    ASSERT_NE(bar->FindItem(ID_CHANGE_SKIN), nullptr);
    EXPECT_EQ(wxMenuItem::GetLabelText(bar->GetLabel(ID_CHANGE_SKIN)), "Choose Skin...");
    wxUpdateUIEvent update(wxID_PREFERENCES);
    update.Enable(true);
    m_frame->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
}

TEST_F(PreferencesFromTheFrame, PreferencesTakeEffectAtOnce)
{
    ASSERT_FALSE(List()->m_bOverwrite);
    ASSERT_EQ(List()->GetScheduler().GetMaxJobs(), 2);
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetCurrentPage(), CPropertyDlg::PAGE_GENERAL);
        wxComboBox* count = dialog->GetGeneralPage()->GetProgressNumChoice();
        count->SetSelection(5);
        SendCommand(count, wxEVT_COMBOBOX, 5);
        wxRadioBox* overwrite = dialog->GetGeneralPage()->GetOverwriteChoice();
        overwrite->SetSelection(0);
        SendCommand(overwrite, wxEVT_RADIOBOX, 0);
        dialog->Close();
    });
    const wxArrayString before = Offered();
    RunPreferencesCommand();
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_TRUE(List()->m_bOverwrite);
    EXPECT_EQ(List()->GetScheduler().GetMaxJobs(), 6);
    EXPECT_EQ(g_pref.GetString("ProgressNum", "Preferences"), "6");
    // No profile mark was touched: the side bar is not rebuilt.
    EXPECT_EQ(Offered(), before);
    EXPECT_EQ(ReadText(OfferFile()), "<none>");
}

TEST_F(PreferencesFromTheFrame, TheSideBarOffersExactlyTheCheckedProfiles)
{
    const struct {
        const char* what;
        std::vector<bool> marks;   // a, b, c, d, mp4test
        wxArrayString offered;
    } cases[] = {
        {"two of five", {false, true, false, true, false},
         Entries({"Bravo  (*.mov)", "Delta  (*.wav)", "Custom..."})},
        {"one", {false, false, false, false, true}, Entries({"MP4 Test  (*.mp4)", "Custom..."})},
        {"all again", {true, true, true, true, true},
         Entries({"Alpha  (*.avi)", "Bravo  (*.mov)", "Charlie  (*.mp3)", "Delta  (*.wav)",
                  "MP4 Test  (*.mp4)", "Custom..."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogDriver driver([&c](wxDialog* shown) {
            auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
            ASSERT_NE(dialog, nullptr);
            SetMarks(*dialog, c.marks);
            dialog->Close();
        });
        RunPreferencesCommand();
        EXPECT_EQ(Offered(), c.offered);
        EXPECT_EQ(driver.messages, 0);
    }
}

TEST_F(PreferencesFromTheFrame, CustomOpensTheAdvancedPageAndKeepsTheChosenProfile)
{
    // Choose Charlie, then offer only Bravo, Charlie and Delta through "Custom...".
    wxComboBox* choice = Bar()->GetProfileChoice();
    choice->SetSelection(2);
    SendCommand(choice, wxEVT_COMBOBOX, 2);
    ASSERT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Charlie");

    int page = -1;
    DialogDriver driver([&page](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        page = dialog->GetCurrentPage();
        PressButton(dialog->GetAdvancePage(), CAdvancePanel::ID_NONE);
        dialog->Close();   // refused: nothing checked
        SetMarks(*dialog, {false, true, true, true, false});
        dialog->Close();
    });
    ChooseCustom();
    EXPECT_EQ(page, CPropertyDlg::PAGE_ADVANCED);
    EXPECT_EQ(driver.messages, 1);
    EXPECT_EQ(Offered(), Entries({"Bravo  (*.mov)", "Charlie  (*.mp3)", "Delta  (*.wav)", "Custom..."}));
    // The profile chosen before "Custom..." is chosen again, at its new place.
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Charlie");
    EXPECT_EQ(List()->GetProfile(), Bar()->GetCurProfile());
}

TEST_F(PreferencesFromTheFrame, CustomWithoutAChangeSelectsThePreviousProfileAgain)
{
    wxComboBox* choice = Bar()->GetProfileChoice();
    const int before = choice->GetSelection();
    CProfile* chosen = Bar()->GetCurProfile();
    DialogDriver driver([](wxDialog* shown) { shown->Close(); });
    ChooseCustom();
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(choice->GetSelection(), before);
    EXPECT_EQ(Bar()->GetCurProfile(), chosen);   // not rebuilt: the same profile object
    EXPECT_EQ(ReadText(OfferFile()), "<none>");
}

TEST_F(PreferencesFromTheFrame, AChosenProfileThatIsNoLongerOfferedGivesWayToAnOfferedOne)
{
    wxComboBox* choice = Bar()->GetProfileChoice();
    choice->SetSelection(0);
    SendCommand(choice, wxEVT_COMBOBOX, 0);
    ASSERT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Alpha");
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        SetMarks(*dialog, {false, false, true, true, false});
        dialog->Close();
    });
    RunPreferencesCommand();
    EXPECT_EQ(Offered(), Entries({"Charlie  (*.mp3)", "Delta  (*.wav)", "Custom..."}));
    ASSERT_NE(Bar()->GetCurProfile(), nullptr);
    EXPECT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Charlie");
    EXPECT_EQ(List()->GetProfile(), Bar()->GetCurProfile());
}

// A preferences.ini that names no existing profile (written by hand, or left from profiles that
// are gone) would leave the main window without any profile: every profile is offered then.
TEST_F(PreferencesFromTheFrame, AListThatNamesNoExistingProfileOffersEveryProfile)
{
    const wxArrayString all = Entries({"Alpha  (*.avi)", "Bravo  (*.mov)", "Charlie  (*.mp3)",
                                       "Delta  (*.wav)", "MP4 Test  (*.mp4)", "Custom..."});
    const struct {
        const char* what;
        const char* file;
        wxArrayString offered;
    } cases[] = {
        {"no lines", "", all},
        {"only gone profiles", "gone.pf\nold.pf\n", all},
        {"names in another letter case", "B.PF\n", all},
        {"one existing among gone ones", "gone.pf\nc.pf\n", Entries({"Charlie  (*.mp3)", "Custom..."})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(OfferFile(), c.file);
        Bar()->InitProfile();
        EXPECT_EQ(Offered(), c.offered);
        EXPECT_NE(Bar()->GetCurProfile(), nullptr);
    }
}

// A lower number of conversions at the same time, chosen while nothing runs, holds for the very
// next batch, whether the list started with a stored 3 or with the default 2: with 1, the engines
// of three rows run one after the other.
TEST_F(PreferencesFromTheFrame, ALowerNumberOfConversionsHoldsForTheNextBatch)
{
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        wxComboBox* count = dialog->GetGeneralPage()->GetProgressNumChoice();
        count->SetSelection(0);
        SendCommand(count, wxEVT_COMBOBOX, 0);
        dialog->Close();
    });
    for (const char* stored : {"", "3"}) {
        SCOPED_TRACE(stored);
        mwtest::DestroyFrame(m_frame);
        g_pref.PutString("ProgressNum", stored, "Preferences");
        m_frame = mwtest::OpenFrame();
        // As the list's first tick does a second after the window opened.
        ASSERT_EQ(List()->GetScheduler().GetMaxJobs(), *stored ? 3 : 2);
        RunPreferencesCommand();
        EXPECT_EQ(g_pref.GetString("ProgressNum", "Preferences"), "1");
        EXPECT_EQ(List()->GetScheduler().GetMaxJobs(), 1);
    }

    ASSERT_TRUE(m_bundle->UseBuiltEngine());
    // Real time: each engine runs as long as its clip plays, so engines that ran side by side
    // would be seen doing so.
    const wxString file = m_bundle->Resources() + "/profile/realtime.pf";
    WriteText(file, "[Main]\nName=MP4 Realtime\nSName=MP4\nFormat=mp4\nExtName=mp4\n"
                    "[Parameter]\nt=0\nss=0\nre=0,,yes\n");
    CProfileFromFile realtime(file);
    std::vector<MediaItemData*> rows;
    for (const char* name : {"one.mp4", "two.mp4", "three.mp4"}) {
        ASSERT_EQ(List()->AddFile(List()->GetListCtrl()->GetRootItem(), m_bundle->MakeClip(name, 2)), 1);
        rows.push_back(List()->GetMediaItemData(List()->GetRows().back()));
        CProfile* copy = realtime.Clone();
        copy->SetOutputBaseName(wxString(name).BeforeLast('.'));
        rows.back()->SetProfile(copy);
    }
    wxCommandEvent encode(wxEVT_BUTTON, ID_BTN_ENCODE);
    List()->OnBnClickedEncode(encode);
    int mostAtOnce = 0;
    ASSERT_TRUE(fwtest::PumpUntil([&] {
        int converting = 0;
        for (const MediaItemData* row : rows)
            converting += row->m_nState == MEDIA_CONVERTING;
        mostAtOnce = std::max(mostAtOnce, converting);
        return !List()->IsEncoding(true);
    }, 60000));
    EXPECT_EQ(mostAtOnce, 1);
    for (const MediaItemData* row : rows)
        EXPECT_EQ(row->m_nState, MEDIA_FINISHED) << row->m_strSrcPath;
}

// Changing the offered profiles gives the side bar a new current profile, which goes to the
// selected rows without a job; a selected paused row keeps the profile it resumes with.
TEST_F(PreferencesFromTheFrame, AChangeOfTheOfferedProfilesLeavesAPausedRowAlone)
{
    mwtest::WaitForTheIdleTick(m_frame);
    wxComboBox* choice = Bar()->GetProfileChoice();
    choice->SetSelection(0);
    SendCommand(choice, wxEVT_COMBOBOX, 0);
    ASSERT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Alpha");
    CMediaListCtrl* control = List()->GetListCtrl();
    std::vector<wxTreeItemId> rows;
    for (const char* name : {"paused.mp4", "idle.mp4"}) {
        ASSERT_EQ(List()->AddFile(control->GetRootItem(), m_bundle->MakeClip(name, 1)), 1);
        rows.push_back(List()->GetRows().back());
        control->SelectItem(rows.back(), wxTreeItemId(), false);
    }
    MediaItemData* paused = List()->GetMediaItemData(rows[0]);
    paused->m_nState = MEDIA_PAUSED;
    const CProfile* pausedCopy = paused->m_pProfile;
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        SetMarks(*dialog, {false, true, true, true, true});   // Alpha no longer offered
        dialog->Close();
    });
    RunPreferencesCommand();
    ASSERT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Bravo");
    EXPECT_EQ(paused->m_pProfile, pausedCopy);
    EXPECT_EQ(paused->m_pProfile->GetProfileName(true), "Alpha");
    EXPECT_EQ(List()->GetMediaItemData(rows[1])->m_pProfile->GetProfileName(true), "Bravo");
    paused->m_nState = MEDIA_IDLE;
}

// Only the last entry, "Custom...", opens the preferences: a profile whose name holds the word
// is chosen like any other.
TEST_F(PreferencesFromTheFrame, AProfileNamedCustomIsChosenLikeAnyOther)
{
    WriteProfile(*m_bundle, "e.pf", "Custom MP4", "mp4");
    Bar()->InitProfile();
    wxComboBox* choice = Bar()->GetProfileChoice();
    const int custom = choice->FindString("Custom MP4  (*.mp4)", true);
    ASSERT_NE(custom, wxNOT_FOUND);
    DialogDriver driver([](wxDialog* shown) { shown->Close(); });

    choice->SetSelection(custom);
    SendCommand(choice, wxEVT_COMBOBOX, custom);
    EXPECT_EQ(driver.dialogsRun, 0) << "no preferences dialog for a profile";
    EXPECT_EQ(choice->GetSelection(), custom);
    ASSERT_NE(Bar()->GetCurProfile(), nullptr);
    EXPECT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Custom MP4");
    EXPECT_EQ(List()->GetProfile(), Bar()->GetCurProfile());

    ChooseCustom();
    EXPECT_EQ(driver.dialogsRun, 1) << "the last entry still opens them";
    EXPECT_EQ(choice->GetSelection(), custom) << "and the profile chosen before is chosen again";
}

// Profiles are listed by the name the user reads, in the side bar and on the Advanced page alike,
// whatever their files are called; a change of language orders them anew and keeps the choice.
TEST_F(PreferencesFromTheFrame, ProfilesAreListedByTheNameShown)
{
    WriteText(m_bundle->Resources() + "/profile/z.pf",
              "[Main]\nName=aardvark Video\nname_deu=Zebra-Video\nFormat=avi\nExtName=avi\n[Parameter]\nb=0,,768{768}\n");
    WriteText(m_bundle->Resources() + "/profile/0.pf",
              "[Main]\nName=Zulu Audio\nname_deu=Ameisen-Audio\nFormat=mp3\nExtName=mp3\n[Parameter]\nab=0,,128{128}\n");
    Bar()->InitProfile();
    EXPECT_EQ(Offered(), Entries({"aardvark Video  (*.avi)", "Alpha  (*.avi)", "Bravo  (*.mov)", "Charlie  (*.mp3)",
                                  "Delta  (*.wav)", "MP4 Test  (*.mp4)", "Zulu Audio  (*.mp3)", "Custom..."}));

    // The Advanced page lists them alike, and each mark stands for its own file.
    std::vector<wxString> listed;
    const auto listAndMark = [&listed](std::vector<bool> marks) {
        return [&listed, marks](wxDialog* shown) {
            auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
            ASSERT_NE(dialog, nullptr);
            wxCheckListBox* list = dialog->GetAdvancePage()->GetProfileList();
            listed.clear();
            for (unsigned int i = 0; i < list->GetCount(); ++i)
                listed.push_back(list->GetString(i));
            if (!marks.empty())
                SetMarks(*dialog, marks);
            dialog->Close();
        };
    };
    {
        DialogDriver driver(listAndMark({false, true, true, true, true, true, true}));
        RunPreferencesCommand();
    }
    EXPECT_EQ(listed, (std::vector<wxString>{"aardvark Video", "Alpha", "Bravo", "Charlie", "Delta", "MP4 Test",
                                             "Zulu Audio"}));
    EXPECT_EQ(ReadText(OfferFile()), "a.pf\nb.pf\nc.pf\nd.pf\nmp4test.pf\n0.pf\n");
    EXPECT_EQ(Offered().front(), "Alpha  (*.avi)") << "the unmarked file is no longer offered";

    // German names give another order; the chosen profile stays chosen.
    wxComboBox* choice = Bar()->GetProfileChoice();
    const int zulu = choice->FindString("Zulu Audio  (*.mp3)", true);
    ASSERT_NE(zulu, wxNOT_FOUND);
    choice->SetSelection(zulu);
    SendCommand(choice, wxEVT_COMBOBOX, zulu);
    for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
        if (g_language.GetLanguageString(index) == "German") {
            wxCommandEvent command(wxEVT_MENU, ID_LANGUAGE_FIRST + static_cast<int>(index));
            m_frame->ProcessWindowEvent(command);
        }
    }
    ASSERT_EQ(g_language.GetLanguage(), "German");
    EXPECT_EQ(Offered(), Entries({"Alpha  (*.avi)", "Ameisen-Audio  (*.mp3)", "Bravo  (*.mov)", "Charlie  (*.mp3)",
                                  "Delta  (*.wav)", "MP4 Test  (*.mp4)", "Benutzerdefiniert..."}));
    EXPECT_EQ(choice->GetStringSelection(), "Ameisen-Audio  (*.mp3)");
    EXPECT_EQ(Bar()->GetCurProfile()->GetProfileName(true), "Zulu Audio");
    {
        DialogDriver driver(listAndMark({}));
        ChooseCustom();   // the Advanced page, in German order; then back to the chosen profile
    }
    EXPECT_EQ(listed, (std::vector<wxString>{"Alpha", "Ameisen-Audio", "Bravo", "Charlie", "Delta", "MP4 Test",
                                             "Zebra-Video"}));
    EXPECT_EQ(choice->GetStringSelection(), "Ameisen-Audio  (*.mp3)");
}
