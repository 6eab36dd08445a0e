/*
 * Builds a small modal form, lays it out from measured control heights and turns the typed text
 * into a result. The constructor creates the controls, places them and only then centres the
 * window, because placing can change its height. The OK button and Enter in the editor both lead
 * to Finish, which trims the text, asks the optional check and either ends the dialog or leaves it
 * open. m_value changes only there, after the check, so an empty or refused text never reaches it.
 */
#include "controls/wxInputDialog.h"
#include "app/CAppPref.h"
#include "app/skin/DialogPlacement.h"
#include "app/ZunLanguage.h"
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <algorithm>

namespace {

constexpr int kEditorId = 1070;
constexpr unsigned int kPromptText = 752;
constexpr unsigned int kOkText = 5002;
constexpr unsigned int kCancelText = 728;
const wxSize kDialogSize(400, 200);
const wxSize kNoteSize(300, 100);
constexpr int kMargin = 15;
constexpr int kEditorX = 135;
constexpr int kFirstRowY = 20;
constexpr int kSecondRowY = 55;
constexpr int kButtonWidth = 80;
constexpr int kButtonGap = 15;
constexpr int kBottomGap = 35;

} // namespace

// Cancel needs no entry here, because wxDialog itself ends the dialog for wxID_CANCEL.
wxBEGIN_EVENT_TABLE(wxInputDialog, wxDialog)
    EVT_BUTTON(wxID_OK, wxInputDialog::OnOK)
    EVT_TEXT_ENTER(kEditorId, wxInputDialog::OnEnter)
wxEND_EVENT_TABLE()

wxInputDialog::wxInputDialog(wxWindow* parent, const wxString& label, const wxString& value,
                             const wxString& note)
    : wxDialog(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 500),
               wxDEFAULT_DIALOG_STYLE, "dialog"),
      m_label(label), m_value(value), m_note(note)
{
    SetSize(kDialogSize);
    SetTitle(g_pref.GetString("Package", "Application", FW_APP_NAME));
    CreateChildren();
    PlaceChildren();
    fw::CentreOverOwner(this);
}

wxInputDialog::~wxInputDialog() = default;

void wxInputDialog::CreateChildren()
{
    // The member itself is changed, so GetNote answers the shown text and PlaceChildren can set
    // the same text again.
    m_note.Replace("+", wxEmptyString);
    m_pNoteText = new wxStaticText(this, wxID_ANY, m_note, wxDefaultPosition, kNoteSize,
                                   wxST_NO_AUTORESIZE);
    m_pLabelText = new wxStaticText(this, wxID_ANY, m_label);
    m_pPromptText = new wxStaticText(this, wxID_ANY, g_language.GetString(kPromptText));
    // Without wxTE_PROCESS_ENTER the field would not send the event that OnEnter handles.
    m_pEditor = new wxTextCtrl(this, kEditorId, m_value, wxDefaultPosition, wxDefaultSize,
                               wxTE_PROCESS_ENTER);
    m_pEditor->SetInsertionPointEnd();
    m_pOk = new wxButton(this, wxID_OK, g_language.GetString(kOkText));
    m_pCancel = new wxButton(this, wxID_CANCEL, g_language.GetString(kCancelText));
    m_pOk->SetDefault();
    m_pEditor->SetFocus();
}

// Positions as on the original small-control platform; GTK's controls are taller, so the second
// row starts below the editor, the note wraps to the dialog's width and the dialog grows when
// the note would otherwise run under the buttons.
void wxInputDialog::PlaceChildren()
{
    const int width = GetClientSize().GetWidth();
    // Before it is on the screen a GTK text field reports less height than it then needs; the
    // buttons know theirs, which is the same.
    const int editorHeight = std::max(m_pEditor->GetBestSize().GetHeight(), m_pOk->GetBestSize().GetHeight());
    const int labelHeight = m_pLabelText->GetBestSize().GetHeight();
    m_pLabelText->Move(kMargin, kFirstRowY + std::max(0, (editorHeight - labelHeight) / 2));
    m_pEditor->SetSize(kEditorX, kFirstRowY, std::max(1, width - kEditorX - kMargin), editorHeight);

    // An editor 34 high ends at 54, so the second row starts at 62; one 25 high would give 53, and
    // the row stays at 55.
    const int rowY = std::max(kSecondRowY, kFirstRowY + editorHeight + 8);
    m_pPromptText->Move(kMargin, rowY);
    const int noteX = m_pPromptText->GetBestSize().GetWidth() + 2 * kMargin;
    const int noteWidth = std::max(1, std::min(kNoteSize.GetWidth(), width - noteX - kMargin));
    // Wrap puts line breaks into the label, so the unbroken note is set first and the height is
    // measured only after wrapping.
    m_pNoteText->SetLabel(m_note);
    m_pNoteText->Wrap(noteWidth);
    const int noteHeight = std::max(m_pNoteText->GetBestSize().GetHeight(), 1);
    m_pNoteText->SetSize(noteX, rowY, noteWidth, noteHeight);

    const int buttonHeight = m_pOk->GetBestSize().GetHeight();
    const int textBottom = std::max(rowY + noteHeight, rowY + m_pPromptText->GetBestSize().GetHeight());
    // With the row at 62, a note 60 high and buttons 30 high, this is 122 + 15 + 30 + 35 = 202.
    const int neededHeight = textBottom + kButtonGap + buttonHeight + kBottomGap;
    if (GetClientSize().GetHeight() < neededHeight)
        SetClientSize(width, neededHeight);
    const int height = GetClientSize().GetHeight();
    const int buttonY = height - buttonHeight - kBottomGap;
    // At a width of 400 Cancel spans 210 to 290 and OK 305 to 385, which leaves 15 pixels between
    // them and at the right edge.
    m_pCancel->SetSize(width - 190, buttonY, kButtonWidth, -1);
    m_pOk->SetSize(width - 95, buttonY, kButtonWidth, -1);
}

void wxInputDialog::Finish(const wxString& typed)
{
    wxString value = typed;
    // Trimming comes before both tests, so a text of blanks counts as empty and the check never
    // sees outer blanks.
    value.Trim(true).Trim(false);
    if (value.empty()) {
        EndDialog(wxID_CANCEL);
        return;
    }
    const wxString refusal = m_check ? m_check(value) : wxString();
    if (!refusal.empty()) {
        // The caller's value stays until a usable one is typed.
        wxMessageBox(refusal, GetTitle(), wxOK | wxICON_EXCLAMATION, this);
        m_pEditor->SetFocus();
        m_pEditor->SelectAll();
        return;
    }
    // Stored before closing, because the caller reads GetValue as soon as ShowModal returns.
    m_value = value;
    AcceptAndClose();
}

void wxInputDialog::OnOK(wxCommandEvent&)
{
    Refresh();
    Finish(m_pEditor->GetValue());
}

void wxInputDialog::OnEnter(wxCommandEvent& event)
{
    Finish(event.GetString());
}
