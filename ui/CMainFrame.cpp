#include "ui/CMainFrame.h"

CMainFrame* g_pMainFrm = nullptr;

CMainFrame* GetMainFrm() { return g_pMainFrm; }

CMainFrame::CMainFrame(const wxString& title) : wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(800, 600))
{
    g_pMainFrm = this;
}
