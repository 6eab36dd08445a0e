#include "app/FileSystemPath.h"

#include <wx/strconv.h>

namespace fw {

std::string ToFileSystem(const wxString& text)
{
    if (text.empty())
        return std::string();
    // Without a toolkit application (or with the C locale) the file-name conversion may fail for
    // non-ASCII letters; UTF-8 is what Linux desktops use for file names.
    const wxCharBuffer converted = text.mb_str(*wxConvFileName);
    if (converted.length() > 0)
        return std::string(converted.data(), converted.length());
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

} // namespace fw
