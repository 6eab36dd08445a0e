// Under a window manager GTK reports every widget that is given less room than it needs, with
// critical messages and warnings on standard error. The main window, its pages, its editors and
// its dialogs are opened here under openbox, as a user opens them, and GTK must print nothing.
#include "../mainwindow/MainWindowFixture.h"
#include "QuietToolkit.h"
#include "app/skin/CSkinInfo.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "controls/CAdvPropCtrl.h"
#include "controls/CDRMListCtrl.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/CPropfileSet.h"
#include "ui/MainWindowIds.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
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

class QuietToolkit : public mwtest::FrameTest {
protected:
    QuietToolkit() : FrameTest("quiet-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        std::string why;
        if (!m_manager.Start(why))
            GTEST_SKIP() << why;
        for (const char* name : {"ipod.pf", "mp4.pf", "avi.pf", "3gp.pf"})
            wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + name),
                       m_bundle->Resources() + "/profile/" + name);
        m_bundle->UseBuiltDefaultSkin();
        CopyBuiltSkin("dark");
        m_clip = m_bundle->MakeClip("clip.mp4", 2);
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        m_manager.Stop();
    }

    void CopyBuiltSkin(const wxString& name) const
    {
        const wxString to = m_bundle->Resources() + "/skin/" + name;
        wxFileName::Mkdir(to, 0755, wxPATH_MKDIR_FULL);
        wxArrayString files;
        wxDir::GetAllFiles(wxString::FromUTF8(fwtest::BundleDir()) + "/Contents/Resources/skin/" + name, &files,
                           wxEmptyString, wxDIR_FILES);
        for (const wxString& file : files)
            wxCopyFile(file, to + "/" + wxFileName(file).GetFullName());
    }
    // The main window as the application opens it, once the window manager has framed it.
    CMainFrame* Open()
    {
        auto* frame = new CMainFrame("Framewell");
        frame->Show();
        EXPECT_TRUE(quiettest::WaitUntilFramed(m_manager, 1)) << "openbox never framed the main window";
        return frame;
    }
    wxTreeItemId AddClip(CMainFrame* frame)
    {
        CMediaListWnd* list = frame->GetMediaListWnd();
        EXPECT_EQ(list->AddFile(list->GetListCtrl()->GetRootItem(), m_clip), 1);
        const wxTreeItemId row = list->GetRows().back();
        list->GetListCtrl()->SelectItem(row);
        list->MediaListItemChangedHandler(row);
        return row;
    }
    void Command(CMainFrame* frame, int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        frame->ProcessWindowEvent(command);
        mwtest::Settle(50);
    }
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

    quiettest::WindowManager m_manager;
    wxString m_clip;
};

TEST_F(QuietToolkit, StartingTheMainWindowPrintsNothing)
{
    quiettest::StderrCapture capture;
    CMainFrame* frame = Open();
    EXPECT_GT(frame->GetPropfileSet()->GetSize().GetHeight(), 100) << "laid out for its real size";
    const int least = frame->GetPropfileSet()->GetProfileChoice()->GetBestSize().GetHeight();
    EXPECT_TRUE(LowTextFields(frame, least).empty()) << Lines(LowTextFields(frame, least));
    const std::vector<std::string> messages = ToolkitMessages(capture.Stop());
    EXPECT_TRUE(messages.empty()) << "GTK complained:" << Lines(messages);
}

TEST_F(QuietToolkit, PagesEditorsLanguagesAndSkinsPrintNothing)
{
    CMainFrame* frame = Open();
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
    CMainFrame* frame = Open();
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
