#pragma once
// The folder and the name of a path, as the engine writes files beside its target.

#include <string>

namespace tezo {

// The folder that holds `path`: "." for a bare name, "/" for a file in the root.
inline std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The last part of `path`.
inline std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace tezo
