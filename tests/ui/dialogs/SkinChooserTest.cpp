// The skin chooser: listing, preview, applying at once, OK and Cancel.
#include "../preferences/PreferencesTestSupport.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/CSkinItem.h"
#include "app/skin/CSkinMgr.h"
#include "controls/AButton.h"
#include "support/TestEnv.h"
#include "ui/CChooseDlg.h"
#include "ui/CMainFrame.h"
#include "ui/MainWindowIds.h"
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/utils.h>
#include <cstring>

using namespace preftest;
using mwtest::Settle;

namespace {

// A skin item that only records the folders it was told to load.
class RecordingItem : public CSkinItem {
public:
    // Reports success for whatever folder it is given, so folders without real skin files can be
    // applied as well.
    bool LoadSkin(const wxString& folder) override
    {
        loaded.push_back(folder);
        return true;
    }
    // In the order of the calls: back() is the skin applied last, and the size tells how often one
    // was applied.
    std::vector<wxString> loaded;
};

// Compares pixels, not files: three colour bytes each, so a 100 x 60 picture is 18000 bytes, and
// transparency is not compared. The sizes are compared first because memcmp would otherwise read
// past the smaller picture. A bitmap or file that cannot be read counts as different.
bool SamePicture(const wxBitmap& bitmap, const wxString& file)
{
    wxImage expected(file);
    if (!bitmap.IsOk() || !expected.IsOk())
        return false;
    const wxImage shown = bitmap.ConvertToImage();
    return shown.GetSize() == expected.GetSize() &&
           std::memcmp(shown.GetData(), expected.GetData(), shown.GetWidth() * shown.GetHeight() * 3) == 0;
}

// Skin folders of the library, in listing order: alpha (a 100 x 60 preview), broken (no name:
// not a skin), dark, default (the built skins), test (the fixture's, no preview).
class SkinChooser : public PreferencesTest {
protected:
    // The base SetUp goes first because Skin() needs m_bundle. Each test then starts with dark as
    // the current skin and with m_item registered, so applying a skin leaves a trace in
    // m_item.loaded.
    void SetUp() override
    {
        PreferencesTest::SetUp();
        Copy("dark");
        const wxString alpha = Skin("alpha");
        wxFileName::Mkdir(alpha, 0755, wxPATH_MKDIR_FULL);
        WriteText(alpha + "/skin_imac.ini", "[Main]\nName=Alpha\n");
        fwtest::MakeMedia(alpha.ToStdString(), "preview.gif", "-f lavfi -i color=c=red:s=100x60 -frames:v 1");
        const wxString broken = Skin("broken");
        wxFileName::Mkdir(broken, 0755, wxPATH_MKDIR_FULL);
        WriteText(broken + "/skin_imac.ini", "[Main]\nWidth=100\n");
        g_skinMgr.SetSkinPath(Skin("dark"));
        g_skinMgr.AddItem(&m_item);
    }
    void TearDown() override
    {
        // The manager is global and was given the address of a fixture member, so the item has to
        // be taken out before the fixture is destroyed.
        g_skinMgr.RemoveItem(&m_item);
        PreferencesTest::TearDown();
    }
    wxString Skin(const wxString& name) const { return m_bundle->Resources() + "/skin/" + name; }
    // Copies one built skin from the application's bundle into the test's own. Subfolders are not
    // entered, and each file lands directly in the skin's folder under its bare name.
    void Copy(const wxString& name) const
    {
        const wxString from = wxString(fwtest::BundleDir()) + "/Contents/Resources/skin/" + name;
        wxFileName::Mkdir(Skin(name), 0755, wxPATH_MKDIR_FULL);
        wxArrayString files;
        wxDir::GetAllFiles(from, &files, wxEmptyString, wxDIR_FILES);
        for (const wxString& file : files)
            wxCopyFile(file, Skin(name) + "/" + wxFileName(file).GetFullName());
    }
    // Shows the chooser modeless, so the test keeps control and can call it directly. The caller
    // owns the dialog, which is destroyed at the end of the scope or by reset().
    std::unique_ptr<CChooseDlg> Open()
    {
        auto dialog = std::make_unique<CChooseDlg>(nullptr);
        dialog->Show();
        Settle();
        return dialog;
    }
    static std::vector<wxString> Rows(const CChooseDlg& dialog)
    {
        std::vector<wxString> rows;
        for (long row = 0; row < dialog.GetList()->GetItemCount(); ++row)
            rows.push_back(dialog.GetList()->GetItemText(row));
        return rows;
    }
    // ProcessEvent runs the handler before it returns, so the effects of the click can be checked
    // straight away without a mouse or an event loop.
    static void Press(wxButton* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    RecordingItem m_item;
};

// The tests below select by these positions: 0 is alpha, 1 dark, 2 default and 3 test. The broken
// folder takes no row, so it does not shift the ones after it.
const std::vector<wxString> kListed = {"Alpha", "Framewell Graphite", "Framewell Light", "Test"};

} // namespace

TEST_F(SkinChooser, ListsTheValidSkinsAndSelectsTheCurrentOne)
{
    g_pref.PutString("last_skin", Skin("dark"), "Preferences");
    // Read after the setting has been put, so the comparison further down covers only what opening
    // the chooser does.
    const wxString config = ReadText(ConfigFile());
    auto dialog = Open();
    EXPECT_EQ(dialog->GetTitle(), "Choose Skin");
    EXPECT_EQ(Rows(*dialog), kListed);
    EXPECT_EQ(dialog->GetSelectedRow(), 1);
    EXPECT_EQ(dialog->GetRowFolder(1), Skin("dark"));
    ASSERT_NE(dialog->GetPreview(), nullptr);
    EXPECT_TRUE(SamePicture(dialog->GetPreview()->GetBitmap(), Skin("dark") + "/preview.gif"));
    EXPECT_EQ(dialog->GetPreviewBox()->GetLabel(), "Preview");
    EXPECT_EQ(dialog->GetOKButton()->GetLabel(), "OK");
    EXPECT_EQ(dialog->GetCancelButton()->GetLabel(), "Cancel");
    EXPECT_EQ(dialog->GetSize(), wxSize(480, 280));
    const wxSize screen = wxGetDisplaySize();
    // Centred on the screen: at 1280 x 1024 this is (400, 372).
    EXPECT_EQ(dialog->GetPosition(), wxPoint((screen.GetWidth() - 480) / 2, (screen.GetHeight() - 280) / 2));

    // Opening changes neither the skin nor the setting.
    EXPECT_TRUE(m_item.loaded.empty());
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("dark"));
    EXPECT_EQ(ReadText(ConfigFile()), config);

