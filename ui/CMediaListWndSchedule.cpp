// The conversion list panel: Encode, Pause, Stop and the poll timer.
//
// Placeholder for the scheduler, which lands separately: until then Encode and Stop do
// nothing, and the timer only tidies up (hides the gauge, empties the status panel) and stops.
#include "ui/CMediaListWnd.h"
#include "ui/CMainFrame.h"
#include "ui/CStatusBarWnd.h"
#include <wx/gauge.h>
#include <wx/timer.h>

void CMediaListWnd::OnBnClickedEncode(wxCommandEvent&) {}

void CMediaListWnd::OnBnClickedStop(wxCommandEvent&)
{
    StopEncoding();
}

bool CMediaListWnd::StopEncoding()
{
    return true;
}

void CMediaListWnd::OnTimer(wxTimerEvent&)
{
    if (IsEncoding(true))
        return;
    CMainFrame* frame = GetMainFrm();
    if (frame && frame->GetGauge() && frame->GetGauge()->IsShown()) {
        frame->GetGauge()->Hide();
        frame->GetGauge()->SetValue(0);
        frame->PlaceChildren();
    }
    if (frame && frame->GetStatusWnd())
        frame->GetStatusWnd()->WriteText(wxEmptyString);
    m_pTimer->Stop();
}

void CMediaListWnd::TerminateProcessHandler(ZunRedir*) {}

wxTreeItemId CMediaListWnd::FindProcessIndex(ZunRedir*) const
{
    return wxTreeItemId();
}

double CMediaListWnd::GetSessionEncodingTime() const
{
    return 0.0;
}

double CMediaListWnd::GetSessionLeftTime() const
{
    return 0.0;
}

void CMediaListWnd::SetButtonStateImage(bool) {}

int CMediaListWnd::SetMaxProgressNum(int count)
{
    m_nPendingProgressNum = count;
    if (count > m_nMaxProgressNum)
        m_nMaxProgressNum = count;
    return m_nMaxProgressNum;
}

void CMediaListWnd::OnFileEncodeSelected(wxCommandEvent&) {}

void CMediaListWnd::OnFilePauseSelected(wxCommandEvent&) {}

void CMediaListWnd::OnFileStopSelected(wxCommandEvent&) {}
