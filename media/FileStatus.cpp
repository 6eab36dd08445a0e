#include "media/FileStatus.h"

#include <sys/stat.h>

namespace fw {

namespace {

bool StatOf(const std::string& path, struct stat& info)
{
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

} // namespace

bool PathExists(const std::string& path)
{
    struct stat info {};
    return StatOf(path, info);
}

bool LinkExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info {};
    return StatOf(path, info) && S_ISREG(info.st_mode);
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return StatOf(path, info) && S_ISDIR(info.st_mode);
}

std::optional<FileId> FileIdOf(const std::string& path)
{
    struct stat info {};
    if (!StatOf(path, info))
        return std::nullopt;
    return FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    const std::optional<FileId> a = FileIdOf(first);
    return a && a == FileIdOf(second);
}

} // namespace fw
