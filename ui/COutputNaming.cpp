/*
 * Picks the path a converted file is written to, keeping it away from its source, from the paths
 * in the reserved list and, unless overwriting is allowed, from anything already on disk.
 * ChooseTarget builds paths with Candidate and tests each with IsTaken and EntryExists. It takes
 * the base name as given, so a caller with free text has to pass it through SafeBaseName first. No
 * state is kept and nothing is created on disk.
 */
#include "ui/COutputNaming.h"
#include "convert/ZunCommandLine.h"

#include <wx/filename.h>

#include <sys/stat.h>

namespace {

// stat follows symbolic links, so IsSameFile sees a link and its target as one file.
bool StatPath(const wxString& path, struct stat& info)
{
    const std::string bytes = ZunCommandLine::ToFileSystem(path);
    return !bytes.empty() && stat(bytes.c_str(), &info) == 0;
}

wxString NormalisedName(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

// " ..a/b " becomes "..a_b" once the slash is replaced and the ends are trimmed, then "a_b" when
// the leading dots go. The result can be empty.
wxString StripForBase(const wxString& text)
{
    wxString result = text;
    result.Replace("/", "_");
    result.Replace(wxString(wxUniChar(0)), wxEmptyString);
    result.Trim(true).Trim(false);
    size_t dots = 0;
    while (dots < result.length() && result[dots] == '.')
        ++dots;
    result.erase(0, dots);
    result.Trim(false);
    return result;
}

} // namespace

bool COutputNaming::EntryExists(const wxString& path)
{
    // lstat looks at the entry itself, so a link whose target is gone still occupies its name.
    struct stat info {};
    const std::string bytes = ZunCommandLine::ToFileSystem(path);
    return !bytes.empty() && lstat(bytes.c_str(), &info) == 0;
}

bool COutputNaming::IsSameFile(const wxString& first, const wxString& second)
{
    if (first.empty() || second.empty())
        return false;
    struct stat a {}, b {};
    const bool firstExists = StatPath(first, a);
    const bool secondExists = StatPath(second, b);
    if (firstExists && secondExists)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (firstExists != secondExists)
        return false;
    // With neither file on disk there are no inodes to compare, so the absolute spellings decide.
    return NormalisedName(first) == NormalisedName(second);
}

wxString COutputNaming::Candidate(const wxString& folder, const wxString& base,
                                  const wxString& ext, int number)
{
    wxString path = folder;
    if (!path.EndsWith("/"))
        path += '/';
    path += base;
    if (number > 0)
        path << '-' << number;
    return path + '.' + ext;
}

bool COutputNaming::IsTaken(const wxString& candidate, const wxString& sourcePath,
                            const std::vector<wxString>& reserved)
{
    if (IsSameFile(candidate, sourcePath))
        return true;
    for (const wxString& other : reserved) {
        if (IsSameFile(candidate, other))
            return true;
    }
    return false;
}

wxString COutputNaming::ChooseTarget(const wxString& folder, const wxString& base,
                                     const wxString& ext, const wxString& sourcePath,
                                     bool overwrite, const std::vector<wxString>& reserved)
{
    const wxString first = Candidate(folder, base, ext, 0);
    if (!IsTaken(first, sourcePath, reserved) && (overwrite || !EntryExists(first)))
        return first;
    // Overwriting covers only the plain name: if "clip.mp4" is refused, "clip-1.mp4", "clip-2.mp4"
    // and so on are tried until one is unused on disk and not taken.
    for (int number = 1;; ++number) {
        const wxString numbered = Candidate(folder, base, ext, number);
        if (!EntryExists(numbered) && !IsTaken(numbered, sourcePath, reserved))
            return numbered;
    }
}

wxString COutputNaming::SafeBaseName(const wxString& base, const wxString& fallback)
{
    wxString result = StripForBase(base);
    if (result.empty())
        result = StripForBase(fallback);
    if (result.empty())
        result = "output";
    return result;
}
