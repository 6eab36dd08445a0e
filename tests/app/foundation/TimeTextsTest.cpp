// "%02d:%02d:%02d" texts of seconds and microseconds.
#include "app/Utils.h"
#include <gtest/gtest.h>
#include <climits>
#include <string>

namespace {

struct SecondsCase {
    int seconds;
    const char* text;
};

TEST(TimeTextsTest, SecondsToText)
{
    // Hours run on past 24 and past two digits: 360000 s is "100:00:00". The sign goes before the
    // whole text. INT_MIN's magnitude, 2147483648, is one more than INT_MAX and does not fit an
    // int, hence :08 against :07.
    const SecondsCase cases[] = {
        {0, "00:00:00"},       {1, "00:00:01"},        {59, "00:00:59"},      {60, "00:01:00"},
        {3599, "00:59:59"},    {3600, "01:00:00"},     {3661, "01:01:01"},    {86399, "23:59:59"},
        {360000, "100:00:00"}, {-1, "-00:00:01"},      {-61, "-00:01:01"},    {-3600, "-01:00:00"},
        {INT_MAX, "596523:14:07"}, {INT_MIN, "-596523:14:08"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Utils::ToTimeEx(c.seconds), c.text) << c.seconds;
}

struct MicrosecondsCase {
    int64_t microseconds;
    const char* text;
};

TEST(TimeTextsTest, MicrosecondsToTextDropsTheFraction)
{
    // The fraction is cut toward zero, so -999999 gives zero seconds and no minus sign, and
    // -61500000 gives -61 s.
    const MicrosecondsCase cases[] = {
        {0, "00:00:00"},
        {999999, "00:00:00"},
        {1999999, "00:00:01"},
        {3600LL * 1000000, "01:00:00"},
        {360000LL * 1000000 + 5, "100:00:00"},
        {-999999, "00:00:00"},
        {-61LL * 1000000 - 500000, "-00:01:01"},
        {5000000000LL * 1000000, "1388888:53:20"},   // beyond 32 bits of seconds
    };
    for (const auto& c : cases)
        EXPECT_STREQ(Utils::ToTime(c.microseconds), c.text) << c.microseconds;
}

TEST(TimeTextsTest, EachOperationOwnsOneBufferThatTheNextCallOverwrites)
{
    const char* first = Utils::ToTimeEx(1);
    // Copied before the next call, because that call rewrites the characters `first` points to.
    const std::string copy = first;
    const char* second = Utils::ToTimeEx(2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(copy, "00:00:01");
    EXPECT_STREQ(second, "00:00:02");
    // The two operations have separate buffers, so a text from each can be held at once. Casting
    // to void pointers makes a failure print addresses.
    EXPECT_NE(static_cast<const void*>(Utils::ToTime(0)), static_cast<const void*>(Utils::ToTimeEx(0)));
}

} // namespace
