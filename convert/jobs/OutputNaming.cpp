/*
 * Picks output names that clash neither with the job's source nor with reserved names.
 * ChooseTarget builds names with Candidate and tests them with IsTaken, which relies on
 * IsSameFile, and with EntryExists. It puts the base into the path as given, so a base needing
 * SafeBaseName must go through it first. No file is created here, so a later call learns of a name
 * not yet on disk only through `reserved`.
 */
#include "convert/jobs/OutputNaming.h"
#include "media/FileStatus.h"
#include "app/FileSystemPath.h"
#include "convert/runner/CommandLineText.h"

#include <wx/filename.h>


namespace fw {

namespace {

wxString NormalisedName(const wxString& path)
{
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
    return name.GetFullPath();
}

wxString StripForBase(const wxString& text)
{
    wxString result = text;
    result.Replace("/", "_");
    result.Replace(wxString(wxUniChar(0)), wxEmptyString);
    // Blanks go first so that dots behind them count as leading; the last trim removes blanks the
    // dots hid: " .. a/b " gives "a_b".
    result.Trim(true).Trim(false);
    size_t dots = 0;
    while (dots < result.length() && result[dots] == '.')
        ++dots;
    result.erase(0, dots);
    result.Trim(false);
    return result;
}

} // namespace

bool OutputNaming::EntryExists(const wxString& path)
{
    return LinkExists(ToFileSystem(path));
}

bool OutputNaming::IsSameFile(const wxString& first, const wxString& second)
{
    if (first.empty() || second.empty())
        return false;
    const std::optional<FileId> a = FileIdOf(ToFileSystem(first));
    const std::optional<FileId> b = FileIdOf(ToFileSystem(second));
    const bool firstExists = a.has_value();
    const bool secondExists = b.has_value();
    if (firstExists && secondExists)
        return *a == *b;
    // An existing file and a missing one cannot be the same, so names are compared only when
    // neither has an identity yet, as with two planned outputs.
    if (firstExists != secondExists)
        return false;
    return NormalisedName(first) == NormalisedName(second);
}

wxString OutputNaming::Candidate(const wxString& folder, const wxString& base,
                                  const wxString& ext, int number)
{
    wxString path = folder;
    if (!path.EndsWith("/"))
        path += '/';
    path += base;
    // Number 0 means no suffix; 2 gives "/out/clip-2.mp4".
    if (number > 0)
        path << '-' << number;
    return path + '.' + ext;
}

bool OutputNaming::IsTaken(const wxString& candidate, const wxString& sourcePath,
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

wxString OutputNaming::ChooseTarget(const wxString& folder, const wxString& base,
                                     const wxString& ext, const wxString& sourcePath,
                                     bool overwrite, const std::vector<wxString>& reserved)
{
    const wxString first = Candidate(folder, base, ext, 0);
    if (!IsTaken(first, sourcePath, reserved) && (overwrite || !EntryExists(first)))
        return first;
    // With clip.mp4 on disk, overwriting off and clip-1.mp4 reserved, this returns clip-2.mp4.
    for (int number = 1;; ++number) {
        const wxString numbered = Candidate(folder, base, ext, number);
        if (!EntryExists(numbered) && !IsTaken(numbered, sourcePath, reserved))
            return numbered;
    }
}

wxString OutputNaming::SafeBaseName(const wxString& base, const wxString& fallback)
{
    wxString result = StripForBase(base);
    if (result.empty())
        result = StripForBase(fallback);
    if (result.empty())
        result = "output";
    return result;
}

} // namespace fw
