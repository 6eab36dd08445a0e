/*
 * Turns option text into numbers, lists and names for the option handlers. Integer and Real do the
 * strict parsing, and KiloBits and Matrix build on them after removing a suffix or splitting at
 * commas. Failure is reported only through the return value, so wording an error is left to the
 * caller.
 */
#include "engine/OptionValues.h"

#include "ffmpeg/FFmpeg.h"
#include "engine/MediaTime.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tezo {

std::string OptionValues::Lower(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for negative values, which plain char
    // can give for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string OptionValues::Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool OptionValues::Integer(const std::string& text, long long& result)
{
    // Needed because strtoll stops at once on empty text, with the end pointer on the terminator,
    // and would seem to succeed with 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise be taken
    // for a new one.
    errno = 0;
    result = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

bool OptionValues::Real(const std::string& text, double& result)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    result = std::strtod(text.c_str(), &end);
    // The end test refuses "12x"; isfinite refuses "inf" and "nan", which strtod accepts.
    return errno == 0 && end && *end == '\0' && std::isfinite(result);
}

bool OptionValues::KiloBits(const std::string& text, double& kbits)
{
    std::string number = text;
    double scale = 1.0;
    if (!number.empty() && (number.back() == 'k' || number.back() == 'K')) {
        number.pop_back();
    } else if (!number.empty() && (number.back() == 'm' || number.back() == 'M')) {
        number.pop_back();
        // "1.5m" gives 1500, while "1500k" and "1500" give the same without scaling.
        scale = 1000.0;
    }
    if (!Real(number, kbits) || kbits < 0)
        return false;
    kbits *= scale;
    return true;
}

bool OptionValues::Seconds(const std::string& text, double& seconds)
{
    int64_t micro = 0;
    if (av_parse_time(&micro, text.c_str(), 1) < 0)
        return false;
    seconds = SecondsOfMicroseconds(micro);
    return true;
}

bool OptionValues::Matrix(const std::string& text, std::vector<int>& matrix)
{
    matrix.clear();
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        long long value = 0;
        // An empty item between two commas fails here, since Integer refuses empty text.
        if (!Integer(Trim(item), value) || value < 1 || value > 255)
            return false;
        matrix.push_back(static_cast<int>(value));
    }
    return matrix.size() == 64;
}

std::string OptionValues::RestoreRateControlNames(const std::string& expression)
{
    static const char* const kNames[] = { "iTex", "pTex", "tex", "mv", "fCode", "iCount", "mcVar", "var", "isI", "isP",
        "isB", "avgQP", "qComp", "avgIITex", "avgPITex", "avgPPTex", "avgBPTex", "avgTex" };
    std::string result;
    size_t i = 0;
    while (i < expression.size()) {
        if (!std::isalpha(static_cast<unsigned char>(expression[i]))) {
            result += expression[i++];
            continue;
        }
        size_t end = i;
        while (end < expression.size() && (std::isalnum(static_cast<unsigned char>(expression[end])) || expression[end] == '_'))
            ++end;
        // Whole words are compared, so the "tex" within "itex" is not matched by itself.
        // "itex^qcomp" becomes "iTex^qComp"; unknown words stay as they are.
        std::string word = expression.substr(i, end - i);
        for (const char* name : kNames)
            if (Lower(word) == Lower(name))
                word = name;
        result += word;
        i = end;
    }
    return result;
}

} // namespace tezo
