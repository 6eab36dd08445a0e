#pragma once
#include <wx/colour.h>
#include <wx/string.h>

namespace skintest {

// Writes `text` to `path`, making parent folders; returns the path.
wxString WriteFile(const wxString& path, const wxString& text);
// Writes a BMP picture of one colour.
wxString WritePicture(const wxString& path, int width, int height, const wxColour& colour);

} // namespace skintest
