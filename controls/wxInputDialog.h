#pragma once
#include <wx/dialog.h>

#include <functional>

class wxButton;
class wxStaticText;
class wxTextCtrl;

// The modal dialog in which the user types one free value: the custom value of an option in the
// option grid, or a custom bit rate in the side bar. It shows the caller's label beside the
// editor and a note (every "+" removed) below it.
//
// The caller runs ShowModal: wxID_OK means a value was typed, and GetValue() then holds it
// (blanks at either end removed). An empty value - from the OK button or from Enter in the
// editor - ends the dialog as Cancel (wxID_CANCEL), and so do the Cancel button, Escape and the
// close box. A value that the caller's check refuses is not taken: the dialog says why in a
// message box and stays open with the text selected. Main thread only; the caller keeps the
// dialog on its stack.
class wxInputDialog : public wxDialog {
public:
    wxInputDialog(wxWindow* parent, const wxString& label, const wxString& value, const wxString& note);
    ~wxInputDialog() override;

    // The initial value until the dialog ends; after OK the typed one.
    const wxString& GetValue() const { return m_value; }
    // The caller's label beside the editor.
    const wxString& GetValueLabel() const { return m_label; }
    // The note as shown.
    const wxString& GetNote() const { return m_note; }
    wxTextCtrl* GetEditor() const { return m_pEditor; }

    // Answers, for a typed (non-empty) value, why it cannot be taken; an empty answer takes it.
    using ValueCheck = std::function<wxString(const wxString& value)>;
    void SetValueCheck(ValueCheck check) { m_check = std::move(check); }

    // Handlers, public so that tests can drive them.
    void OnOK(wxCommandEvent& event);
    void OnEnter(wxCommandEvent& event);

private:
    void CreateChildren();
    void PlaceChildren();
    // Ends the dialog with OK for a non-empty value that the check takes (after validation and
    // data transfer), as Cancel for an empty one; a refused value keeps it open.
    void Finish(const wxString& typed);

    wxStaticText* m_pNoteText = nullptr;
    wxStaticText* m_pLabelText = nullptr;
    wxStaticText* m_pPromptText = nullptr;
    wxTextCtrl* m_pEditor = nullptr;
    wxButton* m_pOk = nullptr;
    wxButton* m_pCancel = nullptr;
    wxString m_label;
    wxString m_value;
    wxString m_note;
    ValueCheck m_check;

    wxDECLARE_EVENT_TABLE();
};
