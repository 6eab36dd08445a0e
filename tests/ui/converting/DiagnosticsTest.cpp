// What the application writes on standard error in normal use, with the start-up's choice of
// diagnostics (the same call the application object makes): a file added, previewed and
// converted by the real engine leaves neither the media library's stream dumps nor the engine's
// "Launching: ..." line there, while warnings still come through; with FW_DEBUG_LOG=1 both
// diagnostics show. The test programs are built without a debug build's diagnostics (NDEBUG),
// as the application that scripts/run.sh starts is.
#include "../mainwindow/MainWindowFixture.h"
#include "app/CAppPref.h"
#include "convert/probe/MediaItemData.h"
#include "ffmpeg/FFmpeg.h"
#include "preview/CPlayerWnd.h"
#include "player/PlayerInterface.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"
#include "ui/CMainFrame.h"
#include "ui/CMediaListCtrl.h"
#include "ui/CMediaListWnd.h"
#include "ui/StartupDiagnostics.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// Sends this process's standard error into a file while it exists; Text() reads what came.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) : m_path(path)
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StderrCapture() { Release(); }
    // Gives standard error back; what was written stays readable.
    void Release()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    std::string Text()
    {
        Release();
        std::ifstream in(m_path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    int m_saved = -1;
};

class DiagnosticsTest : public mwtest::FrameTest {
protected:
    DiagnosticsTest() : FrameTest("diag-") {}
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_bundle->UseBuiltEngine());
        wxFFile profile(m_bundle->Resources() + "/profile/quick.pf", "w");
        profile.Write("[Main]\nName=MP4 Quick\nSName=MP4\nFormat=mp4\nExtName=mp4\n"
                      "[Parameter]\nt=0\nss=0\nb=0,,384{384,768}\n");
        profile.Close();
        g_pref.PutString("last_profile", "MP4 Quick", "Preferences");
        m_frame = mwtest::OpenFrame();
        m_list = m_frame->GetMediaListWnd();
    }
    void TearDown() override
    {
        unsetenv("FW_DEBUG_LOG");
        // The test program's own levels again: everything.
        av_log_set_level(AV_LOG_INFO);
        wxLog::SetLogLevel(wxLOG_Max);
        FrameTest::TearDown();
    }

    // Adds a clip, previews it until a picture is on show, stops, converts it, and returns what
    // the process wrote on standard error meanwhile.
    std::string UseAsAUserWould(const wxString& name)
    {
        StderrCapture capture(m_bundle->Root().ToStdString() + "/" + name.ToStdString() + ".stderr");
        const wxString clip = m_bundle->MakeClip(name + ".mp4", 1);
        EXPECT_EQ(m_list->AddFile(m_list->GetListCtrl()->GetRootItem(), clip), 1);
        const wxTreeItemId row = m_list->GetRows().back();
        m_list->GetListCtrl()->UnselectAll();
        m_list->GetListCtrl()->SelectItem(row);
        mwtest::Settle();

        CPlayerWnd* preview = m_frame->GetPlayerWnd();
        wxCommandEvent play(wxEVT_BUTTON, CPlayerWnd::ID_PLAY);
        preview->GetEventHandler()->ProcessEvent(play);
        EXPECT_TRUE(fwtest::PumpUntil([] { return fw::GetPlaybackStats().picturesShown > 0; }, 8000))
            << "the preview did not play";
        preview->StopPreview();

        wxCommandEvent encode(wxEVT_BUTTON, 1034);
        m_list->OnBnClickedEncode(encode);
        EXPECT_TRUE(fwtest::PumpUntil([&] { return !m_list->IsEncoding(true); }, 60000));
        EXPECT_EQ(m_list->GetMediaItemData(row)->m_nState, MEDIA_FINISHED);

        // A warning and an informational line of the media library's own.
        av_log(nullptr, AV_LOG_WARNING, "diagnostics-test warning\n");
        av_log(nullptr, AV_LOG_INFO, "diagnostics-test information\n");
        return capture.Text();
    }

    CMainFrame* m_frame = nullptr;
    CMediaListWnd* m_list = nullptr;
};

TEST_F(DiagnosticsTest, NormalUseWritesOnlyWarningsAndErrors)
{
    unsetenv("FW_DEBUG_LOG");
    fw::ChooseDiagnostics();
    const std::string written = UseAsAUserWould("quiet");
    EXPECT_EQ(written.find("Launching:"), std::string::npos) << written;
    EXPECT_EQ(written.find("Stream #0"), std::string::npos) << "a stream dump:\n" << written;
    EXPECT_EQ(written.find("diagnostics-test information"), std::string::npos) << written;
    EXPECT_NE(written.find("diagnostics-test warning"), std::string::npos) << "warnings must still show:\n"
                                                                           << written;
}

TEST_F(DiagnosticsTest, AskedForTheDiagnosticsShow)
{
    setenv("FW_DEBUG_LOG", "1", 1);
    fw::ChooseDiagnostics();
    const std::string written = UseAsAUserWould("asked");
    EXPECT_NE(written.find("Launching:"), std::string::npos) << written;
    EXPECT_NE(written.find("Stream #0"), std::string::npos) << "no stream dump:\n" << written;
    EXPECT_NE(written.find("diagnostics-test warning"), std::string::npos) << written;
}

} // namespace
