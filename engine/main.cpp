// tezo: converts one media file as its command line says, printing its progress as lines
// that the application reads. Exit status 0 only when the target is complete.

#include "media/FFmpeg.h"
#include "engine/CommandLine.h"
#include "engine/EngineOptions.h"
#include "engine/LibraryLog.h"
#include "engine/ProgressReporter.h"
#include "engine/Transcoder.h"
#include "media/UniqueFd.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set by the signals that ask the process to end; the conversion loop looks at it between
// packets, so that the temporary output is removed and no half-written target remains.
volatile std::sig_atomic_t g_stopRequest = 0;

void OnStopSignal(int) { g_stopRequest = 1; }

void InstallSignalHandlers()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGPIPE too: a reader that went away must not leave a temporary file behind.
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGPIPE })
        sigaction(signalNumber, &action, nullptr);
}

// The engine never reads its standard input: make sure no library can block on it either.
void DetachStandardInput()
{
    fw::UniqueFd nullDevice(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!nullDevice.IsValid())
        return;
    dup2(nullDevice.Get(), STDIN_FILENO);
    // Opened as standard input itself (it was closed): that descriptor stays.
    if (nullDevice.Get() == STDIN_FILENO)
        nullDevice.Release();
}

} // namespace

int main(int argc, char** argv)
{
    DetachStandardInput();
    InstallSignalHandlers();
    // The application keeps the first 200 error-output lines of a job; the libraries get 40.
    constexpr int kLibraryLines = 40;
    tezo::LibraryLog::Install(AV_LOG_ERROR, kLibraryLines);

    tezo::ProgressReporter reporter;
    tezo::EngineOptions options;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!tezo::CommandLine::Parse(arguments, options, reporter))
        return 1;
    if (options.logLevel >= 0)
        tezo::LibraryLog::Install(options.logLevel, kLibraryLines);

    tezo::Transcoder transcoder(options, reporter, &g_stopRequest);
    if (!transcoder.Run())
        return 1;
    reporter.Status("done: " + options.targetPath);
    return 0;
}
