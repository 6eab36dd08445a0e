#pragma once
#include <wx/string.h>

namespace fw {

// What the user may type as the value of a converter option that offers a custom entry (bit
// rates, sample rate, frame size, frame rate, target): only values that the converter engine
// takes for the option and that the profile's own parsers read alike, so that a typed value
// never fails or silently changes the conversion. Any option takes "Auto" (the engine's own
// choice) and a descriptive tail such as " (cif)", which the engine drops. Options without a
// rule here take any text. Main thread only (the refusal is a language text).
class OptionValueRule {
public:
    // True when `value` (blanks at either end ignored) can be stored as the option's value.
    static bool Accepts(const wxString& option, const wxString& value);
    // Empty when the value is accepted; otherwise what to tell the user: the value cannot be
    // used, and what the option takes, in the current language.
    static wxString Refusal(const wxString& option, const wxString& value);

    // The ranges the rules hold values to.
    // kbit/s; below one kbit/s encoders fail (the engine passes bit/s on)
    static constexpr double kMinBitRate = 1, kMaxBitRate = 100000;
    static constexpr long kMinSampleRate = 1000, kMaxSampleRate = 384000;
    static constexpr long kMinSide = 2, kMaxSide = 8192;   // pixels of a frame size
    static constexpr double kMaxFrameRate = 1000;
};

} // namespace fw
