/*
 * Splits path text into folder, name and extension. FileNameOf takes the name off first and
 * ExtensionDot searches that name alone, so a '.' in a folder cannot pass for the start of an
 * extension.
 */
#include "media/PathName.h"

#include <algorithm>
#include <filesystem>

namespace fw {

namespace {

// Where the extension's '.' is within `name`, or npos when the name has no extension.
size_t ExtensionDot(const std::string& name, LeadingDot leadingDot)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (dot == 0 && leadingDot == LeadingDot::BeginsName))
        return std::string::npos;
    return dot;
}

} // namespace

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string FolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    // The library keeps a leading "//" and doubled separators inside; the toolkit never did.
    const auto doubled = [](char a, char b) { return a == '/' && b == '/'; };
    // The first '/' of each run is kept and the leftover tail is cut off: a parent of "//a//b"
    // becomes "/a/b".
    folder.erase(std::unique(folder.begin(), folder.end(), doubled), folder.end());
    return folder;
}

std::string ExtensionOf(const std::string& path, LeadingDot leadingDot)
{
    const std::string name = FileNameOf(path);
    const size_t dot = ExtensionDot(name, leadingDot);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string LowerCaseExtensionOf(const std::string& path, LeadingDot leadingDot)
{
    std::string extension = ExtensionOf(path, leadingDot);
    for (char& c : extension) {
        // Comparing with the ASCII range keeps the result independent of the locale and leaves the
        // bytes of longer UTF-8 characters alone.
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::string NameWithoutExtensionOf(const std::string& path, LeadingDot leadingDot)
{
    const std::string name = FileNameOf(path);
    // Without a dot the count is npos, which makes substr return the whole name.
    return name.substr(0, ExtensionDot(name, leadingDot));
}

std::string PathWithoutExtensionOf(const std::string& path, LeadingDot leadingDot)
{
    const std::string name = FileNameOf(path);
    const size_t dot = ExtensionDot(name, leadingDot);
    if (dot == std::string::npos)
        return path;
    // The name is the tail of the path, so "/a/clip.mpg" (11 bytes, name 8, dot at 4) loses 4
    // bytes and gives "/a/clip".
    return path.substr(0, path.size() - (name.size() - dot));
}

} // namespace fw
