/*
 * Sets up and drives a real main window under openbox. SetUp runs the base fixture, starts the
 * manager and then fills the bundle with profiles, skins and a clip; a test calls OpenFramed next
 * and hands the frame it returns to AddClip or Command.
 */
#include "ManagedFrameTest.h"
#include "support/TestEnv.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace quiettest {

void ManagedFrameTest::SetUp()
{
    FrameTest::SetUp();
    std::string why;
    // The skip returns from SetUp at once, so nothing below is copied and the test body does not
    // run; TearDown still does.
    if (!m_manager.Start(why))
        GTEST_SKIP() << why;
    for (const char* name : {"ipod.pf", "mp4.pf", "avi.pf", "3gp.pf"})
        wxCopyFile(wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + name),
                   m_bundle->Resources() + "/profile/" + name);
    m_bundle->UseBuiltDefaultSkin();
    CopyBuiltSkin("dark");
    m_clip = m_bundle->MakeClip("clip.mp4", 2);
}

void ManagedFrameTest::TearDown()
{
    // openbox is stopped last, so it is still running while the base class tears down.
    FrameTest::TearDown();
    m_manager.Stop();
}

void ManagedFrameTest::CopyBuiltSkin(const wxString& name) const
{
    const wxString to = m_bundle->Resources() + "/skin/" + name;
    wxFileName::Mkdir(to, 0755, wxPATH_MKDIR_FULL);
    wxArrayString files;
    // Without wxDIR_DIRS the search stays in the top folder, which is why the bare file name is
    // enough for the target.
    wxDir::GetAllFiles(wxString::FromUTF8(fwtest::BundleDir()) + "/Contents/Resources/skin/" + name, &files,
                       wxEmptyString, wxDIR_FILES);
    for (const wxString& file : files)
        wxCopyFile(file, to + "/" + wxFileName(file).GetFullName());
}

CMainFrame* ManagedFrameTest::OpenFramed()
{
    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(WaitUntilFramed(m_manager, 1)) << "openbox never framed the main window";
    return frame;
}

wxTreeItemId ManagedFrameTest::AddClip(CMainFrame* frame)
{
    CMediaListWnd* list = frame->GetMediaListWnd();
    EXPECT_EQ(list->AddFile(list->GetListCtrl()->GetRootItem(), m_clip), 1);
    const wxTreeItemId row = list->GetRows().back();
    list->GetListCtrl()->SelectItem(row);
    list->MediaListItemChangedHandler(row);
    return row;
}

void ManagedFrameTest::Command(CMainFrame* frame, int id)
{
    wxCommandEvent command(wxEVT_MENU, id);
    frame->ProcessWindowEvent(command);
    mwtest::Settle(50);
}

} // namespace quiettest
