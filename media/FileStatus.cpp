/*
 * Questions about paths go through StatusOf, which makes one stat call; only LinkExists calls
 * lstat instead, to see a link itself. Nothing is cached, so an answer holds only for the moment
 * of its call.
 */
#include "media/FileStatus.h"

#include <sys/stat.h>

namespace fw {

PathStatus StatusOf(const std::string& path)
{
    struct stat info {};
    PathStatus status;
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return status;
    status.kind = S_ISREG(info.st_mode)   ? PathKind::RegularFile
                  : S_ISDIR(info.st_mode) ? PathKind::Folder
                                          : PathKind::Other;
    status.size = static_cast<uint64_t>(info.st_size);
    status.id = FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return status;
}

bool PathExists(const std::string& path) { return StatusOf(path).kind != PathKind::Missing; }

bool LinkExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path) { return StatusOf(path).kind == PathKind::RegularFile; }

bool IsFolder(const std::string& path) { return StatusOf(path).kind == PathKind::Folder; }

std::optional<FileId> FileIdOf(const std::string& path)
{
    const PathStatus status = StatusOf(path);
    // Without this test all missing paths would share the all-zero id.
    if (status.kind == PathKind::Missing)
        return std::nullopt;
    return status.id;
}

bool IsSameFile(const std::string& first, const std::string& second)
{
    const std::optional<FileId> a = FileIdOf(first);
    // Two empty optionals compare equal, so the first must hold a value; a missing second path
    // then never matches it.
    return a && a == FileIdOf(second);
}

} // namespace fw
