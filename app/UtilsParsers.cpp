// The duration and frame-size parsers of the option builder (declared in app/Utils.h).
#include "app/Utils.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

// Frame-size abbreviations the engine understands too.
struct FrameAbbreviation {
    const char* name;
    int width;
    int height;
    int rateNum;   // frame rate, not used by the parser
    int rateDen;
};

const FrameAbbreviation kFrameAbbreviations[] = {
    {"ntsc", 720, 480, 30000, 1001},
    {"pal", 720, 576, 25, 1},
    {"qntsc", 352, 240, 30000, 1001},
    {"qpal", 352, 288, 25, 1},
    {"sntsc", 640, 480, 30000, 1001},
    {"spal", 768, 576, 25, 1},
    {"film", 352, 240, 24, 1},
    {"ntsc-film", 352, 240, 24000, 1001},
    {"sqcif", 128, 96, 0, 0},
    {"qcif", 176, 144, 0, 0},
    {"cif", 352, 288, 0, 0},
    {"4cif", 704, 576, 0, 0},
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads 1 to maxDigits decimal digits at *text; the number must lie in [minValue, maxValue].
// Advances *text only on success; -1 on failure.
int date_get_num(const char** text, int minValue, int maxValue, int maxDigits)
{
    const char* p = *text;
    int value = 0;
    int digits = 0;
    while (digits < maxDigits && IsDigit(*p)) {
        value = value * 10 + (*p - '0');
        ++p;
        ++digits;
    }
    if (digits == 0 || value < minValue || value > maxValue)
        return -1;
    *text = p;
    return value;
}

// Matches text against a pattern of %H %M %S %Y %m %d and literal characters; returns where
// the match ended (text after the pattern is allowed), or null when it does not match.
const char* small_strptime(const char* p, const char* format, std::tm* out)
{
    for (;;) {
        char c = *format++;
        if (c == '\0')
            return p;
        if (c == '%') {
            c = *format++;
            int value = 0;
            switch (c) {
            case 'H':
                if ((value = date_get_num(&p, 0, 23, 2)) < 0)
                    return nullptr;
                out->tm_hour = value;
                continue;
            case 'M':
                if ((value = date_get_num(&p, 0, 59, 2)) < 0)
                    return nullptr;
                out->tm_min = value;
                continue;
            case 'S':
                if ((value = date_get_num(&p, 0, 59, 2)) < 0)
                    return nullptr;
                out->tm_sec = value;
                continue;
            case 'Y':
                if ((value = date_get_num(&p, 0, 9999, 4)) < 0)
                    return nullptr;
                out->tm_year = value - 1900;
                continue;
            case 'm':
                if ((value = date_get_num(&p, 1, 12, 2)) < 0)
                    return nullptr;
                out->tm_mon = value - 1;
                continue;
            case 'd':
                if ((value = date_get_num(&p, 1, 31, 2)) < 0)
                    return nullptr;
                out->tm_mday = value;
                continue;
            case '%':
                break;   // a literal '%'
            default:
                return nullptr;
            }
        }
        if (c != *p)
            return nullptr;
        ++p;
    }
}

// Seconds since 1970 of a broken-down UTC time (days from the civil date, March-based months).
int64_t mktimegm(const std::tm* tm)
{
    int64_t year = tm->tm_year + 1900;
    int64_t month = tm->tm_mon + 1;
    const int64_t day = tm->tm_mday;
    if (month < 3) {
        month += 12;
        --year;
    }
    int64_t t = 86400 * (day + (153 * month - 457) / 5 + 365 * year + year / 4 - year / 100 + year / 400 - 719469);
    t += 3600 * tm->tm_hour + 60 * tm->tm_min + tm->tm_sec;
    return t;
}

// Seconds to microseconds without overflow.
int64_t ToMicroseconds(int64_t seconds)
{
    constexpr int64_t kLimit = INT64_MAX / Utils::kMicrosecondsPerSecond - 1;
    if (seconds > kLimit)
        seconds = kLimit;
    return seconds * Utils::kMicrosecondsPerSecond;
}

// Up to six digits after a '.' as microseconds; `p` is left after them.
int64_t ParseFraction(const char*& p)
{
    if (*p != '.')
        return 0;
    ++p;
    int64_t value = 0;
    for (int unit = 100000; unit >= 1 && IsDigit(*p); unit /= 10, ++p)
        value += unit * (*p - '0');
    return value;
}

int64_t ParseDuration(const char* text)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::tm parts{};
    const char* rest = small_strptime(p, "%H:%M:%S", &parts);
    int64_t seconds = 0;
    if (rest) {
        seconds = int64_t(parts.tm_hour) * 3600 + parts.tm_min * 60 + parts.tm_sec;
    } else {
        // Not "h:m:s" (an hour beyond 23 included): the leading number counts as seconds.
        char* end = nullptr;
        errno = 0;
        const long long number = std::strtoll(p, &end, 10);
        seconds = number < 0 ? 0 : number;
        rest = end;
    }
    int64_t total = ToMicroseconds(seconds);
    total += ParseFraction(rest);
    return negative ? -total : total;
}

int64_t ParseDate(const char* text)
{
    const size_t length = std::strlen(text);
    const bool utc = length > 0 && (text[length - 1] == 'z' || text[length - 1] == 'Z');
    const std::time_t now = std::time(nullptr);

    std::tm parts{};
    const char* p = text;
    const char* rest = nullptr;
    for (const char* format : {"%Y-%m-%d", "%Y%m%d"}) {
        if ((rest = small_strptime(p, format, &parts)))
            break;
    }
    if (rest) {
        p = rest;
    } else {
        // No date part: today.
        if (utc)
            gmtime_r(&now, &parts);
        else
            localtime_r(&now, &parts);
        parts.tm_hour = parts.tm_min = parts.tm_sec = 0;
    }
    if (*p == 'T' || *p == 't' || *p == ' ')
        ++p;
    for (const char* format : {"%H:%M:%S", "%H%M%S"}) {
        if ((rest = small_strptime(p, format, &parts)))
            break;
    }
    if (!rest)
        return ToMicroseconds(now);

    int64_t seconds = 0;
    if (utc) {
        seconds = mktimegm(&parts);
    } else {
        parts.tm_isdst = -1;
        seconds = std::mktime(&parts);
    }
    return seconds * Utils::kMicrosecondsPerSecond + ParseFraction(rest);
}

} // namespace

int64_t Utils::parse_date(const char* text, int duration)
{
    if (!text)
        return 0;
    return duration ? ParseDuration(text) : ParseDate(text);
}

int Utils::parse_image_size(int* width, int* height, const char* text)
{
    if (!text || !width || !height)
        return -1;
    long frameWidth = 0;
    long frameHeight = 0;
    bool abbreviation = false;
    for (const FrameAbbreviation& entry : kFrameAbbreviations) {
        if (std::strcmp(entry.name, text) == 0) {
            frameWidth = entry.width;
            frameHeight = entry.height;
            abbreviation = true;
            break;
        }
    }
    if (!abbreviation) {
        char* p = nullptr;
        frameWidth = std::strtol(text, &p, 10);
        if (*p)
            ++p;
        frameHeight = std::strtol(p, &p, 10);
    }
    if (frameWidth <= 0 || frameHeight <= 0 || frameWidth > INT_MAX || frameHeight > INT_MAX)
        return -1;
    *width = static_cast<int>(frameWidth);
    *height = static_cast<int>(frameHeight);
    return 0;
}