    // The skin list is the chooser's while it is open.
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 5);
    // The manager counts all five folders, broken included, while the list shows four rows.
    // Destroying the dialog empties the manager's list again.
    dialog.reset();
    EXPECT_EQ(g_skinMgr.GetSkinCount(), 0);
}

TEST_F(SkinChooser, TheCurrentSkinIsFoundWhateverItsSpelling)
{
    // Letter case and a closing slash do not matter when the current skin is looked up. A path
    // that matches no row, such as the unlisted broken folder, a folder elsewhere or an empty
    // path, falls back to row 0.
    const struct {
        wxString current;
        long selected;
    } cases[] = {
        {Skin("dark").Upper(), 1}, {Skin("default") + "/", 2}, {Skin("TEST"), 3},
        {Skin("broken"), 0}, {m_bundle->Root() + "/elsewhere", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.ToStdString());
        g_skinMgr.SetSkinPath(c.current);
        auto dialog = Open();
        EXPECT_EQ(dialog->GetSelectedRow(), c.selected);
        // Falling back to row 0 only marks the row. It must not apply alpha, or merely opening the
        // chooser would change the skin.
        EXPECT_TRUE(m_item.loaded.empty());
    }
}

TEST_F(SkinChooser, PreviewAndButtonsArePlacedUnderTheBox)
{
    auto dialog = Open();
    // The positions below are client coordinates for this width: the box ends at 220 + 240 = 460,
    // which leaves 20 at the right.
    ASSERT_EQ(dialog->GetClientSize().GetWidth(), 480);
    dialog->SelectRow(0);   // Alpha: a 100 x 60 preview
    Settle();
    EXPECT_EQ(dialog->GetList()->GetRect(), wxRect(20, 10, 180, 180));
    EXPECT_EQ(dialog->GetPreviewBox()->GetRect(), wxRect(220, 10, 240, 180));
    // Centred across the box: 290 + 50 is 340, the same as 220 + 120. Its middle is at y 105, five
    // pixels below the middle of the box.
    EXPECT_EQ(dialog->GetPreview()->GetRect(), wxRect(290, 75, 100, 60));
    // Gives 265, counted from the preview's middle at 340. An OK button 65 wide would end at 330
    // and Cancel would start at 340.
    const int ox = 290 + 50 - 10 - 65;
    EXPECT_EQ(dialog->GetOKButton()->GetPosition(), wxPoint(ox, 200));
    EXPECT_EQ(dialog->GetCancelButton()->GetPosition(),
              wxPoint(ox + dialog->GetOKButton()->GetSize().GetWidth() + 10, 200));
    // A skin without a preview leaves the frame empty; the skin is applied all the same.
    dialog->SelectRow(3);
    Settle();
    EXPECT_FALSE(dialog->GetPreview()->GetBitmap().IsOk());
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("test"));
}

