// Placeholder implementation; time texts and parsers land with the foundation work.
#include "app/Utils.h"
#include <cstdio>

const char* Utils::ToTime(int64_t microseconds) { return ToTimeEx(static_cast<int>(microseconds / 1000000)); }
const char* Utils::ToTimeEx(int seconds)
{
    static char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return buffer;
}
