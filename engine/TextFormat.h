#pragma once
// Numbers into text for the engine's messages, filter descriptions and codec settings. Numbers
// are written with the C locale's decimal point, which the engine never changes.

#include <string>

namespace tezo {

class TextFormat {
public:
    // printf-style formatting into a string of whatever length the result needs.
    static std::string Printf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
    // A whole number in decimal digits, as codec settings take it.
    static std::string Integer(long long value);
};

} // namespace tezo
