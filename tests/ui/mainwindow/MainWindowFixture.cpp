/*
 * Builds a throwaway application bundle on disk for a main-window test and drives the frame that
 * runs on it. TempBundle first writes the files, then moves the working directory and the
 * process-wide settings, language and skin objects onto them, so it has to exist before OpenFrame.
 * Because that state is shared, only one bundle can be in force at a time. The waiting helpers
 * pump events until the list reports that it is done, and FrameTest takes the frame down before
 * the bundle.
 */
#include "MainWindowFixture.h"
#include "app/CAppPref.h"
#include "app/skin/CSkinMgr.h"
#include "app/ZunLanguage.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListWnd.h"
#include "ui/CStatusBarWnd.h"
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <unistd.h>

namespace mwtest {

namespace {

// Mode "w" truncates, so writing a skin again replaces the earlier one. A failed ASSERT returns
// from this helper alone: the test is marked failed, but the caller carries on.
void WriteFile(const wxString& path, const wxString& text)
{
    wxFFile file(path, "w");
    ASSERT_TRUE(file.IsOpened()) << path;
    file.Write(text, wxConvUTF8);
}

// Takes the folder's own files only: without wxDIR_DIRS the search does not descend, and the
// copies land flat in `to`.
void CopyFolderFiles(const wxString& from, const wxString& to)
{
    wxFileName::Mkdir(to, 0755, wxPATH_MKDIR_FULL);
    wxArrayString files;
    wxDir::GetAllFiles(from, &files, wxEmptyString, wxDIR_FILES);
    for (const wxString& file : files)
        wxCopyFile(file, to + "/" + wxFileName(file).GetFullName());
}

} // namespace

TempBundle::TempBundle(const std::string& name, const SkinNumbers& numbers)
{
    m_root = fwtest::ScratchDir(name);
    m_resources = m_root + "/Framewell.app/Contents/Resources";
    wxFileName::Mkdir(m_resources + "/skin/test", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(m_resources + "/profile", 0755, wxPATH_MKDIR_FULL);
    wxFileName::Mkdir(OutputDir(), 0755, wxPATH_MKDIR_FULL);
    CopyFolderFiles(wxString(fwtest::BundleDir()) + "/Contents/Resources/lang", m_resources + "/lang");
    WriteSkin(numbers);
    WriteFile(m_resources + "/profile/mp4test.pf",
              "[Main]\nName=MP4 Test\nSName=MP4\nFormat=mp4\nExtName=mp4\n"
              "[Parameter]\nb=0,Auto,768{Auto,384,768}\n");
    WriteFile(m_resources + "/config.ini",
              "[Preferences]\nlast_skin=" + m_resources + "/skin/test\nOutputDir=" + OutputDir() +
                  "\nlanguage=English\n");

    // Remembered before the change, since the destructor has to return there.
    m_previousCwd = wxGetCwd();
    wxSetWorkingDirectory(m_root);
    g_pref.SetAppName("Framewell");
    g_pref.SetDisplayName("Framewell");
    // The language files must already be copied, as this is given the new bundle's folder.
    g_language.Init(m_resources, "English");
    g_skinMgr.SetSkinLibPath(m_resources + "/skin");
}

TempBundle::~TempBundle()
{
    wxSetWorkingDirectory(m_previousCwd);
}

// The arguments must stay in the order of the keys. They are all ints, so a swapped pair would
// still compile and merely produce another layout.
void TempBundle::WriteSkin(const SkinNumbers& n) const
{
    WriteFile(m_resources + "/skin/test/skin_imac.ini",
              wxString::Format("[Main]\nName=Test\nTopSpace=%d\nMiddleSpaceY=%d\nMiddleSpaceX=%d\n"
                               "BorderSpace=%d\nBottomSpace=%d\nStatusHeight=%d\n"
                               "OutputPanelHeight=%d\nProgressHeight=%d\nPlayerWndHeight=%d\n"
                               "PlayerWndWidth=%d\nWidth=%d\nHeight=%d\n"
                               "[MediaList]\nLeftMargin=10\nRightMargin=10\nButtonSpacing=5\n"
                               "[OutputPanel]\nLeftMargin=8\nTopMargin=2\nHSpacing=4\nRightMargin=8\n",
                               n.topSpace, n.middleSpaceY, n.middleSpaceX, n.borderSpace,
                               n.bottomSpace, n.statusHeight, n.outputPanelHeight,
                               n.progressHeight, n.playerWndHeight, n.playerWndWidth, n.width,
                               n.height));
}

void TempBundle::UseBuiltDefaultSkin() const
{
    CopyFolderFiles(wxString(fwtest::BundleDir()) + "/Contents/Resources/skin/default",
                    m_resources + "/skin/default");
    g_pref.PutString("last_skin", "", "Preferences");
}

bool TempBundle::UseBuiltEngine() const
{
    const wxString macos = m_root + "/Framewell.app/Contents/MacOS";
    wxFileName::Mkdir(macos, 0755, wxPATH_MKDIR_FULL);
    const std::string engine = fwtest::BundleDir() + "/Contents/MacOS/tezo";
    // symlink() does not check that its target exists, and it fails if the link is already there,
    // so a second call on the same bundle returns false.
    return ::symlink(engine.c_str(), (macos + "/tezo").utf8_str().data()) == 0;
}

// Both generated sources are endless; -t, placed after the inputs, ends the output. Two seconds at
// 25 pictures a second make 50 pictures.
wxString TempBundle::MakeClip(const wxString& name, int seconds) const
{
    return fwtest::MakeMedia(m_root.ToStdString(), name.ToStdString(),
                             "-f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=frequency=440 -t " +
                                 std::to_string(seconds) + " -c:v mpeg4 -c:a aac");
}

wxString TempBundle::MakeJunk(const wxString& name) const
{
    const wxString path = m_root + "/" + name;
    WriteFile(path, "this is not a media file\n");
    return path;
}

wxString ReadText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "r");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

void Settle()
{
    fwtest::PumpPending();
}

void Settle(int milliseconds)
{
    fwtest::PumpEvents(milliseconds);
}

void WaitForTheIdleTick(CMainFrame* frame)
{
    CMediaListWnd* list = frame->GetMediaListWnd();
    EXPECT_TRUE(fwtest::PumpUntil([list] { return !list->IsPolling(); }, 20000))
        << "the list's first tick never came";
}

// A timeout of 20 seconds is recorded as a failure without stopping the test. The closing Settle
// runs what the last add left queued.
void WaitForAdds(CMediaListWnd* list)
{
    EXPECT_TRUE(fwtest::PumpUntil([list] { return !list->IsAdding(); }, 20000)) << "the add never finished";
    Settle();
}

void AddAndWait(CMediaListWnd* list, const wxArrayString& paths)
{
    list->AddFileList(paths);
    WaitForAdds(list);
}

void FrameTest::SetUp()
{
    // Only the test's own name is used, so suites that share a test name need different prefixes
    // to keep their folders apart.
    m_bundle = std::make_unique<TempBundle>(m_prefix + testing::UnitTest::GetInstance()->current_test_info()->name());
}

void FrameTest::TearDown()
{
    // The frame goes first, while the working directory and the files it was opened on are still
    // in place.
    if (g_pMainFrm)
        DestroyFrame(g_pMainFrm);
    m_bundle.reset();
}

CMainFrame* OpenFrame()
{
    auto* frame = new CMainFrame("Framewell");
    frame->Show();
    Settle();
    return frame;
}

void DestroyFrame(CMainFrame* frame)
{
    if (!frame)
        return;
    // Destroy only queues a top-level window for deletion; the frame is really deleted once events
    // are pumped.
    frame->Destroy();
    Settle();
}

} // namespace mwtest
