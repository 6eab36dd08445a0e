// What the user may type as a custom option value: the rule takes only values that the
// converter engine takes as well (checked against the engine's own option mapping), refuses
// what the engine would fail on, and says why in the interface language.
#include "app/ZunLanguage.h"
#include "convert/profile/OptionValueRule.h"
#include "engine/EngineOptions.h"
#include "engine/OptionMapper.h"
#include "engine/ProgressReporter.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>

using fw::OptionValueRule;

namespace {

// The engine's verdict on a value as the application passes it: lower-cased (the options here
// keep no case).
bool EngineTakes(const std::string& option, const std::string& value)
{
    tezo::EngineOptions options;
    tezo::ProgressReporter reporter;
    tezo::OptionMapper mapper(options, reporter);
    return mapper.Apply(option, wxString::FromUTF8(value).Lower().utf8_str().data());
}

struct Case {
    const char* option;
    const char* value;
    bool taken;
};

// Values the rule takes; the engine takes every one of them.
const Case kTaken[] = {
    {"b", "1500", true},       {"b", "768.5", true},     {"b", " 1200 ", true},   {"b", "1", true},
    {"b", "100000", true},     {"b", "Auto", true},      {"ab", "128", true},     {"ab", "auto", true},
    {"ar", "44100", true},     {"ar", "8000", true},     {"s", "640x480", true},  {"s", "640X480", true},
    {"s", "352x288 (cif)", true}, {"s", "qcif", true},   {"s", "2x2", true},      {"s", "Auto", true},
    {"r", "25", true},         {"r", "29.97", true},     {"r", "0.5", true},      {"r", "1000", true},
    {"target", "vcd", true},   {"target", "pal-dvd", true}, {"target", "NTSC-SVCD", true},
    {"target", "film-dv50", true},
};

// Values the rule refuses. Those the engine would take as well (outside the ranges the rule
// holds to, or spellings the profile itself would read otherwise) are marked.
const struct Refused {
    const char* option;
    const char* value;
    bool engineTakesIt;
} kRefused[] = {
    {"b", "abc", false},       {"b", "-5", false},       {"b", "1,5", false},     {"b", "12 34", false},
    {"b", "0", true},          {"b", "0.5", true},       {"b", "1500k", true},    {"b", "200000", true},
    {"b", "1e3", true},        {"ab", "fast", false},    {"ab", "-128", false},
    {"ar", "44.1k", false},    {"ar", "-8000", false},   {"ar", "500", false},    {"ar", "44100.5", false},
    {"s", "640", false},       {"s", "640x", false},     {"s", "x480", false},    {"s", "1x1", false},
    {"s", "640*480", true},   {"s", "big", false},      {"s", "9000x9000", true}, {"s", "vga", true},
    {"r", "fast", false},      {"r", "0", false},        {"r", "-25", false},     {"r", "5000", false},
    {"r", "30000/1001", true},
    {"target", "dvd-pal", false}, {"target", "pal-", false}, {"target", "mp4", false},
};

class OptionValueRuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_language.Init(wxString::FromUTF8(fwtest::BundleDir() + "/Contents/Resources"), "English");
    }
};

TEST_F(OptionValueRuleTest, TakesWhatTheEngineTakes)
{
    for (const Case& c : kTaken) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        EXPECT_TRUE(OptionValueRule::Accepts(c.option, c.value));
        EXPECT_TRUE(OptionValueRule::Refusal(c.option, c.value).empty());
        EXPECT_TRUE(EngineTakes(c.option, c.value)) << "the rule took a value the engine refuses";
    }
}

TEST_F(OptionValueRuleTest, RefusesWhatTheEngineWouldFailOn)
{
    for (const Refused& c : kRefused) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        EXPECT_FALSE(OptionValueRule::Accepts(c.option, c.value));
        EXPECT_EQ(EngineTakes(c.option, c.value), c.engineTakesIt);
    }
}

TEST_F(OptionValueRuleTest, OptionsWithoutARuleTakeAnything)
{
    for (const char* option : {"title", "t", "vcodec", "unknown"})
        EXPECT_TRUE(OptionValueRule::Accepts(option, "anything at all")) << option;
}

TEST_F(OptionValueRuleTest, TheRefusalSaysWhatWasTypedAndWhatTheOptionTakes)
{
    const wxString refusal = OptionValueRule::Refusal("b", " abc ");
    EXPECT_TRUE(refusal.StartsWith(wxString::FromUTF8("“abc”"))) << refusal;
    EXPECT_TRUE(refusal.Contains(g_language.GetString(848)));
    EXPECT_FALSE(g_language.GetString(848).empty());
    for (const char* option : {"b", "ab", "ar", "s", "r", "target"})
        EXPECT_FALSE(OptionValueRule::Refusal(option, "?").empty()) << option;

    g_language.Init(wxString::FromUTF8(fwtest::BundleDir() + "/Contents/Resources"), "German");
    const wxString german = OptionValueRule::Refusal("ar", "schnell");
    EXPECT_TRUE(german.Contains(wxString::FromUTF8("Abtastrate"))) << german;
    EXPECT_TRUE(german.Contains("schnell"));
}

} // namespace
