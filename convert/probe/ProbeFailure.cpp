#include "convert/probe/ProbeFailure.h"

#include "app/ZunLanguage.h"

#include <iterator>

namespace fw {

namespace {

// The language texts of the reasons, in the order of ProbeFailure from Missing on; each holds
// one "%s" for the file's name.
constexpr unsigned int kReasonTexts[] = {960, 961, 962, 963, 964, 965, 966, 967, 968, 969, 970, 971};
static_assert(std::size(kReasonTexts) == static_cast<size_t>(ProbeFailure::Other));

} // namespace

wxString ProbeFailureText(ProbeFailure failure, const wxString& path)
{
    if (failure == ProbeFailure::None)
        return wxString();
    // A language file without the entry still says which file is of no use.
    wxString text = g_language.GetStringOr(kReasonTexts[static_cast<size_t>(failure) - 1], "%s cannot be converted.");
    text.Replace("%s", path.AfterLast('/'), false);
    return text;
}

} // namespace fw
