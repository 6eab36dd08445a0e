#pragma once
// The target file, written so that an existing file of its name survives every failure: the
// output goes to a nameless file in the target's folder (or, where the file system cannot make
// one, to a hidden temporary name that fits the folder's limit on names) and takes the target's
// name only in Commit.

#include "ffmpeg/FFmpeg.h"
#include "media/UniqueFd.h"

#include <cstdint>
#include <string>

namespace tezo {

class ProgressReporter;

class TargetFile {
public:
    TargetFile() = default;
    // The output context refers to this object: it stays where it was made.
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;
    // Removes a temporary file that was not committed.
    ~TargetFile();

    // Whether a target can be made at `path` at all, asked before any work is done: its name
    // fits the longest name its folder takes, the folder exists and takes a new file (one is made
    // and removed again). False after an error line that gives the real reason.
    static bool CanBeMade(const std::string& path, ProgressReporter& reporter);

    // Prepares writing `path`. Fails (with an error line) when the target exists and
    // `overwrite` is false, when it names a folder, or when its folder cannot be written.
    bool Create(const std::string& path, bool overwrite, ProgressReporter& reporter);

    // The output context writing into the temporary file; owned by this object, null before a
    // successful Create.
    AVIOContext* IO() const { return m_io.get(); }
    int64_t BytesWritten() const;

    // Flushes and gives the file the target's name, replacing an older file of that name.
    bool Commit(ProgressReporter& reporter);

private:
    static int Write(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    // Gives the nameless file a hidden name beside the target; false after an error line.
    bool NameTemporaryFile(ProgressReporter& reporter);
    bool CannotName(ProgressReporter& reporter, int error);
    // A new file in `folder` for the target `path`: nameless where the file system can make one,
    // else under a hidden name, stored in `temporaryName`. Invalid, with `error` the errno of the
    // last attempt, when the folder takes no new file.
    static fw::UniqueFd OpenUnnamed(const std::string& folder, const std::string& path, std::string& temporaryName,
        int& error);
    // "cannot write into the target's folder ..." with the real reason for `error`, the errno of
    // a file's creation in that existing folder.
    static std::string CannotWriteInto(const std::string& folder, int error);

    std::string m_target;
    std::string m_temporaryName; // empty while the file has no name
    fw::UniqueFd m_file;
    int64_t m_size = 0;
    bool m_committed = false;
    // Writes into m_file: declared after it, so that it goes first.
    ffmpeg::IOContextPtr m_io;
};

} // namespace tezo
