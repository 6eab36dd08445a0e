// Under a window manager GTK reports every widget that is given less room than it needs, with
// critical messages and warnings on standard error. The main window, its pages, its editors and
// its dialogs are opened here under openbox, as a user opens them, and GTK must print nothing.
#include "ManagedFrameTest.h"
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

using quiettest::ToolkitMessages;

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// The shown one-line text fields under `top` that are lower than `least` (GTK draws them cut).
std::vector<std::string> LowTextFields(wxWindow* top, int least)
{
    std::vector<std::string> low;
    for (wxWindow* child : top->GetChildren()) {
        auto* field = dynamic_cast<wxTextCtrl*>(child);
        if (field && field->IsShownOnScreen() && field->IsSingleLine() && field->GetSize().GetHeight() < least)
            low.push_back(field->GetName().ToStdString() + " " + std::to_string(field->GetSize().GetHeight()));
        if (!child->IsTopLevel()) {
            const std::vector<std::string> below = LowTextFields(child, least);
            low.insert(low.end(), below.begin(), below.end());
        }
    }
    return low;
}

// Lets every modal dialog be shown; once the window manager has framed it, `work` runs on it
// and the dialog is closed. Records the dialogs it saw.
class ShowEachDialog : public wxModalDialogHook {
public:
    using Work = std::function<void(wxDialog*)>;
    ShowEachDialog(const quiettest::WindowManager& manager, Work work = Work())
        : m_manager(manager), m_work(std::move(work))
    {
        Register();
    }
    ~ShowEachDialog() override { Unregister(); }

