#pragma once
// What a path's name, extension and folder are: the one reading of a path's text that the source
// opener, the probe, the conversion list, the command line and the converter engine share.
// Paths are the bytes the kernel gets (UTF-8 for the toolkit's texts); they are split at '/' and
// '.' only, which never occur inside a longer UTF-8 character. Nothing here asks the file system.
//
// The extension is the text after the last '.' of the file name (the text after the last '/'):
// "clip.dat.mpg" has "mpg", "clip." an empty one, "/Movies.old/clip" none. A name whose only '.'
// begins it is read in one of two ways, chosen by the caller (see LeadingDot).

#include <string>

namespace fw {

// How a '.' that begins the file name is read. The toolkit and the conversion list's columns take
// ".mp4" for a hidden file's whole name; the source opener, the drop filter, the thumbnail's name
// and the engine's container choice take it for the extension "mp4" of an empty name.
enum class LeadingDot {
    BeginsName,       // ".mp4": the name ".mp4", no extension (".hidden.mov" has "mov")
    BeginsExtension,  // ".mp4": the name "", the extension "mp4"
};

// The file name: the text after the last '/', the whole path when there is none, empty when the
// path ends in '/'.
std::string FileNameOf(const std::string& path);

// The folder that holds the file name: the path before the last '/', runs of '/' written as one
// ("/" for a name in the root, "/a" for "/a/"), empty for a bare name.
std::string FolderOf(const std::string& path);

// The extension without its '.', letter case kept; empty when there is none or it is empty.
std::string ExtensionOf(const std::string& path, LeadingDot leadingDot = LeadingDot::BeginsName);

// The extension with the letters A-Z lower-cased (other characters as they are), for comparing
// with the program's lower-case extensions.
std::string LowerCaseExtensionOf(const std::string& path, LeadingDot leadingDot = LeadingDot::BeginsName);

// The file name without its extension and that extension's '.'; the whole name when it has none.
std::string NameWithoutExtensionOf(const std::string& path, LeadingDot leadingDot = LeadingDot::BeginsName);

// The path without the file name's extension and that extension's '.'; the whole path when the
// name has none.
std::string PathWithoutExtensionOf(const std::string& path, LeadingDot leadingDot = LeadingDot::BeginsName);

} // namespace fw
