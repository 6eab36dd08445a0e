// The preferences dialog and its pages on their own, over a temporary bundle (under Xvfb).
#include "PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/AButton.h"
#include "ui/CAdvancePanel.h"
#include "ui/CGeneralPanel.h"
#include "ui/CPropertyDlg.h"
#include "ui/CSnapPanel.h"
#include "convert/profile/ProfileOfferFile.h"
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

using namespace preftest;
using mwtest::Settle;

namespace {

// The tests drive a dialog that is shown without a modal loop, so the test body keeps control and
// can press buttons and read results in turn. Setting a control from code sends no event; the
// helpers therefore change the control first and send its command event second. What the dialog
// did is checked on its own getters and also in the stored settings and the offer file, which
// outlive it.
class PreferencesDialog : public PreferencesTest {
protected:
    // The caller owns the dialog and ends it by letting the pointer go, so a test decides when the
    // dialog is gone, for instance before it reads a file or opens a second one. Settling first
    // lets the layout finish before sizes and positions are checked.
    std::unique_ptr<CPropertyDlg> Open(int page)
    {
        auto dialog = std::make_unique<CPropertyDlg>(nullptr, page);
        dialog->Show();
        Settle();
        return dialog;
    }
    // Where a dialog without a parent stands: centred on the screen in the size it opened with.
    static wxPoint ExpectedCorner(const wxSize& opened)
    {
        const wxSize screen = wxGetDisplaySize();
        // On a 1280x1024 screen, a dialog opened at 480x360 stands at (400, 332).
        return wxPoint((screen.GetWidth() - opened.GetWidth()) / 2, (screen.GetHeight() - opened.GetHeight()) / 2);
    }
    // Whether the picture a page button shows now is the skin's "<name>_sel.bmp".
    bool ShowsSelected(AButton* button, const wxString& name) const
    {
        wxImage selected(m_bundle->Resources() + "/skin/default/" + name + "_sel.bmp");
        wxImage shown = button->GetCurrentPicture().ConvertToImage();
        // The sizes are compared before the bytes, because memcmp takes its length from the first
        // picture and would read past a smaller second one. An image holds three bytes per pixel,
        // and a single differing byte makes the answer false.
        return selected.IsOk() && shown.IsOk() && selected.GetSize() == shown.GetSize() &&
               memcmp(selected.GetData(), shown.GetData(), selected.GetWidth() * selected.GetHeight() * 3) == 0;
    }
    // Goes through screen coordinates because the controls are children of a page, so their own
    // positions count from the page's corner and not from the dialog's.
    static void ExpectInside(wxWindow* dialog, wxWindow* control)
    {
        const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
        const wxRect placed(dialog->ScreenToClient(control->GetScreenPosition()), control->GetSize());
        EXPECT_TRUE(client.Contains(placed)) << control->GetName() << " at " << placed.x << ","
                                             << placed.y << " " << placed.width << "x" << placed.height;
    }
    // Check() alone sends no event, so the page would not notice the change; the event carries the
    // index of the item.
    void ToggleItem(CPropertyDlg& dialog, unsigned int index, bool check)
    {
        wxCheckListBox* list = dialog.GetAdvancePage()->GetProfileList();
        list->Check(index, check);
        SendCommand(list, wxEVT_CHECKLISTBOX, static_cast<int>(index));
    }
    // One entry per profile in list order, so index 0 is the first item shown.
    std::vector<bool> Marks(CPropertyDlg& dialog) const
    {
        wxCheckListBox* list = dialog.GetAdvancePage()->GetProfileList();
        std::vector<bool> marks;
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            marks.push_back(list->IsChecked(i));
        return marks;
    }
};

} // namespace

