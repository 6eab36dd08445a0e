#pragma once
#include <cstdint>

// Time texts for the trim command and panel, and the duration and frame-size parsers of the
// option builder.
class Utils {
public:
    // Microseconds in a second: the unit of trim times and of the probe's durations.
    static constexpr int64_t kMicrosecondsPerSecond = 1000000;

    // "%02d:%02d:%02d" of the whole seconds (hours without upper limit); a negative count gets
    // one leading minus ("-00:01:01"). Each returns its own static buffer, which the next call
    // of the same operation overwrites.
    static const char* ToTime(int64_t microseconds);
    static const char* ToTimeEx(int seconds);

    // The parsers belong to the option builder; they are defined in app/UtilsParsers.cpp.
    // Duration (duration != 0) or date text to microseconds.
    static int64_t parse_date(const char* text, int duration);
    // 0 on success, -1 otherwise (outputs then untouched).
    static int parse_image_size(int* width, int* height, const char* text);
};
