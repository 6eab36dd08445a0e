// Time texts. The option builder's parsers declared in Utils.h live in the conversion core.
#include "app/Utils.h"
#include <cinttypes>
#include <cstdio>

namespace {

// "%02d:%02d:%02d" of a count of seconds. Negative counts get one leading minus and positive
// fields ("-00:01:01") rather than a minus in every field.
void FormatSeconds(char (&buffer)[32], int64_t seconds)
{
    const bool negative = seconds < 0;
    // Magnitude in unsigned arithmetic, so that the most negative count cannot overflow.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(seconds) : static_cast<uint64_t>(seconds);
    const uint64_t hours = magnitude / 3600;
    const unsigned minutes = static_cast<unsigned>(magnitude % 3600 / 60);
    const unsigned rest = static_cast<unsigned>(magnitude % 60);
    std::snprintf(buffer, sizeof buffer, "%s%02" PRIu64 ":%02u:%02u", negative ? "-" : "", hours, minutes, rest);
}

} // namespace

const char* Utils::ToTime(int64_t microseconds)
{
    static char buffer[32];
    FormatSeconds(buffer, microseconds / kMicrosecondsPerSecond);   // the fraction is dropped
    return buffer;
}

const char* Utils::ToTimeEx(int seconds)
{
    static char buffer[32];
    FormatSeconds(buffer, seconds);
    return buffer;
}
