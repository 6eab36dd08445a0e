#pragma once
#include <wx/frame.h>

// The one main window. Placeholder until the skinned main frame lands.
class CMainFrame : public wxFrame {
public:
    explicit CMainFrame(const wxString& title);
};

extern CMainFrame* g_pMainFrm;
CMainFrame* GetMainFrm();
