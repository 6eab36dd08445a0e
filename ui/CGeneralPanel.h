#pragma once
#include <wx/panel.h>

class wxComboBox;
class wxRadioBox;
class wxStaticText;

// The General page of the preferences dialog: what happens to an existing output file
// (overwrite it, or keep it and number the new one) and how many conversions run at the same
// time (1 to 10). It shows the stored settings; its controls' commands rise to the dialog,
// which stores each change at once.
class CGeneralPanel : public wxPanel {
public:
    enum { ID_OVERWRITE = 1110, ID_PROGRESS_NUM = 1111 };

    explicit CGeneralPanel(wxWindow* parent);

    // The overwrite choice has its first entry ("overwrite") selected.
    bool IsOverwrite() const;
    // The shown number of simultaneous conversions, as text.
    wxString GetProgressNumText() const;

    wxRadioBox* GetOverwriteChoice() const { return m_pOverwrite; }
    wxComboBox* GetProgressNumChoice() const { return m_pProgressNum; }

private:
    void CreateChildren();
    void PlaceChildren();

    wxStaticText* m_pLabel = nullptr;
    wxRadioBox* m_pOverwrite = nullptr;
    wxComboBox* m_pProgressNum = nullptr;
};
