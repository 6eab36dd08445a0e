#pragma once
// What the option-editing tests share: a small option table of our own, profiles built straight
// from option lines (clones share their value lists, as copies of one .pf file do), a driver
// for the modal value-entry dialog and a sink that counts trim notices.
#include "convert/profile/CArgOption.h"
#include "convert/profile/CProfile.h"

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/modalhook.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxInputDialog;

namespace optiontest {

// The fixture option table (names chosen for these tests; "t" and "ss" behave as the real
// ones do for trimming). Its first title number is a real language text, the others are 0, so
// their rows are titled by the option's name.
extern const _ArgOptionDef kTable[];

// One option line of a fixture profile.
struct Option {
    const char* name;
    const char* value;
    std::vector<const char*> offered;   // empty: nothing offered
    bool readOnly = false;
    const char* def = "";               // the profile's default
};

// A profile made from option lines; Clone() shares the lines and their value lists.
class FixtureProfile : public CProfile {
public:
    FixtureProfile(const wxString& name, const std::vector<Option>& options);
    wxString GetProfileName(bool) const override { return m_name; }
    wxString GetFormatString() const override { return "mp4"; }
    wxString GetDefExt() const override { return "mp4"; }
    CProfile* Clone() const override;

private:
    FixtureProfile(const wxString& name, std::shared_ptr<const fw::ArgOptionFixedList> options);
    wxString m_name;
    std::shared_ptr<const fw::ArgOptionFixedList> m_options;
};

// Answers the next value-entry dialogs from inside their modal loop: types `typed` into the
// editor and presses OK (or Cancel with `cancel`). Records what each dialog showed.
//
// With several answers, a dialog that refuses a value (it says why in a message box, which the
// driver answers with OK and records) gets the next answer typed and OK pressed again; when
// the answers run out over a refusal, Cancel is pressed.
class DialogDriver : public wxModalDialogHook {
public:
    explicit DialogDriver(const wxString& typed, bool cancel = false);
    explicit DialogDriver(std::vector<wxString> answers);
    ~DialogDriver() override;
    int shown = 0;
    wxString label, value, note;   // of the last dialog
    std::vector<wxString> refusals;   // the texts of the message boxes, in order

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    // Types the next answer into the dialog's editor and presses OK, from inside its loop.
    void AnswerNext(wxInputDialog* input);

    std::vector<wxString> m_answers;
    size_t m_next = 0;
    bool m_cancel = false;
};

// Counts wxEVT_TRIM_STATE_CHANGED notices.
class TrimSink : public wxEvtHandler {
public:
    TrimSink();
    int notices = 0;
};

// Counts the toolkit's critical messages (GTK's "Gtk-CRITICAL") while it lives.
class CriticalMessages {
public:
    CriticalMessages();
    ~CriticalMessages();
    int count = 0;

private:
    unsigned m_handler = 0;
};

// Lets the toolkit and the display catch up (fwtest::PumpPending): what was queued has run.
void Settle();
// Runs the toolkit's events for a fixed time: not a wait. A test that needs something to have
// happened waits for it (fwtest::PumpUntil).
void Settle(int milliseconds);
// Loads the built English texts (the numbers the controls ask for).
void LoadEnglish();

} // namespace optiontest
