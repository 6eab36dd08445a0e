/*
 * Carries out the scheduler's requests on real runners and on the list panel. NewRunner creates
 * and keeps a runner, Launch starts the engine in it, and the calls that take a runner pass on to
 * it, with a fixed answer when the pointer is null. The remaining calls read settings, show
 * message boxes, or drive the panel's timer, button and preview.
 */
#include "ui/MediaListJobHost.h"
#include "media/FileStatus.h"
#include "app/FileSystemPath.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "app/skin/LanguageMessageBox.h"
#include "convert/probe/MediaItemData.h"
#include "ui/CMediaListWnd.h"
#include "app/DesktopFolders.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>


namespace fw {

namespace {

// Numbers looked up in g_language: question 127 goes with caption 33034, and 177 with 178. Text
// 128 is shown under the fixed caption "Message".
constexpr unsigned int kFinishedQuestion = 127;
constexpr unsigned int kFinishedCaption = 33034;
constexpr unsigned int kSuspendFailed = 128;
constexpr unsigned int kStopQuestion = 177;
constexpr unsigned int kStopCaption = 178;

} // namespace

MediaListJobHost::MediaListJobHost(CMediaListWnd& panel) : m_panel(panel) {}

MediaListJobHost::~MediaListJobHost()
{
    // Detach every window first: a runner's destruction waits for its reader, which must not
    // write into a window that is going away.
    for (const auto& runner : m_runners) {
        runner->SetLogWnd(nullptr);
        runner->SetStatusWnd(nullptr);
    }
    m_runners.clear();
}

wxString MediaListJobHost::EnginePath()
{
    return g_pref.GetAppRunDir() + "/tezo";
}

fw::JobRunner* MediaListJobHost::NewRunner()
{
    // The vector holds pointers, so its growth never moves a runner and the raw pointers handed
    // out earlier stay valid.
    m_runners.push_back(std::make_unique<fw::JobRunner>());
    return m_runners.back().get();
}

bool MediaListJobHost::Launch(ZunRedir* runner, const wxArrayString& arguments)
{
    wxArrayString argv;
    // The engine's path goes first, as the program to start; the job's arguments follow in their
    // given order.
    argv.Add(EnginePath());
    for (const wxString& argument : arguments)
        argv.Add(argument);
    // The runner logs the command line as it starts the engine.
    const wxString arch = g_pref.GetString("RunArch", "ARCH", "ppc");
    return runner->StartChildProcess(argv, arch);
}

bool MediaListJobHost::IsRunning(const ZunRedir* runner) const
{
    return runner && runner->IsChildRunning();
}

int MediaListJobHost::GetExitCode(const ZunRedir* runner) const
{
    // A null runner reads as failed, so it can't be taken for a successful run.
    return runner ? runner->GetExitCode() : ZunRedirect::kExitFailed;
}

double MediaListJobHost::GetSecondsEncoded(const ZunRedir* runner) const
{
    return runner ? runner->GetSecondsEncoded() : 0.0;
}

bool MediaListJobHost::Suspend(ZunRedir* runner)
{
    // False covers both a null runner and a failed suspend; the caller can't tell them apart.
    return runner && runner->SuspendChildProcess();
}

bool MediaListJobHost::Resume(ZunRedir* runner)
{
    return runner && runner->ResumeChildProcess();
}

void MediaListJobHost::Terminate(ZunRedir* runner)
{
    if (runner)
        runner->TerminateChildProcess();
}

void MediaListJobHost::Kill(ZunRedir* runner)
{
    if (runner)
        runner->KillChildProcess();
}

bool MediaListJobHost::IsEngineAlive(const ZunRedir* runner) const
{
    return runner && runner->IsEngineAlive();
}

bool MediaListJobHost::SourceExists(const MediaItemData& item) const
{
    // One look: the engine reports anything else about the source when it opens it.
    return fw::IsRegularFile(fw::ToFileSystem(item.m_strSrcPath));
}

wxString MediaListJobHost::PrepareOutputFolder()
{
    // An empty setting falls back to the default folder, which is not written back to the settings
    // here.
    wxString folder = g_pref.GetString("OutputDir", "Preferences", wxEmptyString);
    if (folder.empty())
        folder = fw::GetDefaultOutputFolder();
    if (!wxFileName::DirExists(folder)) {
        // A folder that cannot be made shows up as the engine's own error for the job.
        wxLogNull quiet;
        // The full flag also creates missing parent folders. The result is ignored, so the path is
        // returned even when the folder doesn't exist.
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    return folder;
}

bool MediaListJobHost::IsOverwriteOn() const
{
    // Read from the panel at each call, so a change of the setting counts from the next call on.
    return m_panel.m_bOverwrite;
}

fw::JobHost::Clock::time_point MediaListJobHost::Now() const
{
    return Clock::now();
}

bool MediaListJobHost::AskRequeueFinished()
{
    // Yes is the default button here, while AskStop defaults to No. In both, any answer other than
    // Yes counts as a refusal.
    return fw::LanguageMessageBox(g_language.GetString(kFinishedQuestion),
                                  g_language.GetString(kFinishedCaption),
                                  wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION) == wxYES;
}

bool MediaListJobHost::AskStop()
{
    return fw::LanguageMessageBox(g_language.GetString(kStopQuestion), g_language.GetString(kStopCaption),
                                  wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, &m_panel) == wxYES;
}

void MediaListJobHost::ShowSuspendFailed()
{
    wxMessageBox(g_language.GetString(kSuspendFailed), "Message", wxOK | wxCENTRE, &m_panel);
}

void MediaListJobHost::NotifyEncodingState(bool active)
{
    m_panel.SetButtonStateImage(active);
}

void MediaListJobHost::StartPolling(int milliseconds)
{
    // Starting a timer that already runs restarts it with the new interval. Without a timer, the
    // request is dropped silently.
    if (m_panel.m_pTimer)
        m_panel.m_pTimer->Start(milliseconds);
}

void MediaListJobHost::StopPolling()
{
    if (m_panel.m_pTimer)
        m_panel.m_pTimer->Stop();
}

void MediaListJobHost::StopPreview()
{
    m_panel.StopPreview();
}

} // namespace fw
