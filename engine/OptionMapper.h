#pragma once
// The engine's option table: every option name a profile or the application may pass, with
// its 2005 meaning mapped to today's libraries (encoder options, filters, metadata, muxer
// options), or ignored with a warning where nothing equivalent exists any more.

#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

// The text without leading and trailing white space.
std::string CleanSpaces(const std::string& text);

class OptionMapper {
public:
    OptionMapper(EngineOptions& options, ProgressReporter& reporter);

    // Whether `name` (without the leading '-') is an option this engine knows.
    static bool IsKnown(const std::string& name);
    // Whether the option takes a value (false for switches such as "hq" or "an").
    static bool TakesValue(const std::string& name);

    // Applies one option with its raw command-line value (empty for a switch). Returns false,
    // after printing an error line, when the value cannot be used. Options with no modern
    // equivalent print a warning line and return true.
    bool Apply(const std::string& name, const std::string& rawValue);

    // The value as the application writes it, made usable: 0x0B back into '"', surrounding
    // blanks removed and, unless `keepTail`, a descriptive tail such as " (cif)" dropped.
    static std::string CleanValue(const std::string& raw, bool keepTail);

private:
    bool ApplySpecial(const std::string& name, const std::string& value);
    bool ApplyTarget(const std::string& value);
    bool Fail(const std::string& name, const std::string& value, const std::string& why);

    EngineOptions& m_options;
    ProgressReporter& m_reporter;
};

} // namespace tezo
