#pragma once
// Helpers shared by the preferences tests: a temporary bundle with several profiles and a home
// folder of its own, a driver that answers or works the modal dialogs, and screenshots.
#include "../mainwindow/MainWindowFixture.h"
#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPropertyDlg;

namespace preftest {

// A profile file <bundle>/profile/<file> with that name and extension.
void WriteProfile(const mwtest::TempBundle& bundle, const wxString& file, const wxString& name,
                  const wxString& extension);
// Writes `text` exactly as given.
void WriteText(const wxString& path, const wxString& text);
// The file's bytes as text; "<none>" when it does not exist.
wxString ReadText(const wxString& path);

// The temporary bundle of every test here: the fixture's bundle plus the profiles
// "a.pf" (Alpha), "b.pf" (Bravo), "c.pf" (Charlie), "d.pf" (Delta) beside the fixture's
// "mp4test.pf", the built default skin as the current skin, and a home folder inside the
// scratch folder (so the default snapshot folder never lands in the real home).
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxString Home() const;
    wxString OfferFile() const;
    wxString ConfigFile() const;
    // The profile file names in the order the preferences list them.
    static wxArrayString AllProfileFiles();

    std::unique_ptr<mwtest::TempBundle> m_bundle;

private:
    wxString m_previousHome;
};

// Answers message boxes with OK (counting them and keeping their texts), cancels folder
// choosers, and lets every other dialog run while `work` is queued to act on it once its modal
// loop runs. Registered for its lifetime.
class DialogDriver : public wxModalDialogHook {
public:
    using Work = std::function<void(wxDialog*)>;
    explicit DialogDriver(Work work = Work()) : m_work(std::move(work)) { Register(); }
    ~DialogDriver() override { Unregister(); }

    int messages = 0;
    std::vector<wxString> messageTexts;
    int dialogsRun = 0;
    std::vector<wxString> chooserTitles;   // of the folder choosers, in order

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    Work m_work;
};

// Sends the event a control sends when the user works it.
void SendCommand(wxWindow* control, wxEventType type, int intValue = 0);
// Presses a page button of the preferences dialog (the click the button queues).
void PressButton(wxWindow* dialog, int id);

// Saves the part of the screen that `window` covers as <build>/<name> (FW_SCREENSHOT_DIR).
// Returns the saved file, empty when no screenshot could be taken.
wxString SaveScreenshot(wxWindow* window, const wxString& name);

} // namespace preftest
