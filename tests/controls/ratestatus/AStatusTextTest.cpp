// The rate status bar's texts: the shown rate, typed rates (C-locale notation whatever the
// user's locale) and field texts cut to their box.
#include "controls/AStatus.h"
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Switches LC_NUMERIC to a German locale (built into the scratch folder when the system has none)
// for the scope; IsActive tells whether the C library now reads and writes a decimal comma.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        // Copied into a string, since a later setlocale call may overwrite the text it returned.
        m_saved = previous ? previous : "C";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        const std::string dir = fwtest::ScratchDir("locale");
        // localedef uses 1 for warnings with the locale still written, so only higher results
        // count as failure.
        if (fwtest::RunShell("localedef -i de_DE -f UTF-8 '" + dir + "/de_DE.UTF-8' >/dev/null 2>&1") > 1)
            return;
        // LOCPATH makes glibc look for locales in the scratch folder, so the name that failed
        // above can now be found.
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    // Asks the C library itself instead of relying on setlocale's result: 3.5 prints as 3,50 or
    // 3.50.
    static bool IsActive()
    {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 3.5);
        return std::string(text) == "3,50";
    }

private:
    std::string m_saved;
};

} // namespace

TEST(RateStatusText, ShownRateIsRoundedToWholeHertz)
{
    struct Case { double rate; const char* text; };
    // Halves round away from zero, so 0.5 gives 1. NaN becomes 0, and the huge 1e300 is capped at
    // 1e15.
    const Case cases[] = {
        {44100, "44100"}, {44100.4, "44100"}, {22050.7, "22051"}, {0.5, "1"}, {1, "1"},
        {100000, "100000"}, {0, "0"}, {-3.6, "-4"},
        {std::numeric_limits<double>::quiet_NaN(), "0"}, {1e300, "1000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AStatus::RateText(c.rate), c.text) << c.rate;
}

TEST(RateStatusText, TypedRates)
{
    struct Case { const char* typed; std::optional<double> rate; };
    // Accepted are decimal numbers from 1 to 100000, both included, with spaces around them
    // allowed. The limits apply before rounding, so 100000.01 is refused. The C library's strtod
    // would take nan, inf and 0x100, but here they are refused.
    const Case cases[] = {
        {"44100", 44100.0}, {"1", 1.0}, {"100000", 100000.0}, {"22050.7", 22050.7},
        {" 8000 ", 8000.0}, {"+500", 500.0}, {"1e3", 1000.0}, {"99999.99", 99999.99},
        {"0.5", std::nullopt}, {"100001", std::nullopt}, {"100000.01", std::nullopt}, {"0", std::nullopt},
        {"-5", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt}, {"", std::nullopt},
        {"   ", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"44100,5", std::nullopt},
        {"0x100", std::nullopt}, {"++5", std::nullopt}, {"4 4100", std::nullopt},
    };
    // The argument only labels failures and switches no locale. Comparing has_value first ensures
    // that both optionals are filled before they are dereferenced.
    const auto check = [&](const char* locale) {
        for (const Case& c : cases) {
            const std::optional<double> rate = AStatus::ParseRate(c.typed);
            ASSERT_EQ(rate.has_value(), c.rate.has_value()) << "\"" << c.typed << "\" in " << locale;
            if (rate) {
                EXPECT_DOUBLE_EQ(*rate, *c.rate) << c.typed << " in " << locale;
            }
        }
    };
    check("C");
    // A locale with a decimal comma changes nothing.
    DecimalCommaLocale german;
    // The first round of checks has already run by now, and the destructor restores the old locale
    // when the skip returns.
    if (!DecimalCommaLocale::IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    check("de_DE");
}

TEST(RateStatusText, FieldTextsAreCutFromTheEnd)
{
    // Seven pixels a character.
    const auto measure = [](const wxString& text) { return 7 * static_cast<int>(text.length()); };
    struct Case { const char* text; int width; const char* fitted; };
    // Six characters need 42 pixels; at 41 only five fit, taking 35. A width below 7, zero and
    // negative included, leaves an empty text.
    const Case cases[] = {
        {"abcdef", 42, "abcdef"}, {"abcdef", 100, "abcdef"}, {"abcdef", 41, "abcde"}, {"abcdef", 7, "a"},
        {"abcdef", 6, ""}, {"abcdef", 0, ""}, {"abcdef", -20, ""}, {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AStatus::FitText(c.text, c.width, measure), c.fitted) << c.text << " in " << c.width;
}

TEST(RateStatusText, StatusHeight)
{
    EXPECT_EQ(GetStatusHeight(), 55);
}
