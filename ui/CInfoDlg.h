#pragma once
#include <wx/dialog.h>

class wxTextCtrl;

// The file-information window: a read-only text that shows the probe result of the selected
// row. Created hidden by the main frame, shown from the File menu.
class CInfoDlg : public wxDialog {
public:
    explicit CInfoDlg(wxWindow* parent);

    // Appends four blanks and the text; an empty text or one of 500 characters or more is
    // dropped.
    void AppendText(const wxString& text);
    // Empties the collected text and the field.
    void ClearText();
    // Shows the collected text.
    void ShowText();
    // The text field takes the client area less 16 pixels each way.
    void PlaceChildren();
    // The title in the current language (the text itself is rebuilt by the conversion list).
    void RefreshLanguage();

    const wxString& GetText() const { return m_text; }

private:
    wxTextCtrl* m_pTextCtrl = nullptr;
    wxString m_text;
};
