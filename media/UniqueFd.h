/*
 * Moves hand the descriptor on through Release, which leaves -1 behind, so the emptied object's
 * destructor closes nothing.
 */
#pragma once
#include <unistd.h>

#include <utility>

namespace fw {

// Owns one file descriptor and closes it when it goes away.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { Reset(); }

    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    // Closing the returned descriptor becomes the caller's job.
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd = -1)
    {
        // Descriptor 0 is valid and gets closed too; only negative values count as empty.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

} // namespace fw
