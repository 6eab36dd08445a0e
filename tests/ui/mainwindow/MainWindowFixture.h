#pragma once
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/arrstr.h>
#include <wx/string.h>
#include <memory>
#include <string>

class CMainFrame;
class CMediaListWnd;

namespace mwtest {

// The numbers of the fixture skin's "Main" section.
struct SkinNumbers {
    int topSpace = 10, middleSpaceY = 6, middleSpaceX = 8, borderSpace = 12, bottomSpace = 5;
    int statusHeight = 22, outputPanelHeight = 44, progressHeight = 24;
    int playerWndHeight = 220, playerWndWidth = 300, width = 900, height = 640;
};

// A temporary bundle <scratch>/Framewell.app/Contents/Resources with config.ini, the built
// language files, a fixture skin "test" (numbers above, no pictures) and one profile; the
// working directory and the globals (settings, languages, skins) point at it.
class TempBundle {
public:
    explicit TempBundle(const std::string& name, const SkinNumbers& numbers = SkinNumbers());
    ~TempBundle();

    const wxString& Root() const { return m_root; }        // the scratch folder
    const wxString& Resources() const { return m_resources; }
    wxString OutputDir() const { return m_root + "/out"; }
    // A generated clip of `seconds` in the scratch folder.
    wxString MakeClip(const wxString& name, int seconds = 2) const;
    // A file that no media library can read.
    wxString MakeJunk(const wxString& name) const;
    void WriteSkin(const SkinNumbers& numbers) const;
    // Copies the built bundle's default skin into this bundle and makes it the current one.
    void UseBuiltDefaultSkin() const;
    // Links the built converter engine into this bundle, so that conversions really run; false
    // when it cannot be linked.
    bool UseBuiltEngine() const;

private:
    wxString m_root;
    wxString m_resources;
    wxString m_previousCwd;
};

// The usual start of a main-window test: a temporary bundle named after the test (with `prefix`
// in front), and at the end the main frame (if one is open) and the bundle gone again.
class FrameTest : public testing::Test {
protected:
    explicit FrameTest(std::string prefix = std::string()) : m_prefix(std::move(prefix)) {}
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempBundle> m_bundle;

private:
    std::string m_prefix;
};

// Answers every modal dialog (message boxes, questions) with `answer` without showing it, and
// counts them.
class AnswerDialogs : public wxModalDialogHook {
public:
    explicit AnswerDialogs(int answer) : m_answer(answer) { Register(); }
    ~AnswerDialogs() override { Unregister(); }
    int asked = 0;

protected:
    int Enter(wxDialog*) override
    {
        ++asked;
        return m_answer;
    }
    void Exit(wxDialog*) override {}

private:
    int m_answer;
};

// The text (UTF-8) of the file at `path`; empty when it cannot be read.
wxString ReadText(const wxString& path);

// Adds files through the list's add path and waits until their rows are there.
void AddAndWait(CMediaListWnd* list, const wxArrayString& paths);
// Waits until the list has listed every file it was given to add.
void WaitForAdds(CMediaListWnd* list);

// Creates and shows the main frame and lets it settle.
CMainFrame* OpenFrame();
// Closes (Destroy) or deletes the frame and runs the pending deletion.
void DestroyFrame(CMainFrame* frame);
// Lets the toolkit and the display catch up (fwtest::PumpPending): what was queued has run.
void Settle();
// Runs the toolkit's events for a fixed time: not a wait. A test that needs something to have
// happened waits for it (fwtest::PumpUntil).
void Settle(int milliseconds);
// Waits for the list's first poll tick, which comes a second after the window opened and finds
// nothing to do: rows that a test puts into a state keep it after.
void WaitForTheIdleTick(CMainFrame* frame);

} // namespace mwtest
