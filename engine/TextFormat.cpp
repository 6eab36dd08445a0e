/*
 * Formats into a stack buffer first and repeats the run into a heap buffer only when the measured
 * length does not fit.
 */
#include "engine/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace tezo {

std::string TextFormat::Printf(const char* pattern, ...)
{
    va_list arguments;
    va_start(arguments, pattern);
    va_list again;
    // The first vsnprintf uses up its list, so a second run needs this copy, taken beforehand.
    va_copy(again, arguments);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, pattern, arguments);
    va_end(arguments);
    std::string text;
    if (length < 0) {
        // Only a broken pattern gets here; an empty text is the safe answer.
    } else if (static_cast<size_t>(length) < sizeof small) {
        text.assign(small, static_cast<size_t>(length));
    } else {
        // One byte more for the terminating zero: 255 characters still fit the small buffer, 256
        // come here and get 257.
        std::vector<char> large(static_cast<size_t>(length) + 1);
        std::vsnprintf(large.data(), large.size(), pattern, again);
        text.assign(large.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

std::string TextFormat::Integer(long long value) { return std::to_string(value); }

} // namespace tezo
