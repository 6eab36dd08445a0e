#pragma once
#include <wx/stattext.h>

// A plain label of the side bar: a static text at the default position and size, style 0.
class wxFlyWord : public wxStaticText {
public:
    wxFlyWord(wxWindow* parent, wxWindowID id, const wxString& label);
};
