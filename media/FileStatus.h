#pragma once
// What the file system says about a path, for the few questions the program asks. Paths are the
// bytes the kernel gets; an empty path answers false everywhere.

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

// What a path names (after following links). Missing also when it cannot be reached (a folder on
// the way that may not be searched, a loop of links).
enum class PathKind { Missing, RegularFile, Folder, Other /* a named pipe, a device, a socket */ };
// What tells one file from every other: its device and inode.
struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileId& other) const { return !(*this == other); }
};
// What the file system says about one path, asked once.
struct PathStatus {
    PathKind kind = PathKind::Missing;
    uint64_t size = 0;   // in bytes; 0 when missing
    FileId id;           // zeros when missing
};
PathStatus StatusOf(const std::string& path);

// Whether something exists at `path` (a link counts by what it points to).
bool PathExists(const std::string& path);
// Whether `path` names something, the link itself when it is one (a dangling link exists).
bool LinkExists(const std::string& path);
// Whether `path` is a regular file (after following links): a named pipe or a device is not.
bool IsRegularFile(const std::string& path);
// Whether `path` is a folder (after following links).
bool IsFolder(const std::string& path);
// The file at `path` (after following links); nothing when there is none.
std::optional<FileId> FileIdOf(const std::string& path);
// Whether both paths name the same file (same device and inode); false when either is missing.
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace fw
