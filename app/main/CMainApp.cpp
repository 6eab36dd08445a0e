// Placeholder entry point; the start-up sequence lands with the foundation work.
#include <wx/wx.h>
#include "ui/CMainFrame.h"

class CMainApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new CMainFrame(wxString(FW_APP_NAME));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CMainApp);
