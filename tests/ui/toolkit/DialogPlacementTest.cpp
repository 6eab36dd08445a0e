// Under a window manager (openbox) every dialog opens centred over the main window, wherever the
// main window stands; and the conversion list wears the colours of the skin the window wears,
// read from the window's pixels.
#include "ManagedFrameTest.h"
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinMgr.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "controls/wxTreeListHeaderWindow.h"
#include "controls/wxTreeListMainWindow.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/COutputPanel.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quiettest::ManagedWindow;

// Where the main window is put: neither at the screen's corner nor at its centre, so that a
// dialog placed at either is told apart from one placed over the window.
constexpr int kFrameX = 190;
constexpr int kFrameY = 230;
// Frames of different heights and rounding: the centres may differ by this much. GTK centres
// its own message boxes and folder choosers on their parent itself, counting the frames a little
// differently.
constexpr int kTolerance = 16;
constexpr int kNativeTolerance = 32;
constexpr int kPlacementBudgetMs = 10000;

bool CentredOver(const ManagedWindow& dialog, const ManagedWindow& owner, int tolerance = kTolerance)
{
    return std::abs(dialog.CentreX() - owner.CentreX()) <= tolerance &&
           std::abs(dialog.CentreY() - owner.CentreY()) <= tolerance;
}

std::string Describe(const ManagedWindow& window)
{
    return std::to_string(window.width) + "x" + std::to_string(window.height) + " at " + std::to_string(window.x) +
           "," + std::to_string(window.y);
}

// The newest window of this process other than `owner`, once the manager has shown it.
bool NewestOtherWindow(const ManagedWindow& owner, ManagedWindow& found)
{
    const std::vector<ManagedWindow> windows = quiettest::ManagedWindowsOfThisProcess();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->id != owner.id) {
            found = *it;
            return true;
        }
    }
    return false;
}

// Lets every modal dialog be shown; once the window manager shows it, waits (within a budget)
// for it to stand centred over `owner`, records what it saw, and closes the dialog.
class PlaceEachDialog : public wxModalDialogHook {
public:
    explicit PlaceEachDialog(const ManagedWindow& owner) : m_owner(owner) { Register(); }
    ~PlaceEachDialog() override { Unregister(); }

