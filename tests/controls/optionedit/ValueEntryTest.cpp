// The drop-down entries and the value-entry dialog, driven from inside its modal loop.
#include "OptionFixtures.h"
#include "app/ZunLanguage.h"
#include "controls/wxComboBoxData.h"
#include "controls/wxInputDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

TEST(ComboEntries, TimeTexts)
{
    // Valid text has exactly three numbers between colons: 1:02:03 is 3600 + 120 + 3 = 3723. Hours
    // may run to three digits; a missing or extra part, a letter or a leading space gives -1.
    struct Case {
        const char* text;
        long seconds;
    } cases[] = {{"1:02:03", 3723}, {"01:02:03", 3723}, {"0:0:0", 0},  {"100:00:01", 360001},
                 {"1:02", -1},      {"1:2:3:4", -1},    {"1:x:3", -1}, {"::", -1},
                 {"1:02:", -1},     {" 1:02:03", -1},   {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(wxEditComboBoxItemData::TimeToLong(c.text), c.seconds) << c.text;
    // Each part is padded to two digits, so the short form 1:02:03 comes back as 01:02:03, while
    // hours above 99 simply grow wider.
    EXPECT_EQ(wxEditComboBoxItemData::LongToTime(3723), "01:02:03");
    EXPECT_EQ(wxEditComboBoxItemData::LongToTime(0), "00:00:00");
    EXPECT_EQ(wxEditComboBoxItemData::LongToTime(360001), "100:00:01");
}

TEST(ComboEntries, ListOfEntries)
{
    wxComboBoxData entries;
    EXPECT_TRUE(entries.GetNameArray().empty());
    entries.AppendItemData("768", wxEmptyString, 0, wxEDIT_ITEM_PLAIN);
    entries.AppendItemData("Custom (...)", wxEmptyString, 0, wxEDIT_ITEM_CUSTOM);
    // The overload with a number stores it as text, so 1500 is later found by the value "1500";
    // the 7 is the entry's extra number.
    entries.AppendItemData("Long", 1500, 7, 0, wxEDIT_ITEM_PLAIN);
    ASSERT_EQ(entries.GetCount(), 3u);
    EXPECT_EQ(entries.GetNameArray()[2], "Long");
    EXPECT_EQ(entries.GetValueArray()[2], "1500");
    EXPECT_EQ(entries.GetItem(2)->GetExtraNumber(), 7);
    EXPECT_EQ(entries.GetItem(0)->GetExtraNumber(), 0);
    EXPECT_EQ(entries.GetItem(3), nullptr);
    // The finders return the stored entry itself, not a copy, which is why pointers can be
    // compared here.
    EXPECT_EQ(entries.FindItemByName("Custom (...)"), entries.GetItem(1));
    EXPECT_EQ(entries.FindItemByName("custom (...)"), nullptr) << "exact names only";
    EXPECT_EQ(entries.FindItemByValue("1500"), entries.GetItem(2));
    EXPECT_EQ(entries.FindCustomItem(), entries.GetItem(1));
    EXPECT_TRUE(entries.GetItem(1)->SetValue("900"));
    EXPECT_EQ(entries.GetItem(1)->GetValue(), "900");
}

TEST(ComboEntries, CustomEntryIsRenamedAfterTheTypedValue)
{
    EXPECT_EQ(wxComboBoxData::CustomItemName("Custom (...)", "1500"), "Custom (1500)");
    // Only the text between the parentheses is exchanged, so an entry that was already renamed can
    // be renamed again. Parentheses inside the typed value go in whole, and a name without any
    // gets them appended with no space before.
    EXPECT_EQ(wxComboBoxData::CustomItemName("Custom (1500)", "900"), "Custom (900)");
    EXPECT_EQ(wxComboBoxData::CustomItemName("Benutzerdefiniert (...)", "2 (x)"), "Benutzerdefiniert (2 (x))");
    EXPECT_EQ(wxComboBoxData::CustomItemName("Custom", "9"), "Custom(9)");
}

// Answers message boxes with OK and counts them.
class DialogAnswers : public wxModalDialogHook {
public:
    explicit DialogAnswers(int& count) : m_count(count) { Register(); }
    ~DialogAnswers() override { Unregister(); }

protected:
    // Called by wxWidgets before a modal dialog is shown. wxID_NONE lets the dialog run normally,
    // which the input dialog itself needs; another value skips the dialog and becomes the result
    // of its ShowModal.
    int Enter(wxDialog* dialog) override
    {
        if (!dynamic_cast<wxMessageDialogBase*>(dialog))
            return wxID_NONE;
        ++m_count;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    // A reference to the test's counter, which has to be declared before the hook so that it
    // outlives it.
    int& m_count;
};

// Supplies a shown parent frame. The tests keep their dialogs on the stack, so these are gone
// before TearDown destroys the parent.
class ValueEntryDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        optiontest::LoadEnglish();
        m_frame = new wxFrame(nullptr, wxID_ANY, "dialog parent", wxPoint(0, 0), wxSize(300, 200));
        m_frame->Show();
    }
    void TearDown() override
    {
        m_frame->Destroy();
        optiontest::Settle();
    }
    wxFrame* m_frame = nullptr;
};

TEST_F(ValueEntryDialog, OkAndEnterEndWithTheTypedValue)
{
    {
        wxInputDialog dialog(m_frame, "Video bit rate", "768", "Bit rate in kbit/s");
        optiontest::DialogDriver driver("1500");
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(driver.value, "768") << "the dialog starts with the caller's value";
        EXPECT_EQ(dialog.GetValue(), "1500");
    }
    {
        wxInputDialog dialog(m_frame, "Rate", wxEmptyString, wxEmptyString);
        // The queued call runs inside the modal loop that ShowModal starts; capturing the dialog
        // by reference works because it outlives that loop.
        dialog.CallAfter([&dialog] {
            wxCommandEvent enter(wxEVT_TEXT_ENTER, 1070);
            // The text travels in the event while the editor stays empty, and the result 2500
            // shows that the dialog trims the spaces.
            enter.SetString("  2500 ");
            dialog.GetEditor()->GetEventHandler()->ProcessEvent(enter);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK) << "Enter ends the dialog like OK";
        EXPECT_EQ(dialog.GetValue(), "2500");
    }
}

TEST_F(ValueEntryDialog, EmptyValueCountsAsCancel)
{
    // Three spaces are trimmed to nothing and treated like an empty field; the dialog then ends
    // with Cancel even though it started with 768.
    for (const char* typed : {"", "   "}) {
        wxInputDialog dialog(m_frame, "Rate", "768", wxEmptyString);
        optiontest::DialogDriver driver(typed);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "'" << typed << "'";
    }
    wxInputDialog dialog(m_frame, "Rate", wxEmptyString, wxEmptyString);
    dialog.CallAfter([&dialog] {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, 1070);
        dialog.GetEditor()->GetEventHandler()->ProcessEvent(enter);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "Enter with nothing typed";

    wxInputDialog cancelled(m_frame, "Rate", wxEmptyString, wxEmptyString);
    // The typed 900 is not empty, so the Cancel result here comes from the driver's second
    // argument.
    optiontest::DialogDriver cancel("900", true);
    EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
}

TEST_F(ValueEntryDialog, ARefusedValueIsExplainedAndTheDialogStaysOpen)
{
    // A check returns an empty string to accept a value, or the message that explains the refusal.
    // An empty value would pass this one; the dialog itself turns that case into Cancel.
    const auto onlyDigits = [](const wxString& typed) {
        const bool digits = typed.find_first_not_of("0123456789") == wxString::npos;
        return digits ? wxString() : "\"" + typed + "\" is no number";
    };
    {
        wxInputDialog dialog(m_frame, "Rate", "768", wxEmptyString);
        dialog.SetValueCheck(onlyDigits);
        // The check sees the trimmed text, so "  1x " is reported as "1x". Both refusals leave the
        // dialog open, and the third value ends it.
        optiontest::DialogDriver driver(std::vector<wxString>{"abc", "  1x ", "1500"});
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(driver.shown, 1) << "one dialog, three tries";
        EXPECT_EQ(driver.refusals, (std::vector<wxString>{"\"abc\" is no number", "\"1x\" is no number"}));
        EXPECT_EQ(dialog.GetValue(), "1500");
    }
    {
        wxInputDialog dialog(m_frame, "Rate", "768", wxEmptyString);
        dialog.SetValueCheck(onlyDigits);
        optiontest::DialogDriver driver(std::vector<wxString>{"-5"});
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL) << "given up after the refusal";
        EXPECT_EQ(driver.refusals.size(), 1u);
        EXPECT_EQ(dialog.GetValue(), "768") << "a refused value is never taken";
    }
    {
        wxInputDialog dialog(m_frame, "Rate", wxEmptyString, wxEmptyString);
        dialog.SetValueCheck(onlyDigits);
        int refused = 0;
        // The refusal opens a message box, which is modal too; the hook answers it at once, so the
        // line after ProcessEvent can already look at the input dialog's state.
        DialogAnswers answers(refused);
        dialog.CallAfter([&dialog] {
            wxCommandEvent enter(wxEVT_TEXT_ENTER, 1070);
            enter.SetString("fast");
            dialog.GetEditor()->GetEventHandler()->ProcessEvent(enter);
            EXPECT_TRUE(dialog.IsModal()) << "Enter with a refused value keeps the dialog open";
            // The dialog is still running after the refusal and has to be ended here, or ShowModal
            // would not return.
            dialog.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        EXPECT_EQ(refused, 1);
    }
}

TEST_F(ValueEntryDialog, NoteLosesEveryPlusAndFitsAboveTheButtons)
{
    wxInputDialog dialog(m_frame, "Gain", wxEmptyString,
                         "+5 dB raises, +10 dB doubles. " + wxString('x', 40) + " " + wxString('y', 40) +
                             " and more words so that the note needs several lines in the dialog");
    EXPECT_EQ(dialog.GetNote().Find('+'), wxNOT_FOUND);
    EXPECT_TRUE(dialog.GetNote().StartsWith("5 dB raises, 10 dB doubles."));
    EXPECT_EQ(dialog.GetTitle(), "Framewell");

    wxWindow* ok = dialog.FindWindow(wxID_OK);
    wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(ok->GetLabel(), g_language.GetString(5002));
    EXPECT_EQ(cancel->GetLabel(), g_language.GetString(728));
    EXPECT_EQ(ok->GetSize().GetWidth(), 80);
    // OK stands to the right of Cancel, with 95 pixels between their left edges.
    EXPECT_EQ(ok->GetPosition().x - cancel->GetPosition().x, 95);
    wxStaticText* note = nullptr;
    for (wxWindow* child : dialog.GetChildren()) {
        if (child->IsKindOf(wxCLASSINFO(wxStaticText)) && child->GetLabel().Contains("dB"))
            note = static_cast<wxStaticText*>(child);
    }
    ASSERT_NE(note, nullptr);
    EXPECT_LE(note->GetRect().GetBottom(), ok->GetPosition().y) << "the note never runs under the buttons";
    EXPECT_LE(note->GetRect().GetRight(), dialog.GetClientSize().GetWidth());
    EXPECT_GE(dialog.GetSize().GetWidth(), 400);
    EXPECT_GE(dialog.GetSize().GetHeight(), 200);
    const wxRect editor = dialog.GetEditor()->GetRect();
    EXPECT_EQ(editor.GetPosition(), wxPoint(135, 20));
    // The editor begins at x = 135 and leaves 15 pixels free at the right: a client width of 400
    // gives a width of 250, ending at 385.
    EXPECT_EQ(editor.GetWidth(), dialog.GetClientSize().GetWidth() - 150);
}

} // namespace