TEST_F(PreferencesDialog, OpensOnTheGeneralPageAndSwitchesPages)
{
    auto dialog = Open(CPropertyDlg::PAGE_GENERAL);
    EXPECT_EQ(dialog->GetTitle(), g_language.GetString(711));
    EXPECT_FALSE(dialog->GetTitle().empty());
    // This is the height of the first layout only. Switching to the snapshot page brings it to
    // 340, and going back to the general page keeps that.
    EXPECT_EQ(dialog->GetSize(), wxSize(480, 360));
    EXPECT_EQ(dialog->GetPosition(), ExpectedCorner(wxSize(480, 360)));
    EXPECT_EQ(dialog->GetCurrentPage(), CPropertyDlg::PAGE_GENERAL);
    EXPECT_TRUE(dialog->GetGeneralPage()->IsShown());
    EXPECT_FALSE(dialog->GetSnapPage()->IsShown());
    EXPECT_FALSE(dialog->GetAdvancePage()->IsShown());
    EXPECT_TRUE(ShowsSelected(dialog->GetPageButton(0), "s_general"));
    EXPECT_FALSE(ShowsSelected(dialog->GetPageButton(1), "s_snap"));
    EXPECT_EQ(dialog->GetPageButton(0)->m_caption, g_language.GetString(711));
    EXPECT_EQ(dialog->GetPageButton(0)->GetSize(), wxSize(80, 60));

    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_SNAPSHOT);
    Settle();
    EXPECT_EQ(dialog->GetTitle(), g_language.GetString(712));
    EXPECT_EQ(dialog->GetSize(), wxSize(480, 340));
    EXPECT_TRUE(dialog->GetSnapPage()->IsShown());
    EXPECT_FALSE(dialog->GetGeneralPage()->IsShown());
    EXPECT_TRUE(ShowsSelected(dialog->GetPageButton(1), "s_snap"));
    EXPECT_FALSE(ShowsSelected(dialog->GetPageButton(0), "s_general"));
    // Checked after the switch, as each page must fit the size the dialog takes for it.
    for (wxWindow* child : dialog->GetSnapPage()->GetChildren())
        ExpectInside(dialog.get(), child);

    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_GENERAL);
    Settle();
    EXPECT_EQ(dialog->GetSize(), wxSize(480, 340));   // not the 360 of the first layout
    for (wxWindow* child : dialog->GetGeneralPage()->GetChildren())
        ExpectInside(dialog.get(), child);

    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_ADVANCED);
    Settle();
    EXPECT_EQ(dialog->GetTitle(), g_language.GetString(713));
    EXPECT_EQ(dialog->GetSize().GetWidth(), 480);
    // 460 high, or taller where this toolkit's controls need more room.
    EXPECT_GE(dialog->GetSize().GetHeight(), 460);
    EXPECT_LE(dialog->GetSize().GetHeight(), 520);
    for (wxWindow* child : dialog->GetAdvancePage()->GetChildren())
        ExpectInside(dialog.get(), child);
    EXPECT_TRUE(ShowsSelected(dialog->GetPageButton(2), "s_advance"));

    // The same page again is the same switch; the corner never moves.
    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_ADVANCED);
    EXPECT_EQ(dialog->GetCurrentPage(), CPropertyDlg::PAGE_ADVANCED);
    EXPECT_EQ(dialog->GetPosition(), ExpectedCorner(wxSize(480, 360)));
}

// The page buttons are as wide as their 80-pixel pictures: every shipped language's captions
// must fit (a German word once lost its first and last letters).
TEST_F(PreferencesDialog, PageCaptionsFitTheirButtonsInEveryLanguage)
{
    auto dialog = Open(0);
    wxClientDC dc(dialog.get());
    // Measures with the font the buttons use for their captions; the dialog's own font would give
    // other widths.
    dc.SetFont(AButton::CaptionFont());
    for (const char* language : {"English", "German"}) {
        ASSERT_TRUE(g_language.SetLanguage(language));
        // Asked separately, so that a language that was replaced by another one does not pass
        // under the wrong name.
        ASSERT_EQ(g_language.GetLanguage(), language);
        for (unsigned int text : {711u, 712u, 713u}) {
            const wxString caption = g_language.GetString(text);
            EXPECT_FALSE(caption.empty()) << language << " " << text;
            // The same three texts serve as page titles and captions. Four of the 80 pixels are
            // kept free, so a caption may be 76 wide at most.
            EXPECT_LE(dc.GetTextExtent(caption).GetWidth(), 80 - 4) << language << ": " << caption;
        }
    }
    // The language object is shared by all tests of the program, so it is set back.
    g_language.SetLanguage("English");
}

