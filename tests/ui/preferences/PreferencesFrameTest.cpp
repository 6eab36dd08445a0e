// The preferences from the real main window: the Preferences command, the side bar's
// "Custom..." entry, and the side bar offering exactly the checked profiles (under Xvfb).
#include "PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "controls/AButton.h"
#include "convert/profile/CProfile.h"
#include "ui/CAdvancePanel.h"
#include "convert/jobs/ConversionScheduler.h"
#include "ui/CGeneralPanel.h"
#include "ui/CMainFrame.h"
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
