#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class CProfile;

namespace fw {

// "preferences.ini" in the bundle's resource folder: the profile files that the side bar
// offers, one file name per line (without folder, with its ".pf", spelled as the file is
// named), UTF-8, each line ended by a line feed; no header, comments or blank lines. Only the
// preferences dialog writes it; until then it does not exist. Main thread only.
class ProfileOfferFile {
public:
    // <bundle resources>/preferences.ini
    static wxString DefaultPath();

    // The stored names in file order. False, with `names` left as it was, when there is no
    // file or it cannot be read.
    static bool Read(const wxString& path, wxArrayString& names);
    // Replaces the whole file by `names` (through a temporary file, so a failed write leaves the
    // previous list). False when it could not be written.
    static bool Write(const wxString& path, const wxArrayString& names);

    // Whether the profile file `fileName` is offered, given the stored names and the profile
    // files there are. When the stored names name at least one of `available`, exactly the
    // files they name are offered (names compared case-sensitively); otherwise (no names, or
    // only names of profiles that are gone) every file is, so that the choice never ends up
    // empty.
    static bool IsOffered(const wxString& fileName, const wxArrayString& stored,
                          const wxArrayString& available);
    // Whether the stored names restrict the offer at all (see IsOffered).
    static bool Restricts(const wxArrayString& stored, const wxArrayString& available);

    // The profile files of `folder` ("*.pf"), full paths sorted by name: the folder's own
    // listing order is arbitrary, and both the side bar and the preferences list them alike.
    static wxArrayString ListProfileFiles(const wxString& folder);

    // The file name without folder: the text after the last '/'.
    static wxString FileNameOf(const wxString& path);

    // The order in which profiles are listed for the user (the side bar's choice, the
    // preferences' list): by the name shown in the interface language, letter case aside, then
    // by file name.
    static bool ListedBefore(const CProfile* a, const CProfile* b);
};

} // namespace fw