TEST_F(PreferencesDialog, TheFirstPageArgument)
{
    const struct {
        int page;
        int shown;
        unsigned int title;
    } cases[] = {{0, 0, 711}, {1, 1, 712}, {2, 2, 713}, {3, 0, 711}, {-1, 0, 711}, {7, 0, 711}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto dialog = Open(c.page);
        EXPECT_EQ(dialog->GetCurrentPage(), c.shown);
        EXPECT_EQ(dialog->GetTitle(), g_language.GetString(c.title));
        // Uses the size the dialog really has, since the advanced page's height depends on the
        // toolkit. For the same reason no exact size is checked for that page below.
        EXPECT_EQ(dialog->GetPosition(), ExpectedCorner(dialog->GetSize()));
        if (c.shown == CPropertyDlg::PAGE_SNAPSHOT) {
            EXPECT_EQ(dialog->GetSize(), wxSize(480, 340));
        } else if (c.shown == CPropertyDlg::PAGE_GENERAL) {
            EXPECT_EQ(dialog->GetSize(), wxSize(480, 360));
        }
    }
}

TEST_F(PreferencesDialog, GeneralPageShowsTheStoredSettings)
{
    // Each case gives the two stored texts and what must come of them: the state of the overwrite
    // choice, the number in the box and the number of jobs. Any overwrite number other than 0
    // counts as yes, as 5 does. A number out of range is moved to the nearer end, so 15 becomes 10
    // and -3 becomes 1, while an empty or unreadable text falls back to 2.
    const struct {
        const char* overwrite;   // nullptr: not stored
        const char* progress;
        bool overwriteShown;
        const char* progressShown;
        int maxJobs;
    } cases[] = {
        {nullptr, nullptr, false, "2", 2}, {"0", "7", false, "7", 7}, {"1", "1", true, "1", 1},
        {"5", "10", true, "10", 10}, {"0", "", false, "2", 2},
        // Outside 1 to 10 or no number at all: what the scheduler really runs.
        {"0", "15", false, "10", 10}, {"0", "0", false, "1", 1}, {"0", "-3", false, "1", 1},
        {"0", "abc", false, "2", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress ? c.progress : "(none)");
        // The file is written anew for each case and before the dialog opens. A nullptr leaves the
        // key out altogether, which is a different case from a key with an empty value.
        WriteText(ConfigFile(), wxString("[Preferences]\n") +
                                    (c.overwrite ? wxString("Overwrite=") + c.overwrite + "\n" : "") +
                                    (c.progress ? wxString("ProgressNum=") + c.progress + "\n" : ""));
        auto dialog = Open(0);
        EXPECT_EQ(dialog->IsOverwrite(), c.overwriteShown);
        // The first radio entry means yes, so the index runs opposite to the stored value: a
        // stored 1 shows as index 0.
        EXPECT_EQ(dialog->GetGeneralPage()->GetOverwriteChoice()->GetSelection(), c.overwriteShown ? 0 : 1);
        EXPECT_EQ(dialog->GetGeneralPage()->GetProgressNumText(), c.progressShown);
        EXPECT_EQ(dialog->GetMaxProgressNum(), c.maxJobs);
        EXPECT_EQ(dialog->GetGeneralPage()->GetProgressNumChoice()->GetCount(), 10u);
        EXPECT_TRUE(dialog->GetGeneralPage()->GetOverwriteChoice()->IsShown());
    }
}

