#pragma once
// Names for the engine's threads, so that each thread's processor time can be told apart
// (`top -H -p <pid>`, /proc/<pid>/task/*/comm). A thread the libraries start takes the name of
// the thread that started it: opening a decoder, filters or an encoder under a name of their
// own names the library's worker threads. The system keeps at most 15 characters of a name.

#include <pthread.h>
#include <string>

namespace tezo {

inline void NameThisThread(const std::string& name)
{
    constexpr size_t kLongestName = 15;
    pthread_setname_np(pthread_self(), name.substr(0, kLongestName).c_str());
}

// Names the calling thread for as long as this object lives, then gives it its name back.
class ScopedThreadName {
public:
    explicit ScopedThreadName(const std::string& name)
    {
        if (pthread_getname_np(pthread_self(), m_previous, sizeof m_previous) != 0)
            m_previous[0] = '\0';
        NameThisThread(name);
    }
    ~ScopedThreadName()
    {
        if (m_previous[0])
            pthread_setname_np(pthread_self(), m_previous);
    }
    ScopedThreadName(const ScopedThreadName&) = delete;
    ScopedThreadName& operator=(const ScopedThreadName&) = delete;

private:
    char m_previous[16] {};
};

} // namespace tezo
