#pragma once
#include "../mainwindow/MainWindowFixture.h"
#include "QuietToolkit.h"

#include <wx/string.h>
#include <wx/treebase.h>

#include <string>

class CMainFrame;

namespace quiettest {

// A main-window test under openbox: the bundle carries the shipped profiles, the built default
// skin and the built dark skin, and a two-second clip; the test is skipped when openbox cannot
// run.
class ManagedFrameTest : public mwtest::FrameTest {
protected:
    explicit ManagedFrameTest(std::string prefix) : FrameTest(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    // The main window as the application opens it, once the window manager has framed it.
    CMainFrame* OpenFramed();
    // Lists the clip and selects its row, as a click on it does.
    wxTreeItemId AddClip(CMainFrame* frame);
    // Sends the menu command `id` to the main window.
    void Command(CMainFrame* frame, int id);

    WindowManager m_manager;
    wxString m_clip;

private:
    void CopyBuiltSkin(const wxString& name) const;
};

} // namespace quiettest
