/*
 * Makes the description and picture files that the skin tests read. Both functions create missing
 * parent folders first, then write the file.
 */
#include "SkinTestFiles.h"
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/image.h>

namespace skintest {

wxString WriteFile(const wxString& path, const wxString& text)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // Mode "w" empties an existing file, so writing the same path again replaces the description.
    wxFFile file(path, "w");
    file.Write(text, wxConvUTF8);
    return path;
}

wxString WritePicture(const wxString& path, int width, int height, const wxColour& colour)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    // wxWidgets has its BMP handler installed from the start, so no image handlers need adding
    // first.
    image.SaveFile(path, wxBITMAP_TYPE_BMP);
    return path;
}

} // namespace skintest
