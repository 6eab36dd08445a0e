#include "engine/TargetFile.h"

#include "engine/EmergencyExit.h"
#include "engine/FailureText.h"
#include "engine/HiddenName.h"
#include "engine/PathParts.h"
#include "engine/ProgressReporter.h"
#include "media/FileStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tezo {

namespace {

constexpr int kBufferSize = 256 * 1024;

mode_t CurrentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

} // namespace

TargetFile::~TargetFile()
{
    m_io.reset();
    m_file.Reset();
    if (!m_temporaryName.empty()) {
        if (!m_committed)
            unlink(m_temporaryName.c_str());
        EmergencyExit::Forget(m_temporaryName);
    }
}

bool TargetFile::CanBeMade(const std::string& path, ProgressReporter& reporter)
{
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    const size_t longest = HiddenName::LongestName(folder);
    if (name.size() > longest) {
        // Without the name itself, which alone may be longer than a line the application shows.
        reporter.Error("the target's name is too long: it has " + std::to_string(name.size()) +
            " bytes, and a file name in \"" + folder + "\" may have at most " + std::to_string(longest));
        return false;
    }
    if (!fw::IsFolder(folder)) {
        reporter.Error("the target's folder \"" + folder + "\" does not exist");
        return false;
    }
    std::string temporaryName;
    int error = 0;
    const fw::UniqueFd probe = OpenUnnamed(folder, path, temporaryName, error);
    if (!probe.IsValid()) {
        reporter.Error(CannotWriteInto(folder, error));
        return false;
    }
    if (!temporaryName.empty())
        unlink(temporaryName.c_str());
    return true;
}

fw::UniqueFd TargetFile::OpenUnnamed(const std::string& folder, const std::string& path, std::string& temporaryName,
    int& error)
{
    error = 0;
    // A nameless file vanishes by itself if this process is killed; nothing half-written is left.
    fw::UniqueFd file(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (file.IsValid())
        return file;
    // Where that fails for whatever reason (a file system without nameless files, or one that
    // refuses them with another error than the one it gives for a named file), a named file is
    // tried: its error is the folder's real answer.
    std::string pattern = HiddenName::Beside(folder, NameOf(path), ".tezo-XXXXXX");
    file.Reset(mkostemp(pattern.data(), O_CLOEXEC));
    if (!file.IsValid()) {
        error = errno;
        return file;
    }
    temporaryName = pattern;
    fchmod(file.Get(), 0666 & ~CurrentUmask());
    return file;
}

std::string TargetFile::CannotWriteInto(const std::string& folder, int error)
{
    std::string reason = std::strerror(error);
    // The folder exists (it was looked at first): "No such file or directory" for a new file in it
    // means its file system makes no files there (/proc).
    if (error == ENOENT || error == EOPNOTSUPP)
        reason = "its file system takes no new files there";
    else if (error == EACCES || error == EPERM)
        reason = "no permission to create files there";
    return "cannot write into the target's folder \"" + folder + "\" (" + reason + ")";
}

bool TargetFile::Create(const std::string& path, bool overwrite, ProgressReporter& reporter)
{
    m_target = path;
    if (fw::PathExists(path)) {
        if (fw::IsFolder(path)) {
            reporter.Error(FailureText::Target(path, "is a folder"));
            return false;
        }
        if (!overwrite) {
            reporter.Error(FailureText::Target(path, "exists already (-y allows replacing it)"));
            return false;
        }
    }
    const std::string folder = FolderOf(path);
    if (!fw::IsFolder(folder)) {
        reporter.Error("the target's folder \"" + folder + "\" does not exist");
        return false;
    }
    int error = 0;
    m_file = OpenUnnamed(folder, path, m_temporaryName, error);
    if (!m_file.IsValid()) {
        reporter.Error(CannotWriteInto(folder, error));
        return false;
    }
    if (!m_temporaryName.empty())
        EmergencyExit::Remember(m_temporaryName);

    ffmpeg::AvBufferPtr buffer(static_cast<uint8_t*>(av_malloc(kBufferSize)));
    if (!buffer) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    // The context owns the buffer from here on (and may replace it).
    m_io.reset(avio_alloc_context(buffer.get(), kBufferSize, 1, this, nullptr, &TargetFile::Write, &TargetFile::Seek));
    if (!m_io) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    buffer.release();
    return true;
}

int TargetFile::Write(void* opaque, uint8_t* data, int size)
{
    TargetFile* self = static_cast<TargetFile*>(opaque);
    const int fd = self->m_file.Get();
    int left = size;
    while (left > 0) {
        const ssize_t written = write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        data += written;
        left -= static_cast<int>(written);
    }
    const off_t position = lseek(fd, 0, SEEK_CUR);
    if (position > self->m_size)
        self->m_size = position;
    return size;
}

int64_t TargetFile::Seek(void* opaque, int64_t offset, int whence)
{
    const int fd = static_cast<TargetFile*>(opaque)->m_file.Get();
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return fstat(fd, &info) == 0 ? info.st_size : AVERROR(errno);
    }
    const off_t position = lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : position;
}

int64_t TargetFile::BytesWritten() const
{
    return m_io ? std::max<int64_t>(m_size, avio_tell(m_io.get())) : m_size;
}

bool TargetFile::Commit(ProgressReporter& reporter)
{
    avio_flush(m_io.get());
    if (m_io->error < 0) {
        reporter.Error(FailureText::WritingTargetFailed(m_io->error));
        return false;
    }
    if (m_temporaryName.empty() && !NameTemporaryFile(reporter))
        return false;
    if (rename(m_temporaryName.c_str(), m_target.c_str()) != 0)
        return CannotName(reporter, errno);
    m_committed = true;
    EmergencyExit::Forget(m_temporaryName);
    return true;
}

bool TargetFile::NameTemporaryFile(ProgressReporter& reporter)
{
    // A link cannot replace an existing file, a rename can: the nameless file gets a hidden name
    // beside the target first, and is moved into place from there.
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_file.Get());
    for (int attempt = 0; attempt < 100 && m_temporaryName.empty(); ++attempt) {
        // The process id and the attempt make the name unique, however much of the target's
        // name has to go for it to fit.
        const std::string name = HiddenName::Beside(FolderOf(m_target), NameOf(m_target),
            ".tezo-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            m_temporaryName = name;
        else if (errno != EEXIST)
            break;
    }
    if (!m_temporaryName.empty())
        EmergencyExit::Remember(m_temporaryName);
    return !m_temporaryName.empty() || CannotName(reporter, errno);
}

bool TargetFile::CannotName(ProgressReporter& reporter, int error)
{
    reporter.Error("cannot name the target \"" + m_target + "\" (" + std::strerror(error) + ")");
    return false;
}

} // namespace tezo