TEST_F(SkinChooser, SelectingAppliesAtOnceAndOkKeepsIt)
{
    auto dialog = Open();
    dialog->SelectRow(2);
    Settle();
    // One selection applies the skin once, not once per event that the list sends.
    ASSERT_EQ(m_item.loaded.size(), 1u);
    EXPECT_EQ(m_item.loaded.back(), Skin("default"));
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("default"));
    EXPECT_EQ(g_pref.GetString("last_skin", "Preferences"), Skin("default"));
    EXPECT_TRUE(SamePicture(dialog->GetPreview()->GetBitmap(), Skin("default") + "/preview.gif"));
    Press(dialog->GetOKButton());
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("default"));
    EXPECT_EQ(g_pref.GetString("last_skin", "Preferences"), Skin("default"));
    // OK has nothing left to apply, so the count stays at one.
    EXPECT_EQ(m_item.loaded.size(), 1u);
}

TEST_F(SkinChooser, CancelBringsBackTheSkinAndItsSetting)
{
    // Cancel has to restore two different beginnings: no stored skin, which must not turn into a
    // stored path, and a stored one.
    for (const wxString& stored : {wxString(), Skin("dark")}) {
        SCOPED_TRACE(stored.empty() ? "no stored skin" : "stored skin");
        g_pref.PutString("last_skin", stored, "Preferences");
        g_skinMgr.SetSkinPath(Skin("dark"));
        // The item is shared by both passes, so the loads of the first must not count in the
        // second.
        m_item.loaded.clear();
        auto dialog = Open();
        // Two selections in a row show that Cancel returns to the skin from the time of opening
        // (dark), not to the one selected before the last (alpha).
        dialog->SelectRow(0);
        dialog->SelectRow(2);
        Settle();
        EXPECT_EQ(g_pref.GetString("last_skin", "Preferences"), Skin("default"));
        Press(dialog->GetCancelButton());
        EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("dark"));
        ASSERT_FALSE(m_item.loaded.empty());
        EXPECT_EQ(m_item.loaded.back(), Skin("dark"));
        // The third argument is what an unset value reads as, so "<default>" here means that no
        // path was left behind.
        EXPECT_EQ(g_pref.GetString("last_skin", "Preferences", "<default>"),
                  stored.empty() ? wxString("<default>") : stored);
    }
}

TEST_F(SkinChooser, TheCloseBoxIsCancel)
{
    // Has to exist before ShowModal, which does not return until something closes the dialog. The
    // driver does that from inside the modal loop.
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CChooseDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->SelectRow(0);
        dialog->Close();
    });
    CChooseDlg dialog(nullptr);
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("dark"));
    EXPECT_EQ(g_pref.GetString("last_skin", "Preferences", "<default>"), "<default>");
}

TEST_F(SkinChooser, WithoutAnyValidSkinTheListStaysEmpty)
{
    const wxString empty = m_bundle->Root() + "/no-skins";
    wxFileName::Mkdir(empty, 0755, wxPATH_MKDIR_FULL);
    g_skinMgr.SetSkinLibPath(empty);
    g_skinMgr.AddItem(&m_item);   // a new library forgets the registered items
    auto dialog = Open();
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
    // With no rows nothing is selected, which reads as -1. The preview is then a null pointer, so
    // a caller has to check it before use.
    EXPECT_EQ(dialog->GetSelectedRow(), -1);
    EXPECT_EQ(dialog->GetPreview(), nullptr);
    // With nothing selected, applying succeeds without loading anything, as the empty record at
    // the end confirms.
    EXPECT_TRUE(dialog->ApplySkin());
    Press(dialog->GetCancelButton());
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("dark"));
    EXPECT_TRUE(m_item.loaded.empty());
}

