#pragma once
// What the engine has been asked to do, while it converts, by a signal: the signal handlers of
// main() set the flag, the conversion reads it between packets.

#include <csignal>

namespace tezo {

enum class StopRequest {
    None,
    // Stop reading the source and finish the target with what has been converted: the encoders
    // are flushed, the container's index is written and the file takes its name (SIGTERM,
    // SIGINT; what the application's Stop sends).
    FinishTarget,
    // End at once and leave no target (SIGHUP, SIGPIPE: whoever asked for the conversion has
    // gone; or a second request to stop).
    Abandon,
};

// The flag's values, as the signal handlers store them.
constexpr std::sig_atomic_t kStopFlagNone = 0;
constexpr std::sig_atomic_t kStopFlagFinish = 1;
constexpr std::sig_atomic_t kStopFlagAbandon = 2;

// The request a flag holds; None for a null flag.
inline StopRequest ReadStopRequest(const volatile std::sig_atomic_t* flag)
{
    if (!flag)
        return StopRequest::None;
    const std::sig_atomic_t value = *flag;
    if (value == kStopFlagFinish)
        return StopRequest::FinishTarget;
    return value == kStopFlagNone ? StopRequest::None : StopRequest::Abandon;
}

} // namespace tezo
