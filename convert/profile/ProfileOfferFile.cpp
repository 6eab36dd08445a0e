/*
 * Stores the names of the profile files to offer as a plain list, and works out from it which of
 * the files at hand are offered; it also gives the order for showing profiles. A stored list
 * counts only while it names at least one file that is there. Names are compared as whole strings,
 * so the full paths from the folder listing must go through FileNameOf before they are checked
 * against stored names.
 */
#include "convert/profile/ProfileOfferFile.h"
#include "app/CAppPref.h"
#include "convert/profile/CProfile.h"
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

namespace fw {

wxString ProfileOfferFile::DefaultPath()
{
    return g_pref.GetAppBuddleDir() + "/preferences.ini";
}

bool ProfileOfferFile::Read(const wxString& path, wxArrayString& names)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxLogNull quiet;
    wxTextFile file;
    if (!file.Open(path, wxConvUTF8))
        return false;
    names.clear();
    for (size_t line = 0; line < file.GetLineCount(); ++line)
        names.Add(file[line]);
    return true;
}

bool ProfileOfferFile::Write(const wxString& path, const wxArrayString& names)
{
    wxString text;
    for (const wxString& name : names)
        text << name << '\n';
    wxLogNull quiet;
    wxTempFile file(path);
    return file.IsOpened() && file.Write(text, wxConvUTF8) && file.Commit();
}

bool ProfileOfferFile::Restricts(const wxArrayString& stored, const wxArrayString& available)
{
    for (const wxString& name : stored) {
        if (available.Index(name, true) != wxNOT_FOUND)
            return true;
    }
    return false;
}

bool ProfileOfferFile::IsOffered(const wxString& fileName, const wxArrayString& stored,
                                 const wxArrayString& available)
{
    // With "a.pf" and "old.pf" stored and "a.pf" and "b.pf" available, only "a.pf" is offered;
    // with only "old.pf" stored, both available files are.
    return !Restricts(stored, available) || stored.Index(fileName, true) != wxNOT_FOUND;
}

wxArrayString ProfileOfferFile::ListProfileFiles(const wxString& folder)
{
    wxArrayString files;
    if (wxDir::Exists(folder)) {
        wxLogNull quiet;
        // Without wxDIR_DIRS among the flags the search does not go down into subfolders.
        wxDir::GetAllFiles(folder, &files, "*.pf", wxDIR_FILES);
    }
    files.Sort();
    return files;
}

bool ProfileOfferFile::ListedBefore(const CProfile* a, const CProfile* b)
{
    const int byName = a->GetProfileName(false).CmpNoCase(b->GetProfileName(false));
    if (byName != 0)
        return byName < 0;
    // Settles equal shown names, so that their order does not depend on the sort or on the order
    // they came in.
    return FileNameOf(a->GetFilename()) < FileNameOf(b->GetFilename());
}

wxString ProfileOfferFile::FileNameOf(const wxString& path)
{
    const size_t slash = path.rfind('/');
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

} // namespace fw
