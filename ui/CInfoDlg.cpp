/*
 * Collects pieces of text in m_text and shows them in a read-only field. AppendText fills just the
 * buffer, so ShowText has to follow before new text is visible. ClearText empties both together.
 */
#include "ui/CInfoDlg.h"
#include "app/ZunLanguage.h"
#include <wx/textctrl.h>
#include <algorithm>

namespace {
constexpr unsigned int kTitleText = 1032;   // "File Information"
}

CInfoDlg::CInfoDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "File Info", wxDefaultPosition, wxSize(500, 500),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog")
{
    SetSize(400, 300);
    m_pTextCtrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL, wxDefaultValidator,
                                 "text");
    PlaceChildren();
    RefreshLanguage();
    CentreOnScreen();
}

void CInfoDlg::RefreshLanguage()
{
    const wxString title = g_language.GetString(kTitleText);
    // An empty entry leaves the title as it was.
    if (!title.empty())
        SetTitle(title);
}

void CInfoDlg::AppendText(const wxString& text)
{
    if (text.empty() || text.length() >= 500)
        return;
    // No line break is added; a piece that is to end a line must bring its own.
    m_text += "    " + text;
}

void CInfoDlg::ClearText()
{
    m_text.clear();
    m_pTextCtrl->ChangeValue(wxEmptyString);
}

void CInfoDlg::ShowText()
{
    m_pTextCtrl->ChangeValue(m_text);
}

void CInfoDlg::PlaceChildren()
{
    const wxSize client = GetClientSize();
    // A client width of 400 gives a field 384 wide; the lower bound of 1 prevents zero or negative
    // sizes.
    m_pTextCtrl->SetSize(std::max(1, client.GetWidth() - 16), std::max(1, client.GetHeight() - 16));
}
