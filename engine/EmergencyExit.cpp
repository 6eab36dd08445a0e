/*
 * Keeps a process-wide list of file paths and, when told to end, flushes stdio, writes one error
 * line, deletes the listed files and leaves the process at once. Remember and Forget keep the list
 * current under its mutex; Now walks it under the same mutex.
 */
#include "engine/EmergencyExit.h"

#include "media/EngineProtocol.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace tezo {

namespace {

struct Leftovers {
    std::mutex lock;
    std::vector<std::string> paths; // guarded by lock
};

Leftovers& TheLeftovers()
{
    static Leftovers leftovers;
    return leftovers;
}

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        // A failed write ends the attempt; the process is about to exit anyway.
        if (written <= 0)
            return;
        done += static_cast<size_t>(written);
    }
}

} // namespace

void EmergencyExit::Remember(const std::string& path)
{
    std::lock_guard<std::mutex> hold(TheLeftovers().lock);
    TheLeftovers().paths.push_back(path);
}

void EmergencyExit::Forget(const std::string& path)
{
    Leftovers& leftovers = TheLeftovers();
    std::lock_guard<std::mutex> hold(leftovers.lock);
    // Drops every equal entry, so one call undoes repeated Remember calls.
    leftovers.paths.erase(std::remove(leftovers.paths.begin(), leftovers.paths.end(), path), leftovers.paths.end());
}

void EmergencyExit::Now(const std::string& errorText)
{
    // Whatever the conversion printed is out before the last word.
    std::fflush(stdout);
    std::fflush(stderr);
    WriteAll(STDERR_FILENO, fw::EngineProtocol::kErrorMarker + errorText + "\n");
    {
        Leftovers& leftovers = TheLeftovers();
        std::lock_guard<std::mutex> hold(leftovers.lock);
        for (const std::string& path : leftovers.paths)
            unlink(path.c_str());
    }
    // _exit runs no atexit handlers or static destructors and flushes no stdio buffers, hence the
    // flushes above.
    _exit(fw::EngineProtocol::kExitFailed);
}

} // namespace tezo
