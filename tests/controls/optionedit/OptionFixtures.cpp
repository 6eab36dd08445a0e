/*
 * Stands in for the user and the profile files in the option-editing tests. Option lines become
 * profiles whose clones share one option list but hold their own values. While a driver object
 * lives, wxWidgets hands it each modal dialog before showing it, and the driver queues the typing
 * and the button press that end the dialog. The counters collect notices or toolkit messages from
 * their construction on, and the settling functions let queued events run before a test reads the
 * result.
 */
#include "OptionFixtures.h"
#include "app/ZunLanguage.h"
#include "controls/OptionEvents.h"
#include "controls/wxInputDialog.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdio>

namespace optiontest {

namespace {
const char* const kNoValues[] = {nullptr};
}

// Users get this table as a bare pointer, so the row with the null name marks its end and has to
// stay last. The tests rely on the row order and on ten of the twelve options not being hidden.
const _ArgOptionDef kTable[] = {
    {"t", ARGOPT_GENERAL, 300, 500, "Full", kNoValues},
    {"ss", ARGOPT_GENERAL, 0, 0, "00:00:00", kNoValues},
    {"plain", 0, 0, 0, nullptr, kNoValues},                              // no category: general
    {"flag", ARGOPT_SWITCH | ARGOPT_GENERAL, 0, 0, nullptr, kNoValues},
    {"vexpert", ARGOPT_VIDEO | ARGOPT_EXPERT, 0, 0, nullptr, kNoValues},  // hidden
    {"lonely", ARGOPT_EXPERT, 0, 0, nullptr, kNoValues},                 // hidden
    {"aexpert", ARGOPT_AUDIO | ARGOPT_EXPERT, 0, 0, nullptr, kNoValues}, // audio after all
    {"rate", ARGOPT_VIDEO | ARGOPT_LIST_CUSTOM, 0, 0, "Auto", kNoValues},
    {"codec", ARGOPT_VIDEO | ARGOPT_LIST, 0, 0, nullptr, kNoValues},
    {"abr", ARGOPT_AUDIO | ARGOPT_LIST_CUSTOM, 0, 0, nullptr, kNoValues},
    {"locked", ARGOPT_AUDIO, 0, 0, nullptr, kNoValues},
    {"album", ARGOPT_META, 0, 0, nullptr, kNoValues},
    {nullptr, 0, 0, 0, nullptr, nullptr}};

FixtureProfile::FixtureProfile(const wxString& name, const std::vector<Option>& options) : m_name(name)
{
    fw::ArgOptionSourceList raw;
    for (const Option& option : options) {
        fw::ArgOptionSource source;
        source.name = option.name;
        source.value = wxString::FromUTF8(option.value);
        source.def = wxString::FromUTF8(option.def);
        source.flags = option.readOnly ? ARGOPT_READONLY : 0;
        auto list = std::make_shared<OptionValueList>();
        for (const char* offered : option.offered)
            list->push_back(wxString::FromUTF8(offered));
        source.list = list;
        raw.push_back(source);
    }
    m_options = CompleteOptions(raw);
    InitVals(m_options);
}

// Used by Clone(): the option list is shared, while InitVals() gives the copy values of its own. A
// clone therefore starts from the option lines, not from values set on the original since.
FixtureProfile::FixtureProfile(const wxString& name, std::shared_ptr<const fw::ArgOptionFixedList> options)
    : m_name(name), m_options(std::move(options))
{
    InitVals(m_options);
}

CProfile* FixtureProfile::Clone() const
{
    return new FixtureProfile(m_name, m_options);
}

DialogDriver::DialogDriver(const wxString& typed, bool cancel) : m_answers{typed}, m_cancel(cancel)
{
    Register();
}

DialogDriver::DialogDriver(std::vector<wxString> answers) : m_answers(std::move(answers))
{
    Register();
}

DialogDriver::~DialogDriver()
{
    Unregister();
}

// Any result but wxID_NONE ends the dialog at once without showing it. Message boxes are answered
// that way, and so are dialogs of an unknown kind, which would otherwise block the test in their
// modal loop.
int DialogDriver::Enter(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        refusals.push_back(box->GetMessage());
        // The refusing dialog is still in its own loop beneath the box, so the answer queued here
        // is handled once the box has returned.
        if (auto* input = dynamic_cast<wxInputDialog*>(box->GetParent()))
            AnswerNext(input);
        return wxID_OK;
    }
    auto* input = dynamic_cast<wxInputDialog*>(dialog);
    if (!input)
        return wxID_CANCEL;
    ++shown;
    value = input->GetValue();
    note = input->GetNote();
    label = input->GetValueLabel();
    AnswerNext(input);
    return wxID_NONE;   // show it; the call above ends it from inside its loop
}

void DialogDriver::AnswerNext(wxInputDialog* input)
{
    const bool exhausted = m_next >= m_answers.size();
    const wxString typed = exhausted ? wxString() : m_answers[m_next++];
    // m_next has already moved on, so m_cancel applies to the last answer only. With one answer
    // "900" and cancel set, m_next goes from 0 to 1, equals the size, and Cancel is pressed after
    // typing. A further call finds 1 >= 1 and cancels with empty text.
    const bool cancel = exhausted || (m_cancel && m_next == m_answers.size());
    // Enter() runs before the modal loop starts, so the press is queued for that loop. The lambda
    // copies what it needs because these locals are gone by then.
    input->CallAfter([input, typed, cancel] {
        input->GetEditor()->SetValue(typed);   // as if typed: the editor's own text event
        wxCommandEvent press(wxEVT_BUTTON, cancel ? wxID_CANCEL : wxID_OK);
        press.SetEventObject(input->FindWindow(cancel ? wxID_CANCEL : wxID_OK));
        input->ProcessWindowEvent(press);
    });
}

TrimSink::TrimSink()
{
    Bind(wxEVT_TRIM_STATE_CHANGED, [this](wxCommandEvent&) { ++notices; });
}

CriticalMessages::CriticalMessages()
{
    // GLib keeps the address of count, so the destructor has to remove the handler before the
    // counter goes away.
    m_handler = g_log_set_handler("Gtk", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                                  [](const gchar*, GLogLevelFlags, const gchar* message, gpointer counter) {
                                      ++*static_cast<int*>(counter);
                                      std::fprintf(stderr, "toolkit: %s\n", message);
                                  },
                                  &count);
}

CriticalMessages::~CriticalMessages()
{
    g_log_remove_handler("Gtk", m_handler);
}

void Settle()
{
    fwtest::PumpPending();
}

void Settle(int milliseconds)
{
    fwtest::PumpEvents(milliseconds);
}

void LoadEnglish()
{
    g_language.Init(wxString::FromUTF8(fwtest::BundleDir() + "/Contents/Resources"), "English");
}

} // namespace optiontest
