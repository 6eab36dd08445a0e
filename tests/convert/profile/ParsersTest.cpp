// The duration and frame-size parsers of the option builder.
#include "app/Utils.h"

#include <gtest/gtest.h>
#include <ctime>

// Passing 1 as the second argument asks for a length of time, returned in microseconds:
// "00:01:30.5" is 90.5 seconds, so 90500000. Text that does not fit the clock pattern falls back
// to its leading number in seconds, and text without one gives 0. Digits after the sixth decimal
// are cut and not rounded, so .123456789 adds 123456.
TEST(ParseDate, Durations)
{
    struct Case {
        const char* text;
        int64_t microseconds;
    };
    const Case cases[] = {
        {"00:01:30.5", 90500000},
        {"90", 90000000},
        {"-5", -5000000},
        {"Full", 0},
        {"", 0},
        {"25:00:00", 25000000},        // hour beyond 23: the leading number counts as seconds
        {"01:02:03", 3723000000LL},
        {"1:2:3", 3723000000LL},
        {"00:00:00", 0},
        {"23:59:59", 86399000000LL},
        {"00:60:00", 0},              // minute beyond 59: leading number 0
        {"12.25", 12250000},
        {"00:00:01.123456789", 1123456},
        {"00:00:10abc", 10000000},    // text after the pattern is allowed
        {"-00:00:02.5", -2500000},
        {"5 s", 5000000},
        {"abc", 0},
        {"99999999999999999999", 9223372036853000000LL},  // saturates instead of overflowing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::parse_date(c.text, 1), c.microseconds) << c.text;
    EXPECT_EQ(Utils::parse_date(nullptr, 1), 0);
}

// With 0 as the second argument the text is a calendar date and the result counts microseconds
// since 1970. 1 March 2000 is day 11017, the leap day before it included, so noon is 11017 * 86400
// + 43200 = 951912000 seconds.
TEST(ParseDate, DatesInUtc)
{
    EXPECT_EQ(Utils::parse_date("1970-01-01T00:00:00Z", 0), 0);
    EXPECT_EQ(Utils::parse_date("2000-03-01 12:00:00z", 0), 951912000LL * 1000000);
    EXPECT_EQ(Utils::parse_date("20000301T120000.5Z", 0), 951912000LL * 1000000 + 500000);
    // Without a time the current time comes back.
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 1000000;
    // The clock may tick between the two readings, so the result only has to lie within five
    // seconds of it.
    const int64_t got = Utils::parse_date("nonsense", 0);
    EXPECT_GE(got, now - 5000000);
    EXPECT_LE(got, now + 5000000);
}

TEST(ParseImageSize, Sizes)
{
    struct Case {
        const char* text;
        int result;
        int width;
        int height;
    };
    const Case cases[] = {
        {"352x288 (cif)", 0, 352, 288},
        {"640x480", 0, 640, 480},
        {"qcif", 0, 176, 144},
        {"sqcif", 0, 128, 96},
        {"4cif", 0, 704, 576},
        {"ntsc", 0, 720, 480},
        {"pal", 0, 720, 576},
        {"ntsc-film", 0, 352, 240},
        {"spal", 0, 768, 576},
        {"QCIF", -1, 7, 7},          // abbreviations match exactly
        {"Auto", -1, 7, 7},
        {"", -1, 7, 7},
        {"320", -1, 7, 7},
        {"0x240", -1, 7, 7},
        {"320x0", -1, 7, 7},
        {"-320x240", -1, 7, 7},
        {"320*240", 0, 320, 240},    // any one character separates
        {"99999999999x10", -1, 7, 7},
    };
    for (const Case& c : cases) {
        // No readable size in the table is 7, so the rows that expect -1 with 7 and 7 prove that a
        // failed parse leaves both outputs untouched.
        int width = 7;
        int height = 7;
        EXPECT_EQ(Utils::parse_image_size(&width, &height, c.text), c.result) << c.text;
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}
