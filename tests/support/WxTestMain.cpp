// GoogleTest main for tests that need the toolkit: a wxApp exists, image handlers are
// registered, and window tests can run under Xvfb. Tests that need no display still work
// without one: the GUI part is only initialised when a display is present.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <cstdlib>

namespace {
class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A failed toolkit assertion fails the running test instead of opening a dialog that would
// hang the test until its time-out.
void FailTestOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion failed in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << (msg.empty() ? "" : " (") << msg.utf8_str().data() << (msg.empty() ? "" : ")");
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(FailTestOnAssert);
    wxApp::SetInstance(new TestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