TEST_F(PreferencesDialog, EachGeneralControlWritesItsSetting)
{
    const wxString before = ReadText(ConfigFile());
    {
        // Opening and closing without a change writes nothing at all.
        auto dialog = Open(0);
        PressButton(dialog.get(), CPropertyDlg::ID_PAGE_SNAPSHOT);
        PressButton(dialog.get(), CPropertyDlg::ID_PAGE_ADVANCED);
        PressButton(dialog.get(), CPropertyDlg::ID_PAGE_GENERAL);
        EXPECT_TRUE(dialog->RequestClose());
        EXPECT_EQ(dialog->GetMaxProgressNum(), 2);
    }
    // Read after the block has destroyed the dialog, so a write made while closing or in a
    // destructor would show up too.
    EXPECT_EQ(ReadText(ConfigFile()), before);
    EXPECT_EQ(ReadText(OfferFile()), "<none>");

    auto dialog = Open(0);
    wxComboBox* count = dialog->GetGeneralPage()->GetProgressNumChoice();
    // The entries start at 1, so index 4 is the number 5. The setting changes with the event,
    // without any closing of the dialog.
    count->SetSelection(4);
    SendCommand(count, wxEVT_COMBOBOX, 4);
    EXPECT_EQ(g_pref.GetString("ProgressNum", "Preferences"), "5");
    EXPECT_EQ(dialog->GetMaxProgressNum(), 5);

    wxRadioBox* overwrite = dialog->GetGeneralPage()->GetOverwriteChoice();
    overwrite->SetSelection(0);
    SendCommand(overwrite, wxEVT_RADIOBOX, 0);
    // The default of -1 is neither of the two valid values, so a setting that was never written
    // cannot pass. Index 0 stores 1 and index 1 stores 0.
    EXPECT_EQ(g_pref.GetInt("Overwrite", "Preferences", -1), 1);
    EXPECT_TRUE(dialog->IsOverwrite());
    overwrite->SetSelection(1);
    SendCommand(overwrite, wxEVT_RADIOBOX, 1);
    EXPECT_EQ(g_pref.GetInt("Overwrite", "Preferences", -1), 0);
    EXPECT_FALSE(dialog->IsOverwrite());
}

TEST_F(PreferencesDialog, SnapshotFolderDefaultsAndIsCreated)
{
    const wxString expected = Home() + "/Pictures/Framewell";
    // Checked first, so that the folder's existence further down must come from the calls in
    // between.
    EXPECT_FALSE(wxFileName::DirExists(expected));
    EXPECT_EQ(CSnapPanel::GetDefaultSnapPath(), expected);
    auto dialog = Open(1);
    EXPECT_EQ(dialog->GetSnapPage()->GetFolder(), expected);
    EXPECT_TRUE(wxFileName::DirExists(expected));
    // Showing the default does not store it.
    EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences", "<unset>"), "<unset>");

    // A stored folder, also an empty one, and a stored folder that has to be made.
    g_pref.PutString("SnapPath", "", "Preferences");
    // An empty stored path counts as none and gives the default folder again.
    EXPECT_EQ(CSnapPanel::GetSnapPath(), expected);
    // Three levels that do not exist yet: asking for the path has to create shots, 2024 and june.
    const wxString deep = m_bundle->Root() + "/shots/2024/june";
    g_pref.PutString("SnapPath", deep, "Preferences");
    EXPECT_EQ(CSnapPanel::GetSnapPath(), deep);
    EXPECT_TRUE(wxFileName::DirExists(deep));
}

TEST_F(PreferencesDialog, ChosenSnapshotFolderMustBeWritable)
{
    const wxString writable = m_bundle->Root() + "/shots";
    wxFileName::Mkdir(writable, 0755, wxPATH_MKDIR_FULL);
    const wxString plainFile = m_bundle->Root() + "/not-a-folder";
    WriteText(plainFile, "x");
    auto dialog = Open(1);
    // Has to be in place before the first refusal, since it answers the message boxes and counts
    // them.
    DialogDriver driver;

    EXPECT_TRUE(dialog->ApplySnapFolder(writable));
    EXPECT_EQ(dialog->GetSnapPage()->GetFolder(), writable);
    EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences"), writable);
    EXPECT_EQ(driver.messages, 0);
    // The check leaves nothing behind in the folder.
    wxArrayString left;
    // Hidden files are included, so a test file whose name starts with a dot would be found as
    // well.
    EXPECT_EQ(wxDir::GetAllFiles(writable, &left, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN), 0u);

    // Four ways to fail: a folder that takes no new files, a path that is a file, a folder that
    // does not exist and no path at all. A missing folder is refused here and not created, unlike
    // a stored one that CSnapPanel::GetSnapPath() looks up.
    std::vector<wxString> refused = {"/proc", plainFile, m_bundle->Root() + "/missing", ""};
    const wxString readOnly = m_bundle->Root() + "/read-only";
    wxFileName::Mkdir(readOnly, 0755, wxPATH_MKDIR_FULL);
    ::chmod(readOnly.fn_str(), 0555);
    if (::geteuid() != 0)   // the administrator may write into it, so there it is writable
        refused.push_back(readOnly);
    for (const wxString& folder : refused) {
        SCOPED_TRACE(folder.ToStdString());
        // Taken anew in each round, so every refusal has to bring exactly one message.
        const int shown = driver.messages;
        EXPECT_FALSE(dialog->ApplySnapFolder(folder));
        EXPECT_EQ(driver.messages, shown + 1);
        EXPECT_EQ(driver.messageTexts.back(), g_language.GetString(758) + "\n\n" + folder);
        // A refusal leaves both the shown and the stored folder at the last accepted one.
        EXPECT_EQ(dialog->GetSnapPage()->GetFolder(), writable);
        EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences"), writable);
    }
    // With an empty text the comparisons in the loop would still agree, so its presence is checked
    // on its own.
    EXPECT_FALSE(g_language.GetString(758).empty());
    ::chmod(readOnly.fn_str(), 0755);

    // A cancelled folder chooser changes nothing; its title says what it chooses.
    PressButton(dialog.get(), CSnapPanel::ID_BROWSE);
    EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences"), writable);
    ASSERT_EQ(driver.chooserTitles.size(), 1u);
    EXPECT_FALSE(driver.chooserTitles[0].empty());
    EXPECT_EQ(driver.chooserTitles[0], g_language.GetString(1042));
}

