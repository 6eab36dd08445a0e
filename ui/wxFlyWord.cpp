/*
 * Passes the label to wxStaticText under the window name "staticText".
 */
#include "ui/wxFlyWord.h"

wxFlyWord::wxFlyWord(wxWindow* parent, wxWindowID id, const wxString& label)
    : wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, "staticText")
{
}