    struct Seen {
        std::string name;
        bool shown = false;
        bool centred = false;
        ManagedWindow window;
    };
    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        Seen entry;
        entry.name = wxString(dialog->GetClassInfo()->GetClassName()).ToStdString();
        seen.push_back(entry);
        const size_t index = seen.size() - 1;
        // Native dialogs (message boxes, folder choosers) end through their close box.
        const bool native = dynamic_cast<wxMessageDialogBase*>(dialog) || dynamic_cast<wxDirDialog*>(dialog);
        dialog->CallAfter([this, dialog, index, native] {
            Seen& shown = seen[index];
            shown.shown = fwtest::PumpUntil([this, &shown] { return NewestOtherWindow(m_owner, shown.window); },
                                            kPlacementBudgetMs);
            shown.centred = shown.shown && fwtest::PumpUntil(
                                               [this, &shown, native] {
                                                   return NewestOtherWindow(m_owner, shown.window) &&
                                                          CentredOver(shown.window, m_owner,
                                                                      native ? kNativeTolerance : kTolerance);
                                               },
                                               kPlacementBudgetMs);
            if (native && shown.shown)
                quiettest::CloseThroughWindowManager(shown.window.id);
            else
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    const ManagedWindow& m_owner;
};

class DialogPlacement : public quiettest::ManagedFrameTest {
protected:
    DialogPlacement() : ManagedFrameTest("placement-") {}

    // The main window as the application opens it, then moved away from the screen's corner
    // and centre; its place as the window manager shows it.
    CMainFrame* Open()
    {
        CMainFrame* frame = OpenFramed();
        frame->Move(kFrameX, kFrameY);
        EXPECT_TRUE(fwtest::PumpUntil([this] {
            const std::vector<ManagedWindow> windows = quiettest::ManagedWindowsOfThisProcess();
            if (windows.empty() || windows.front().x < kFrameX)
                return false;
            m_frameWindow = windows.front();
            return true;
        })) << "the main window was not moved";
        mwtest::Settle(100);
        m_frameWindow = quiettest::ManagedWindowsOfThisProcess().front();
        return frame;
    }
    void ExpectCentred(const PlaceEachDialog& dialogs, size_t count)
    {
        ASSERT_EQ(dialogs.seen.size(), count);
        for (const PlaceEachDialog::Seen& seen : dialogs.seen) {
            SCOPED_TRACE(seen.name);
            EXPECT_TRUE(seen.shown) << "never shown";
            EXPECT_TRUE(seen.centred) << "the dialog stands " << Describe(seen.window) << ", the main window "
                                      << Describe(m_frameWindow);
        }
    }

    ManagedWindow m_frameWindow;
};

TEST_F(DialogPlacement, ModalDialogsOpenCentredOverTheMainWindow)
{
    CMainFrame* frame = Open();
    AddClip(frame);
    {
        // Preferences three times: the place must not depend on the opening.
        PlaceEachDialog dialogs(m_frameWindow);
        for (int command : {static_cast<int>(wxID_PREFERENCES), static_cast<int>(wxID_PREFERENCES),
                            static_cast<int>(wxID_PREFERENCES), static_cast<int>(wxID_ABOUT),
                            static_cast<int>(ID_CHANGE_SKIN), static_cast<int>(ID_FILE_TRIM)})
            Command(frame, command);
        ExpectCentred(dialogs, 6);
    }
    {
        // Opened by the side bar, not by the window: the value entry of a custom video quality
        // and the preferences of the profile choice's last entry ("Custom...").
        PlaceEachDialog dialogs(m_frameWindow);
        for (wxComboBox* combo : {frame->GetPropfileSet()->GetVideoQuality(), frame->GetPropfileSet()->GetProfileChoice()}) {
            combo->SetSelection(static_cast<int>(combo->GetCount()) - 1);
            wxCommandEvent chosen(wxEVT_COMBOBOX, combo->GetId());
            chosen.SetEventObject(combo);
            combo->GetEventHandler()->ProcessEvent(chosen);
            mwtest::Settle(50);
        }
        ExpectCentred(dialogs, 2);
    }
    {
        // A message box of a panel: Browse's refusal of a folder nothing can be written in.
        PlaceEachDialog dialogs(m_frameWindow);
        EXPECT_FALSE(frame->GetOutputPanel()->ApplyOutputDir("/proc"));
        ExpectCentred(dialogs, 1);
    }
}

TEST_F(DialogPlacement, WindowsBesideTheMainWindowOpenOverIt)
{
    CMainFrame* frame = Open();
    AddClip(frame);
    for (int command : {static_cast<int>(ID_SHOW_INFORMATION), static_cast<int>(ID_LOG_BUTTON)}) {
        SCOPED_TRACE(command);
        if (command == ID_LOG_BUTTON) {
            wxCommandEvent click(wxEVT_BUTTON, ID_LOG_BUTTON);
            frame->ProcessWindowEvent(click);
        } else {
            Command(frame, command);
        }
        ManagedWindow window;
        ASSERT_TRUE(fwtest::PumpUntil([this, &window] { return NewestOtherWindow(m_frameWindow, window); }));
        EXPECT_TRUE(fwtest::PumpUntil([this, &window] {
            return NewestOtherWindow(m_frameWindow, window) && CentredOver(window, m_frameWindow);
        })) << "the window stands " << Describe(window) << ", the main window " << Describe(m_frameWindow);
        quiettest::CloseThroughWindowManager(window.id);
        ASSERT_TRUE(fwtest::PumpUntil([] { return quiettest::ManagedWindowsOfThisProcess().size() == 1; }));
    }
}

TEST_F(DialogPlacement, TheConversionListWearsTheSkinsColours)
{
    CMainFrame* frame = Open();
    CMediaListCtrl* list = frame->GetMediaListWnd()->GetListCtrl();
    fw::wxTreeListMainWindow* rows = list->GetMainWindow();
    const wxColour ownBackground = rows->GetBackgroundColour();
    const wxColour ownStripe = rows->GetStripeColour();
    const wxColour ownText = rows->GetForegroundColour();
    CDRMListCtrl* grid = frame->GetPropfileSet()->GetOptionPanel()->GetListCtrl();
    const wxColour gridBackground = grid->GetMainWindow()->GetBackgroundColour();
    const wxColour gridText = grid->GetMainWindow()->GetForegroundColour();
    const wxColour gridCategory = grid->GetCategoryColour();
    // The empty list shows its bands, 20 pixels high, the first one tinted.
    const auto pixel = [this, rows](int y) {
        const wxPoint at = rows->GetScreenPosition() + wxPoint(5, y) -
                           wxPoint(m_frameWindow.x, m_frameWindow.y);
        return quiettest::PixelOf(m_frameWindow.id, at.x, at.y);
    };
    const auto rgb = [](const wxColour& colour) {
        return static_cast<long>((colour.Red() << 16) | (colour.Green() << 8) | colour.Blue());
    };

    for (const char* skin : {"dark", "default", "dark"}) {
        SCOPED_TRACE(skin);
        g_skinMgr.LoadSkin(m_bundle->Resources() + "/skin/" + skin);
        const CSkinInfo info(m_bundle->Resources() + "/skin/" + skin);
        const wxColour background(info.GetString("ListBackgroundColour", wxEmptyString, "MediaList"));
        const wxColour stripe(info.GetString("ListStripeColour", wxEmptyString, "MediaList"));
        const wxColour text(info.GetString("ListTextColour", wxEmptyString, "MediaList"));
        if (wxString(skin) == "dark") {
            ASSERT_TRUE(background.IsOk() && stripe.IsOk() && text.IsOk()) << "the dark skin names its list's colours";
            EXPECT_LT(background.GetLuminance(), 0.3);
            EXPECT_GT(text.GetLuminance(), 0.7);
        } else {
            EXPECT_FALSE(background.IsOk() || stripe.IsOk() || text.IsOk()) << "the default skin keeps today's look";
        }
        const wxColour wantBackground = background.IsOk() ? background : ownBackground;
        const wxColour wantStripe = stripe.IsOk() ? stripe : ownStripe;
        EXPECT_EQ(rows->GetBackgroundColour(), wantBackground);
        EXPECT_EQ(rows->GetStripeColour(), wantStripe);
        EXPECT_EQ(rows->GetForegroundColour(), text.IsOk() ? text : ownText);
        // The option grid likewise, from the side bar's section.
        const wxColour sideBackground(info.GetString("ListBackgroundColour", wxEmptyString, "SideBar"));
        const wxColour sideText(info.GetString("ListTextColour", wxEmptyString, "SideBar"));
        const wxColour sideCategory(info.GetString("ListCategoryColour", wxEmptyString, "SideBar"));
        EXPECT_EQ(sideBackground.IsOk(), wxString(skin) == "dark");
        EXPECT_EQ(grid->GetMainWindow()->GetBackgroundColour(), sideBackground.IsOk() ? sideBackground : gridBackground);
        EXPECT_EQ(grid->GetMainWindow()->GetForegroundColour(), sideText.IsOk() ? sideText : gridText);
        EXPECT_EQ(grid->GetCategoryColour(), sideCategory.IsOk() ? sideCategory : gridCategory);
        long cookie = 0;
        const wxTreeItemId category = grid->GetFirstChild(grid->GetRootItem(), cookie);
        EXPECT_TRUE(category.IsOk());
        if (category.IsOk()) {
            EXPECT_EQ(grid->GetItemBackgroundColour(category), grid->GetCategoryColour());
        }
        // What the screen shows.
        EXPECT_TRUE(fwtest::PumpUntil([&] { return pixel(10) == rgb(wantStripe) && pixel(30) == rgb(wantBackground); }))
            << std::hex << "stripe " << pixel(10) << " (want " << rgb(wantStripe) << "), background " << pixel(30)
            << " (want " << rgb(wantBackground) << ")";
        // The header above the rows: the skin's face on a dark skin, the toolkit's light one else.
        fw::wxTreeListHeaderWindow* header = list->GetHeaderWindow();
        ASSERT_NE(header, nullptr);
        const auto headerPixel = [&] {
            const wxPoint at = header->GetScreenPosition() + wxPoint(header->GetClientSize().GetWidth() - 4, 1) -
                               wxPoint(m_frameWindow.x, m_frameWindow.y);
            return quiettest::PixelOf(m_frameWindow.id, at.x, at.y);
        };
        const auto light = [](long value) {
            return wxColour((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff).GetLuminance() > 0.6;
        };
        if (background.IsOk()) {
            EXPECT_TRUE(fwtest::PumpUntil([&] { return headerPixel() == rgb(background); }))
                << std::hex << "header " << headerPixel() << " (want " << rgb(background) << ")";
        } else {
            EXPECT_TRUE(fwtest::PumpUntil([&] { return light(headerPixel()); }))
                << std::hex << "header " << headerPixel() << " (want a light face)";
        }
    }
}

} // namespace
