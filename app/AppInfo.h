#pragma once
#include <wx/string.h>

// The product information record: texts that describe the product to the user, and the
// interface language the product ships with. Copying copies every field.
struct _AppInfo {
    wxString feedback;          // feedback address
    wxString copyright;
    wxString company_name;
    wxString company_url;       // company web address
    wxString product_version;
    wxString user_language;     // interface language name ("Japanese", "English", ...) or empty
};
