#include "engine/TargetFile.h"

#include "engine/FailureText.h"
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
    if (!m_committed && !m_temporaryName.empty())
        unlink(m_temporaryName.c_str());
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

    // A nameless file vanishes by itself if this process is killed; nothing half-written is left.
    m_file.Reset(open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (!m_file.IsValid() && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT)) {
        std::string pattern = folder + "/." + NameOf(path) + ".tezo-XXXXXX";
        m_file.Reset(mkostemp(pattern.data(), O_CLOEXEC));
        if (m_file.IsValid()) {
            m_temporaryName = pattern;
            fchmod(m_file.Get(), 0666 & ~CurrentUmask());
        }
    }
    if (!m_file.IsValid()) {
        reporter.Error("cannot write into the target's folder \"" + folder + "\" (" + std::strerror(errno) + ")");
        return false;
    }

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
    return true;
}

bool TargetFile::NameTemporaryFile(ProgressReporter& reporter)
{
    // A link cannot replace an existing file, a rename can: the nameless file gets a hidden name
    // beside the target first, and is moved into place from there.
    const std::string procPath = "/proc/self/fd/" + std::to_string(m_file.Get());
    for (int attempt = 0; attempt < 100 && m_temporaryName.empty(); ++attempt) {
        const std::string name = FolderOf(m_target) + "/." + NameOf(m_target) + ".tezo-" + std::to_string(getpid()) + "-" +
            std::to_string(attempt);
        if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            m_temporaryName = name;
        else if (errno != EEXIST)
            break;
    }
    return !m_temporaryName.empty() || CannotName(reporter, errno);
}

bool TargetFile::CannotName(ProgressReporter& reporter, int error)
{
    reporter.Error("cannot name the target \"" + m_target + "\" (" + std::strerror(error) + ")");
    return false;
}

} // namespace tezo