TEST_F(SkinChooser, ChosenFromTheMainWindowTheLogButtonFollows)
{
    // Set before the frame opens, so the log button starts with the picture of default and the
    // change to dark can be seen.
    g_skinMgr.SetSkinPath(Skin("default"));
    CMainFrame* frame = mwtest::OpenFrame();
    EXPECT_TRUE(SamePicture(frame->GetLogButton()->GetCurrentPicture(), Skin("default") + "/log_normal.bmp"));
    DialogDriver driver([](wxDialog* shown) {
        auto* dialog = dynamic_cast<CChooseDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        dialog->SelectRow(1);
        // Sent to the dialog under the standard id, which reaches its OK handler without the
        // button.
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
    });
    wxCommandEvent command(wxEVT_MENU, ID_CHANGE_SKIN);
    // The chooser runs modally inside this call, so it returns only after the driver has ended the
    // dialog.
    frame->GetEventHandler()->ProcessEvent(command);
    Settle();
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(g_skinMgr.GetCurSkinPath(), Skin("dark"));
    EXPECT_EQ(g_pref.GetString("last_skin", "Preferences"), Skin("dark"));
    EXPECT_TRUE(SamePicture(frame->GetLogButton()->GetCurrentPicture(), Skin("dark") + "/log_normal.bmp"));
    mwtest::DestroyFrame(frame);
}

// Opened from the main window's menu, the chooser speaks the language chosen there.
TEST_F(SkinChooser, SpeaksTheChosenLanguage)
{
    const struct {
        const char* language;
        const char* title;
        const char* preview;
        const char* ok;
        const char* cancel;
    } cases[] = {
        {"German", "Design w\u00e4hlen", "Vorschau", "OK", "Abbrechen"},
        {"English", "Choose Skin", "Preview", "OK", "Cancel"},
    };
    CMainFrame* frame = mwtest::OpenFrame();
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.language);
        ASSERT_TRUE(g_language.Init(m_bundle->Resources(), expected.language));
        // Kept outside the driver because the dialog is gone once the command returns. The texts
        // are read while it is shown and compared afterwards.
        wxString title, column, preview, ok, cancel;
        DialogDriver driver([&](wxDialog* shown) {
            auto* dialog = dynamic_cast<CChooseDlg*>(shown);
            ASSERT_NE(dialog, nullptr);
            title = dialog->GetTitle();
            wxListItem heading;
            // Tells GetColumn which part of the heading to fill in.
            heading.SetMask(wxLIST_MASK_TEXT);
            dialog->GetList()->GetColumn(0, heading);
            column = heading.GetText();
            preview = dialog->GetPreviewBox()->GetLabel();
            ok = dialog->GetOKButton()->GetLabel();
            cancel = dialog->GetCancelButton()->GetLabel();
            // Leaves through Cancel, so no skin is chosen and both passes run with the same one.
            wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
            dialog->GetEventHandler()->ProcessEvent(close);
        });
        wxCommandEvent command(wxEVT_MENU, ID_CHANGE_SKIN);
        frame->GetEventHandler()->ProcessEvent(command);
        Settle();
        EXPECT_EQ(driver.dialogsRun, 1);
        EXPECT_EQ(title, wxString::FromUTF8(expected.title));
        EXPECT_EQ(column, title);
        EXPECT_EQ(preview, wxString::FromUTF8(expected.preview));
        EXPECT_EQ(ok, wxString::FromUTF8(expected.ok));
        EXPECT_EQ(cancel, wxString::FromUTF8(expected.cancel));
    }
    mwtest::DestroyFrame(frame);
}

// Leaves <build>/skin-chooser.png to look at.
TEST_F(SkinChooser, Screenshot)
{
    auto dialog = Open();
    dialog->Raise();
    Settle();
    const wxString shot = SaveScreenshot(dialog.get(), "skin-chooser.png");
    // An empty path means that no picture was taken, which skips the test instead of failing it.
    if (shot.empty())
        GTEST_SKIP() << "no screenshot could be taken";
    EXPECT_EQ(wxImage(shot).GetSize(), dialog->GetSize());
}
