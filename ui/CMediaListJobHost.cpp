/*
 * Carries out what conversion jobs need from their surroundings: engine processes, source and
 * output paths, questions to the user, and the panel's timer and button state. Runners made by
 * NewRunner belong to m_runners and live until this object is destroyed, so callers hold plain
 * pointers to them. Launch needs a real runner, while the calls that query or control a process
 * also accept null and treat it as a job without one.
 */
#include "ui/CMediaListJobHost.h"
#include "app/CAppPref.h"
#include "app/ZunLanguage.h"
#include "convert/MediaItemData.h"
#include "convert/ZunCommandLine.h"
#include "ui/CEngineCommandLine.h"
#include "ui/CMediaListWnd.h"
#include "app/DesktopFolders.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <sys/stat.h>

namespace {

// Keys of the texts that the message boxes below fetch from g_language.
constexpr unsigned int kFinishedQuestion = 127;
constexpr unsigned int kFinishedCaption = 33034;
constexpr unsigned int kSuspendFailed = 128;
constexpr unsigned int kStopQuestion = 177;
constexpr unsigned int kStopCaption = 178;

} // namespace

// Just a reference is kept, so the panel must outlive this object.
CMediaListJobHost::CMediaListJobHost(CMediaListWnd& panel) : m_panel(panel) {}

CMediaListJobHost::~CMediaListJobHost()
{
    // Detach every window first: a runner's destruction waits for its reader, which must not
    // write into a window that is going away.
    for (const auto& runner : m_runners) {
        runner->SetLogWnd(nullptr);
        runner->SetStatusWnd(nullptr);
    }
    m_runners.clear();
}

wxString CMediaListJobHost::EnginePath()
{
    return g_pref.GetAppRunDir() + "/tezo";
}

CJobRunner* CMediaListJobHost::NewRunner()
{
    // When the vector grows it moves the unique_ptrs and not the runners, so pointers handed out
    // earlier stay valid.
    m_runners.push_back(std::make_unique<CJobRunner>());
    return m_runners.back().get();
}

bool CMediaListJobHost::Launch(ZunRedir* runner, const wxArrayString& arguments)
{
    wxArrayString argv;
    // The program's path takes the first place, as is usual for argv, so two arguments give three
    // entries.
    argv.Add(EnginePath());
    for (const wxString& argument : arguments)
        argv.Add(argument);
    const wxString arch = g_pref.GetString("RunArch", "ARCH", "ppc");
    wxLogDebug("engine: %s", CEngineCommandLine::ToText(argv[0], arguments));
    return runner->StartChildProcess(argv, arch);
}

bool CMediaListJobHost::IsRunning(const ZunRedir* runner) const
{
    return runner && runner->IsChildRunning();
}

int CMediaListJobHost::GetExitCode(const ZunRedir* runner) const
{
    // A missing runner counts as a failure, so a job that never got a process cannot pass for a
    // finished one.
    return runner ? runner->GetExitCode() : ZunRedirect::kExitFailed;
}

double CMediaListJobHost::GetSecondsEncoded(const ZunRedir* runner) const
{
    return runner ? runner->GetSecondsEncoded() : 0.0;
}

bool CMediaListJobHost::Suspend(ZunRedir* runner)
{
    // Null gives the same false as a failed attempt, so the caller has one case to handle.
    return runner && runner->SuspendChildProcess();
}

bool CMediaListJobHost::Resume(ZunRedir* runner)
{
    return runner && runner->ResumeChildProcess();
}

void CMediaListJobHost::Terminate(ZunRedir* runner)
{
    if (runner)
        runner->TerminateChildProcess();
}

bool CMediaListJobHost::SourceExists(const MediaItemData& item) const
{
    struct stat info {};
    const std::string path = ZunCommandLine::ToFileSystem(item.m_strSrcPath);
    // stat follows symbolic links: a link to a file passes, a broken link or a folder does not.
    return !path.empty() && stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

wxString CMediaListJobHost::PrepareOutputFolder()
{
    wxString folder = g_pref.GetString("OutputDir", "Preferences", wxEmptyString);
    if (folder.empty())
        folder = GetDefaultOutputFolder();
    if (!wxFileName::DirExists(folder)) {
        // A folder that cannot be made shows up as the engine's own error for the job.
        wxLogNull quiet;
        // Missing parent folders are made too, and the process's umask narrows the mode. The path
        // is returned whether or not this succeeds.
        wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    }
    return folder;
}

bool CMediaListJobHost::IsOverwriteOn() const
{
    // Read from the panel at each call, so a changed setting counts from the next question on.
    return m_panel.m_bOverwrite;
}

CJobHost::Clock::time_point CMediaListJobHost::Now() const
{
    return Clock::now();
}

bool CMediaListJobHost::AskRequeueFinished()
{
    return wxMessageBox(g_language.GetString(kFinishedQuestion),
                        g_language.GetString(kFinishedCaption),
                        wxYES_NO | wxYES_DEFAULT | wxICON_QUESTION) == wxYES;
}

bool CMediaListJobHost::AskStop()
{
    // No is the default, so pressing Enter keeps the conversions running. The box runs its own
    // event loop, so timer ticks can still change rows before the answer arrives.
    return wxMessageBox(g_language.GetString(kStopQuestion), g_language.GetString(kStopCaption),
                        wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, &m_panel) == wxYES;
}

void CMediaListJobHost::ShowSuspendFailed()
{
    wxMessageBox(g_language.GetString(kSuspendFailed), "Message", wxOK | wxCENTRE);
}

void CMediaListJobHost::NotifyEncodingState(bool active)
{
    m_panel.SetButtonStateImage(active);
}

void CMediaListJobHost::StartPolling(int milliseconds)
{
    // The timer is null before the panel has made it and after the panel's destructor has deleted
    // it. Starting a running timer restarts it with the new interval.
    if (m_panel.m_pTimer)
        m_panel.m_pTimer->Start(milliseconds);
}

void CMediaListJobHost::StopPolling()
{
    if (m_panel.m_pTimer)
        m_panel.m_pTimer->Stop();
}

void CMediaListJobHost::StopPreview()
{
    m_panel.StopPreview();
}