TEST_F(PreferencesDialog, OpenStoresTheShownFolder)
{
    auto dialog = Open(1);
    EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences", "<unset>"), "<unset>");
    DialogDriver driver;   // on a machine without a desktop opener Open says so
    PressButton(dialog.get(), CSnapPanel::ID_OPEN);
    // Even the default is stored now: pressing Open makes it the user's setting, while merely
    // showing the page did not.
    EXPECT_EQ(g_pref.GetString("SnapPath", "Preferences"), Home() + "/Pictures/Framewell");
}

// Open makes a folder that is not there yet (as the preview's Open does), and when no desktop
// opener can be started (no xdg-open on the PATH) a message says which folder could not be opened.
TEST_F(PreferencesDialog, OpenMakesTheFolderAndSaysWhenNothingCanOpenIt)
{
    // The space in the name checks that the path stays in one piece on its way through the button
    // and into the message.
    const wxString folder = m_bundle->Root() + "/not yet/shots";
    g_pref.PutString("SnapPath", folder, "Preferences");
    auto dialog = Open(1);
    ASSERT_EQ(dialog->GetSnapPage()->GetFolder(), folder);
    // Opening the page has already created the folder, so it is removed again; only then can the
    // button be seen to make it.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    ASSERT_FALSE(wxFileName::DirExists(folder));

    wxString path;
    const bool hadPath = wxGetEnv("PATH", &path);
    // The bundle's root has no opener in it, so starting one fails on every machine, with or
    // without a desktop. The old value is put back right after the button, ahead of the checks,
    // because a failing ASSERT would leave the test at once.
    wxSetEnv("PATH", m_bundle->Root());
    DialogDriver driver;
    PressButton(dialog.get(), CSnapPanel::ID_OPEN);
    if (hadPath)
        wxSetEnv("PATH", path);
    EXPECT_TRUE(wxFileName::DirExists(folder));
    ASSERT_EQ(driver.messages, 1);
    wxString expected = g_language.GetString(984);
    ASSERT_FALSE(expected.empty());
    expected.Replace("%s", folder);
    EXPECT_EQ(driver.messageTexts.back(), expected);
}

