#pragma once
// What the engine has been asked to do, while it converts, by a signal: the signal handlers of
// main() set the flag, the conversion reads it between packets. The flag is a lock-free atomic,
// which a handler may set on whichever thread the signal lands.

#include <atomic>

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

using StopFlag = std::atomic<int>;
static_assert(StopFlag::is_always_lock_free, "a signal handler may only set a lock-free flag");

// The flag's values, as the signal handlers store them.
constexpr int kStopFlagNone = 0;
constexpr int kStopFlagFinish = 1;
constexpr int kStopFlagAbandon = 2;

// The request a flag holds; None for a null flag.
inline StopRequest ReadStopRequest(const StopFlag* flag)
{
    if (!flag)
        return StopRequest::None;
    const int value = flag->load(std::memory_order_relaxed);
    if (value == kStopFlagFinish)
        return StopRequest::FinishTarget;
    return value == kStopFlagNone ? StopRequest::None : StopRequest::Abandon;
}

} // namespace tezo
