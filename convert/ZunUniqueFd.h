/*
 * A move-only holder for a POSIX descriptor: a move goes through Release, which leaves -1 behind,
 * so the old holder closes nothing.
 */
#pragma once
#include <unistd.h>

#include <utility>

// Owns one file descriptor and closes it when it goes away.
class ZunUniqueFd {
public:
    ZunUniqueFd() = default;
    explicit ZunUniqueFd(int fd) : m_fd(fd) {}
    ~ZunUniqueFd() { Reset(); }

    ZunUniqueFd(ZunUniqueFd&& other) noexcept : m_fd(other.Release()) {}
    ZunUniqueFd& operator=(ZunUniqueFd&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ZunUniqueFd(const ZunUniqueFd&) = delete;
    ZunUniqueFd& operator=(const ZunUniqueFd&) = delete;

    int Get() const { return m_fd; }
    bool IsValid() const { return m_fd >= 0; }
    int Release() { return std::exchange(m_fd, -1); }
    // Closes the held descriptor before taking `fd`, which must therefore not be the one already
    // held.
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};
