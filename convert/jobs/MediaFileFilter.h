#pragma once
#include <wx/string.h>

// The file types of the open dialog: "Supported Files", one filter per kind and "All Files".
extern const wxString szFilter;

namespace fw {

// Whether a dropped file is one the list takes: its extension (the text after the last '.' of
// the file name) equals one of the "Supported Files" extensions, ignoring case. A name without
// an extension, or with an empty one, is not taken.
bool IsSupportedMediaFile(const wxString& path);

// Whether the path lies in an application bundle (some folder of it is named "<name>.app"), whose
// files the list never takes. Other names that merely contain ".app" ("my.apples", "x.app.mp4")
// are ordinary user files.
bool IsInsideAppBundle(const wxString& path);

// A wildcard for the open dialog in which every pattern matches its letters in either case
// ("*.mov" becomes "*.[mM][oO][vV]"); the filter names stay as they are. GTK's file chooser
// compares patterns case-sensitively, which would hide camera files such as "CLIP.MOV".
wxString CaseInsensitiveWildcard(const wxString& wildcard);

} // namespace fw
