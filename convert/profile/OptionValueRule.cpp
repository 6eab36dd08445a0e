/*
 * Decides whether a typed option value can be stored, and words the refusal when it cannot. The
 * option is looked up in a fixed table, and one that is not there takes any text. For the others
 * the value is cut down to the word the engine reads, "auto" passes whatever the kind, and the
 * rest goes to the check for the option's kind. The refusal runs the same check first, so the two
 * cannot disagree.
 */
#include "convert/profile/OptionValueRule.h"
#include "app/ZunLanguage.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

namespace fw {

namespace {

enum class Kind { BitRate, SampleRate, FrameSize, FrameRate, Target };

struct OptionKind {
    const char* option;
    Kind kind;
    unsigned int hint;   // language text: what the option takes
};

// The options of the option table that offer a custom entry.
constexpr OptionKind kKinds[] = {
    {"b", Kind::BitRate, 848},   {"ab", Kind::BitRate, 848},  {"ar", Kind::SampleRate, 849},
    {"s", Kind::FrameSize, 850}, {"r", Kind::FrameRate, 851}, {"target", Kind::Target, 852},
};
constexpr unsigned int kCannotBeUsed = 853;   // "%s" cannot be used for this option.

// Matches the name exactly, letter case included. Null means that no rule applies, not that the
// option is wrong.
const OptionKind* KindOf(const wxString& option)
{
    for (const OptionKind& entry : kKinds) {
        if (option == entry.option)
            return &entry;
    }
    return nullptr;
}

// The value as the engine reads it: blanks at either end removed and a descriptive tail such
// as " (cif)" dropped.
std::string EngineWord(const wxString& value)
{
    wxString word = value;
    word.Trim(true).Trim(false);
    // "352x288 (cif)" is cut to "352x288". "352 x 288" stays whole, since its tail does not begin
    // with a parenthesis, and later fails as a frame size.
    const size_t blank = word.find_first_of(" \t");
    if (blank != wxString::npos) {
        wxString tail = word.Mid(blank);
        tail.Trim(false);
        if (tail.StartsWith("("))
            word = word.Left(blank);
    }
    return std::string(word.utf8_str());
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Digits with at most one decimal point (no sign, exponent or other spelling: the profile's
// own parsers and the engine read these alike).
bool PlainNumber(const std::string& text, double& number)
{
    // "1.2.3" splits at its first point into "1" and "2.3", and the second point then fails the
    // digit test. A lone "." has no digits on either side and is refused too.
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return false;
    if ((!whole.empty() && !IsDigits(whole)) || (!fraction.empty() && !IsDigits(fraction)))
        return false;
    // from_chars ignores the locale, so the decimal point is '.' in every interface language. A
    // digit string too large for a double gives an error and is refused.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool WholeNumber(const std::string& text, long& number)
{
    // Nine digits, at most 999999999, fit even a 32-bit long, so the conversion below needs no
    // error check.
    if (!IsDigits(text) || text.size() > 9)
        return false;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return true;
}

bool IsFrameSize(const std::string& text)
{
    // The frame names that both the profile and the engine know.
    static const char* const kNames[] = {"ntsc", "pal",  "qntsc", "qpal", "sntsc", "spal",
                                         "film", "ntsc-film", "sqcif", "qcif",  "cif",  "4cif"};
    for (const char* name : kNames) {
        if (text == name)
            return true;
    }
    // Only the first x separates the sides: "352x288x2" leaves "288x2" as the height, which is not
    // all digits. With the x at the very end the height is empty and is refused as well.
    const size_t x = text.find_first_of("xX");
    long width = 0, height = 0;
    if (x == std::string::npos || !WholeNumber(text.substr(0, x), width) ||
        !WholeNumber(text.substr(x + 1), height))
        return false;
    const auto side = [](long length) {
        return length >= OptionValueRule::kMinSide && length <= OptionValueRule::kMaxSide;
    };
    return side(width) && side(height);
}

// Works on its own copy, lower-cased, and takes off at most one prefix: "PAL-DVD" becomes "dvd"
// and passes, while "pal-ntsc-dvd" becomes "ntsc-dvd" and fails.
bool IsTarget(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* prefix : {"pal-", "ntsc-", "film-"}) {
        if (text.compare(0, std::strlen(prefix), prefix) == 0) {
            text.erase(0, std::strlen(prefix));
            break;
        }
    }
    return text == "vcd" || text == "svcd" || text == "dvd" || text == "dv" || text == "dv50";
}

bool Takes(Kind kind, const std::string& word)
{
    double number = 0;
    long whole = 0;
    switch (kind) {
    case Kind::BitRate:
        return PlainNumber(word, number) && number >= OptionValueRule::kMinBitRate &&
               number <= OptionValueRule::kMaxBitRate;
    case Kind::SampleRate:
        return WholeNumber(word, whole) && whole >= OptionValueRule::kMinSampleRate &&
               whole <= OptionValueRule::kMaxSampleRate;
    case Kind::FrameSize:
        return IsFrameSize(word);
    case Kind::FrameRate:
        // Zero is refused while the maximum itself passes; the other ranges include both of their
        // ends.
        return PlainNumber(word, number) && number > 0 && number <= OptionValueRule::kMaxFrameRate;
    case Kind::Target:
        return IsTarget(word);
    }
    return false;
}

} // namespace

bool OptionValueRule::Accepts(const wxString& option, const wxString& value)
{
    const OptionKind* kind = KindOf(option);
    if (!kind)
        return true;
    // An empty value gives an empty word, which none of the kinds takes, so an option with a rule
    // refuses it.
    const std::string word = EngineWord(value);
    if (wxString::FromUTF8(word.c_str()).IsSameAs("auto", false))
        return true;   // the engine chooses
    return Takes(kind->kind, word);
}

wxString OptionValueRule::Refusal(const wxString& option, const wxString& value)
{
    if (Accepts(option, value))
        return wxString();
    wxString typed = value;
    typed.Trim(true).Trim(false);
    wxString refusal = g_language.GetString(kCannotBeUsed);
    refusal.Replace("%s", typed);
    // KindOf cannot give null here, because Accepts has already returned true for an option
    // outside the table.
    return refusal + "\n\n" + g_language.GetString(KindOf(option)->hint);
}

} // namespace fw
