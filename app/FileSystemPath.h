#pragma once
// The one conversion between the program's texts and the bytes the kernel takes as a path.

#include <wx/string.h>

#include <string>

namespace fw {

// A path or argument as the bytes the kernel gets: the file-name encoding of the toolkit, or
// UTF-8 when that encoding cannot represent the text. Empty for an empty text.
std::string ToFileSystem(const wxString& text);

} // namespace fw
