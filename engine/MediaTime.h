#pragma once
// Time as the engine counts it. Whole-number times are microseconds throughout: FFmpeg's own time
// base (AV_TIME_BASE), its clock (av_gettime_relative), its sleep (av_usleep) and its time parser
// all count them; fractional times are seconds.

#include "ffmpeg/FFmpeg.h"

#include <cstdint>

namespace tezo {

constexpr int64_t kMicrosecondsPerSecond = AV_TIME_BASE;

// `seconds` in whole microseconds, cut towards zero.
constexpr int64_t MicrosecondsOf(double seconds) { return static_cast<int64_t>(seconds * kMicrosecondsPerSecond); }

constexpr double SecondsOfMicroseconds(int64_t microseconds)
{
    return microseconds / static_cast<double>(kMicrosecondsPerSecond);
}

// A timestamp of `timeBase` in seconds.
inline double SecondsOf(int64_t timestamp, AVRational timeBase) { return timestamp * av_q2d(timeBase); }

} // namespace tezo
