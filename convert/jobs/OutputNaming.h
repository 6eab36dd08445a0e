#pragma once
#include <wx/string.h>

#include <vector>

namespace fw {

// Chooses the output file of a conversion job in the output folder.
//
// The first choice is <folder>/<base>.<ext>. It is numbered (<base>-1.<ext>, <base>-2.<ext>, ...,
// the first free number) when it is the job's own source file, when it is one of the names in
// `reserved` (those that belong to other rows and jobs: their sources, their outputs, the names
// their engines hold), or when it exists and overwriting is off. Once numbering has begun,
// an existing file is skipped whatever the overwrite flag says. "The same file" is judged by the
// file's identity (device and inode) where both files exist, else by the absolute, normalised
// name, so a source reached through another spelling or a link is still never written over.
// Window-free; any thread.
class OutputNaming {
public:
    static wxString ChooseTarget(const wxString& folder, const wxString& base, const wxString& ext,
                                 const wxString& sourcePath, bool overwrite,
                                 const std::vector<wxString>& reserved);

    // A base name that keeps the output inside the output folder and visible: every '/' becomes
    // '_', leading dots and surrounding blanks go; when nothing is left, `fallback` treated the
    // same way, and "output" when that is empty too.
    static wxString SafeBaseName(const wxString& base, const wxString& fallback);

    // True when both names lead to the same file (see above).
    static bool IsSameFile(const wxString& first, const wxString& second);

    // True when a file system entry of that name exists (a dangling link counts).
    static bool EntryExists(const wxString& path);

private:
    static wxString Candidate(const wxString& folder, const wxString& base, const wxString& ext,
                              int number);
    static bool IsTaken(const wxString& candidate, const wxString& sourcePath,
                        const std::vector<wxString>& reserved);
};

} // namespace fw
