// tezo: converts one media file as its command line says, printing its progress as lines
// that the application reads, and exits with a status that says whether a target is left
// (media/EngineProtocol.h has both).

#include "ffmpeg/FFmpeg.h"
#include "engine/CommandLine.h"
#include "engine/EngineOptions.h"
#include "engine/LibraryLog.h"
#include "engine/ProgressReporter.h"
#include "engine/StopRequest.h"
#include "engine/Transcoder.h"
#include "media/EngineProtocol.h"
#include "media/UniqueFd.h"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Set by the signals that ask the process to end (see StopRequest); the conversion looks at it
// between packets.
tezo::StopFlag g_stopRequest { tezo::kStopFlagNone };

// SIGTERM and SIGINT: stop, and keep what was converted in a finished, playable target. Asked a
// second time, the engine gives up at once.
void OnFinishSignal(int)
{
    int none = tezo::kStopFlagNone;
    if (!g_stopRequest.compare_exchange_strong(none, tezo::kStopFlagFinish))
        g_stopRequest.store(tezo::kStopFlagAbandon);
}

// SIGHUP and SIGPIPE: whoever asked for the conversion (a terminal, the reader of our output) has
// gone and cannot use a target any more: end without one.
void OnAbandonSignal(int) { g_stopRequest.store(tezo::kStopFlagAbandon); }

void InstallSignalHandlers()
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    action.sa_handler = OnFinishSignal;
    for (int signalNumber : { SIGTERM, SIGINT })
        sigaction(signalNumber, &action, nullptr);
    action.sa_handler = OnAbandonSignal;
    for (int signalNumber : { SIGHUP, SIGPIPE })
        sigaction(signalNumber, &action, nullptr);
    // The application starts the engine with these blocked, so that a stop sent in the engine's
    // first instants waits for the handlers above instead of killing it before it says a word.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    for (int signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGPIPE })
        sigaddset(&stopSignals, signalNumber);
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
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
        return fw::EngineProtocol::kExitFailed;
    if (options.logLevel >= 0)
        tezo::LibraryLog::Install(options.logLevel, kLibraryLines);

    tezo::Transcoder transcoder(options, reporter, &g_stopRequest);
    switch (transcoder.Run()) {
    case tezo::Transcoder::Outcome::Complete:
        reporter.Status(fw::EngineProtocol::kDoneStart + options.targetPath);
        return fw::EngineProtocol::kExitComplete;
    case tezo::Transcoder::Outcome::StoppedKept:
        reporter.Status(fw::EngineProtocol::kStoppedStart + options.targetPath);
        return fw::EngineProtocol::kExitStoppedKept;
    case tezo::Transcoder::Outcome::Failed:
        break;
    }
    return fw::EngineProtocol::kExitFailed;
}