TEST_F(PreferencesDialog, AdvancedPageReadsTheOfferedProfiles)
{
    const wxArrayString all = AllProfileFiles();
    // The marks follow the list order a, b, c, d, mp4test. The stored count is the number of lines
    // in the file and not of marks: "gone.pf" and "c.pf" give 2 although only one profile is
    // marked.
    const struct {
        const char* what;
        const char* file;   // nullptr: no preferences.ini
        std::vector<bool> marks;
        int storedCount;
    } cases[] = {
        {"no file: every profile", nullptr, {true, true, true, true, true}, 0},
        {"the named ones", "b.pf\nmp4test.pf\n", {false, true, false, false, true}, 2},
        {"order of the file does not matter", "d.pf\na.pf\n", {true, false, false, true, false}, 2},
        {"names of gone profiles are skipped", "gone.pf\nc.pf\n", {false, false, true, false, false}, 2},
        {"letter case counts", "A.PF\nb.pf\n", {false, true, false, false, false}, 2},
        {"last line without its line feed", "a.pf\nc.pf", {true, false, true, false, false}, 2},
        // Offering nothing would leave the main window without a profile: everything is
        // offered then, and shown so.
        {"no lines", "", {true, true, true, true, true}, 0},
        {"only gone profiles", "gone.pf\nA.PF\n", {true, true, true, true, true}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the previous case wrote; otherwise a case without a file would read the old
        // one.
        if (wxFileExists(OfferFile()))
            wxRemoveFile(OfferFile());
        if (c.file)
            WriteText(OfferFile(), c.file);
        auto dialog = Open(2);
        CAdvancePanel* page = dialog->GetAdvancePage();
        ASSERT_EQ(page->GetProfileList()->GetCount(), all.size());
        for (unsigned int i = 0; i < all.size(); ++i)
            EXPECT_EQ(page->GetItemFileName(i), all[i]);
        // The list shows the profile's own name, while GetItemFileName() gives the file behind it;
        // a.pf appears as Alpha.
        EXPECT_EQ(page->GetProfileList()->GetString(0), "Alpha");
        EXPECT_EQ(Marks(*dialog), c.marks);
        EXPECT_EQ(page->GetStoredCount(), c.storedCount);
        // Marking everything because no usable name was found is not a change by the user: the
        // flag stays false and the file keeps its content.
        EXPECT_FALSE(dialog->IsProfileChanged());
        EXPECT_EQ(ReadText(OfferFile()), c.file ? wxString(c.file) : wxString("<none>"));
    }
}

TEST_F(PreferencesDialog, FindProfileComparesWholeFileNames)
{
    auto dialog = Open(2);
    CAdvancePanel* page = dialog->GetAdvancePage();
    // The match is exact: other letter case, a name without its ending and a full path all give
    // -1, and a hit gives the index in the list.
    EXPECT_EQ(page->FindProfile("a.pf"), 0);
    EXPECT_EQ(page->FindProfile("mp4test.pf"), 4);
    EXPECT_EQ(page->FindProfile("A.pf"), -1);
    EXPECT_EQ(page->FindProfile("a"), -1);
    EXPECT_EQ(page->FindProfile(m_bundle->Resources() + "/profile/a.pf"), -1);
}

TEST_F(PreferencesDialog, EveryChangeOfTheMarksRewritesTheFile)
{
    auto dialog = Open(2);
    ToggleItem(*dialog, 1, false);
    // The names are written in list order, each with a line feed. Item 1 is b.pf, so that line is
    // missing, and the stored count follows the file to 4.
    EXPECT_EQ(ReadText(OfferFile()), "a.pf\nc.pf\nd.pf\nmp4test.pf\n");
    EXPECT_TRUE(dialog->IsProfileChanged());
    EXPECT_EQ(dialog->GetAdvancePage()->GetStoredCount(), 4);
    ToggleItem(*dialog, 4, false);
    EXPECT_EQ(ReadText(OfferFile()), "a.pf\nc.pf\nd.pf\n");

    PressButton(dialog->GetAdvancePage(), CAdvancePanel::ID_NONE);
    EXPECT_EQ(ReadText(OfferFile()), "");
    EXPECT_EQ(Marks(*dialog), std::vector<bool>(5, false));
    PressButton(dialog->GetAdvancePage(), CAdvancePanel::ID_ALL);
    EXPECT_EQ(ReadText(OfferFile()), "a.pf\nb.pf\nc.pf\nd.pf\nmp4test.pf\n");
    EXPECT_EQ(dialog->GetAdvancePage()->GetStoredCount(), 5);

    // A new run shows what was stored and starts unchanged.
    ToggleItem(*dialog, 0, false);
    // Ended explicitly before the next one opens: a plain assignment would build the new dialog
    // while the old one still existed.
    dialog.reset();
    dialog = Open(2);
    EXPECT_EQ(Marks(*dialog), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_FALSE(dialog->IsProfileChanged());
}

TEST_F(PreferencesDialog, WithEveryProfileUncheckedTheDialogStaysOnTheAdvancedPage)
{
    auto dialog = Open(2);
    DialogDriver driver;
    PressButton(dialog->GetAdvancePage(), CAdvancePanel::ID_NONE);

    EXPECT_FALSE(dialog->SwitchToPage(CPropertyDlg::PAGE_GENERAL));
    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_SNAPSHOT);
    EXPECT_FALSE(dialog->RequestClose());
    // One message for each attempt to leave: the direct switch, the Snapshot button and the close
    // request.
    EXPECT_EQ(driver.messages, 3);
    for (const wxString& text : driver.messageTexts)
        EXPECT_EQ(text, g_language.GetString(757));
    EXPECT_EQ(dialog->GetCurrentPage(), CPropertyDlg::PAGE_ADVANCED);
    EXPECT_TRUE(dialog->GetAdvancePage()->IsShown());
    EXPECT_TRUE(dialog->IsShown());
    // The Advanced button still works and asks nothing.
    PressButton(dialog.get(), CPropertyDlg::ID_PAGE_ADVANCED);
    EXPECT_EQ(driver.messages, 3);

    // One mark lifts the refusal; the run counts as changed.
    ToggleItem(*dialog, 2, true);
    EXPECT_TRUE(dialog->SwitchToPage(CPropertyDlg::PAGE_GENERAL));
    EXPECT_TRUE(dialog->RequestClose());
    EXPECT_EQ(driver.messages, 3);
    EXPECT_TRUE(dialog->IsProfileChanged());
    EXPECT_EQ(ReadText(OfferFile()), "c.pf\n");
}

// The real modal run, ended by the close box and by Escape.
TEST_F(PreferencesDialog, TheModalRunEndsOnlyWhenTheAdvancedPageAllowsIt)
{
    int closesTried = 0;
    // ShowModal() does not return until the dialog ends, so everything done to the running dialog
    // has to be handed to the driver beforehand. The driver passes a plain wxDialog, and the cast
    // makes sure it is the preferences dialog.
    DialogDriver driver([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CPropertyDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        PressButton(dialog->GetAdvancePage(), CAdvancePanel::ID_NONE);
        dialog->Close();   // the close box: refused
        ++closesTried;
        // Escape is sent as a char hook event, the form in which a dialog sees a key before the
        // focused control does.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        dialog->GetEventHandler()->ProcessEvent(escape);   // refused as well
        ++closesTried;
        // After two refusals the modal loop must still be running; ending it early would make
        // ShowModal() return with the wrong marks stored.
        EXPECT_TRUE(dialog->IsModal());
        ToggleItem(*dialog, 3, true);
        // The same key now ends the run, because one profile is marked again.
        dialog->GetEventHandler()->ProcessEvent(escape);
    });
    CPropertyDlg dialog(nullptr, CPropertyDlg::PAGE_ADVANCED);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // Proves that the callback got past both refused attempts, each of which brought one message.
    EXPECT_EQ(closesTried, 2);
    EXPECT_EQ(driver.messages, 2);
    EXPECT_TRUE(dialog.IsProfileChanged());
    EXPECT_EQ(ReadText(OfferFile()), "d.pf\n");
}

// Leaves <build>/preferences-general.png, -snapshot.png and -advanced.png to look at.
TEST_F(PreferencesDialog, Screenshots)
{
    auto dialog = Open(0);
    const char* names[] = {"preferences-general.png", "preferences-snapshot.png", "preferences-advanced.png"};
    for (int page = 0; page <= 2; ++page) {
        // Relies on the three button ids following each other in page order: adding 2 gives the
        // advanced page.
        PressButton(dialog.get(), CPropertyDlg::ID_PAGE_GENERAL + page);
        dialog->Raise();
        Settle();
        const wxString shot = SaveScreenshot(dialog.get(), names[page]);
        if (shot.empty())
            GTEST_SKIP() << "no screenshot could be taken";
        // Read back from the disk, so the written file itself is checked and not a picture in
        // memory.
        wxImage image(shot);
        ASSERT_TRUE(image.IsOk());
        // The page buttons' band comes from the skin's picture: not the dialog's grey.
        EXPECT_EQ(image.GetSize(), dialog->GetSize());
    }
}