    std::vector<std::string> shown;   // class names
    int unframed = 0;                 // dialogs the manager never framed

protected:
    int Enter(wxDialog* dialog) override
    {
        shown.push_back(wxString(dialog->GetClassInfo()->GetClassName()).ToStdString());
        dialog->CallAfter([this, dialog] {
            if (!quiettest::WaitUntilFramed(m_manager, 2))
                ++unframed;
            if (m_work)
                m_work(dialog);
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    const quiettest::WindowManager& m_manager;
    Work m_work;
};

class QuietToolkit : public quiettest::ManagedFrameTest {
protected:
    QuietToolkit() : ManagedFrameTest("quiet-") {}
    void ChooseLanguage(CMainFrame* frame, const wxString& language)
    {
        for (size_t index = 0; index < g_language.GetLanguageCount(); ++index) {
            if (g_language.GetLanguageString(index) == language)
                Command(frame, ID_LANGUAGE_FIRST + static_cast<int>(index));
        }
        ASSERT_EQ(g_language.GetLanguage(), language);
    }
    void ShowPage(CPropfileSet* bar, bool advanced)
    {
        wxCommandEvent click(wxEVT_BUTTON, advanced ? 1065 : 1064);
        advanced ? bar->OnAdvance(click) : bar->OnGeneral(click);
        mwtest::Settle(50);
    }
    // Selects every row of the option grid in turn, which opens each row's editor.
    static void OpenEveryEditor(CDRMListCtrl* grid)
    {
        for (wxTreeItemId row = grid->GetNext(grid->GetRootItem()); row.IsOk(); row = grid->GetNext(row)) {
            grid->SelectItem(row);
            grid->EnsureVisible(row);
            mwtest::Settle(20);
        }
    }
};

TEST_F(QuietToolkit, StartingTheMainWindowPrintsNothing)
{
    quiettest::StderrCapture capture;
    CMainFrame* frame = OpenFramed();
    EXPECT_GT(frame->GetPropfileSet()->GetSize().GetHeight(), 100) << "laid out for its real size";
    const int least = frame->GetPropfileSet()->GetProfileChoice()->GetBestSize().GetHeight();
    EXPECT_TRUE(LowTextFields(frame, least).empty()) << Lines(LowTextFields(frame, least));
    const std::vector<std::string> messages = ToolkitMessages(capture.Stop());
    EXPECT_TRUE(messages.empty()) << "GTK complained:" << Lines(messages);
}

TEST_F(QuietToolkit, PagesEditorsLanguagesAndSkinsPrintNothing)
{
    CMainFrame* frame = OpenFramed();
    quiettest::StderrCapture capture;
    AddClip(frame);
    CPropfileSet* bar = frame->GetPropfileSet();
    CDRMListCtrl* grid = bar->GetOptionPanel()->GetListCtrl();
    // The window's inside (menu bar and client area) is the skin's size; the window manager's
    // frame comes around it.
    const CSkinInfo skinInfo(m_bundle->Resources() + "/skin/default");
    const wxSize skinSize(skinInfo.GetInt("Width"), skinInfo.GetInt("Height"));
    const auto inside = [frame] {
        return frame->GetClientSize() + wxSize(0, frame->GetMenuBar()->GetSize().GetHeight());
    };
    for (const char* language : {"German", "English"}) {
        SCOPED_TRACE(language);
        ChooseLanguage(frame, language);
        mwtest::Settle(100);
        EXPECT_EQ(inside(), skinSize) << "the window keeps the skin's size";
        ShowPage(bar, true);
        OpenEveryEditor(grid);
        ShowPage(bar, false);
    }
    for (const char* skin : {"dark", "default"}) {
        SCOPED_TRACE(skin);
        g_skinMgr.LoadSkin(m_bundle->Resources() + "/skin/" + skin);
        mwtest::Settle(50);
        ShowPage(bar, true);
        OpenEveryEditor(grid);
        ShowPage(bar, false);
    }
    const std::vector<std::string> messages = ToolkitMessages(capture.Stop());
    EXPECT_TRUE(messages.empty()) << "GTK complained:" << Lines(messages);
}

TEST_F(QuietToolkit, DialogsPrintNothing)
{
    CMainFrame* frame = OpenFramed();
    AddClip(frame);
    quiettest::StderrCapture capture;
    {
        // Every page of the preferences, as their buttons switch them.
        const int least = frame->GetPropfileSet()->GetProfileChoice()->GetBestSize().GetHeight();
        ShowEachDialog dialogs(m_manager, [least](wxDialog* dialog) {
            for (int page : {1072, 1073, 1071}) {
                wxCommandEvent click(wxEVT_BUTTON, page);
                dialog->ProcessWindowEvent(click);
                mwtest::Settle(100);
                EXPECT_TRUE(LowTextFields(dialog, least).empty()) << Lines(LowTextFields(dialog, least));
            }
        });
        for (int command : {static_cast<int>(wxID_PREFERENCES), static_cast<int>(wxID_ABOUT),
                            static_cast<int>(ID_CHANGE_SKIN), static_cast<int>(ID_FILE_TRIM)})
            Command(frame, command);
        EXPECT_EQ(dialogs.shown.size(), 4u);
        EXPECT_EQ(dialogs.unframed, 0);
    }
    {
        // The value-entry dialog, from the side bar's custom video quality.
        const int least = frame->GetPropfileSet()->GetProfileChoice()->GetBestSize().GetHeight();
        ShowEachDialog dialogs(m_manager, [least](wxDialog* dialog) {
            EXPECT_TRUE(LowTextFields(dialog, least).empty()) << Lines(LowTextFields(dialog, least));
        });
        wxComboBox* video = frame->GetPropfileSet()->GetVideoQuality();
        video->SetSelection(static_cast<int>(video->GetCount()) - 1);
        wxCommandEvent chosen(wxEVT_COMBOBOX, video->GetId());
        chosen.SetEventObject(video);
        video->GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.unframed, 0);
    }
    // The windows that stay open beside the main window: file information and the log.
    Command(frame, ID_SHOW_INFORMATION);
    EXPECT_TRUE(quiettest::WaitUntilFramed(m_manager, 2));
    wxCommandEvent log(wxEVT_BUTTON, ID_LOG_BUTTON);
    frame->ProcessWindowEvent(log);
    EXPECT_TRUE(quiettest::WaitUntilFramed(m_manager, 3));

    const std::vector<std::string> messages = ToolkitMessages(capture.Stop());
    EXPECT_TRUE(messages.empty()) << "GTK complained:" << Lines(messages);
}

} // namespace
