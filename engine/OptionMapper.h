#pragma once
// The engine's option table: every option name a profile or the application may pass, with
// its 2005 meaning mapped to today's libraries (encoder options, filters, metadata, muxer
// options), or ignored with a warning where nothing equivalent exists any more.

#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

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
    // The options that need more than one setting, in groups of related options. Each takes
    // the option's name and cleaned value; false after an error line.
    using Handler = bool (OptionMapper::*)(const std::string& name, const std::string& value);
    static Handler SpecialHandler(const std::string& name);
    bool ApplySpecial(const std::string& name, const std::string& value);
    bool ApplyEngineSwitch(const std::string& name, const std::string& value);
    bool ApplyFileOrFormat(const std::string& name, const std::string& value);
    bool ApplyTime(const std::string& name, const std::string& value);
    bool ApplyLogLevel(const std::string& name, const std::string& value);
    bool ApplyProcessing(const std::string& name, const std::string& value);
    bool ApplyTarget(const std::string& name, const std::string& value);
    bool ApplyTag(const std::string& name, const std::string& value);
    bool ApplyCodecChoice(const std::string& name, const std::string& value);
    bool ApplyStandard(const std::string& name, const std::string& value);
    bool ApplySize(const std::string& name, const std::string& value);
    bool ApplyRate(const std::string& name, const std::string& value);
    bool ApplyAspect(const std::string& name, const std::string& value);
    bool ApplyPixelFormat(const std::string& name, const std::string& value);
    bool ApplyTopField(const std::string& name, const std::string& value);
    bool ApplyEdge(const std::string& name, const std::string& value);
    bool ApplyPadColor(const std::string& name, const std::string& value);
    bool ApplyAudioFormat(const std::string& name, const std::string& value);
    bool ApplyRateControl(const std::string& name, const std::string& value);
    bool ApplyMotionMethod(const std::string& name, const std::string& value);
    bool ApplyCodecDetail(const std::string& name, const std::string& value);

    bool Fail(const std::string& name, const std::string& value, const std::string& why);

    EngineOptions& m_options;
    ProgressReporter& m_reporter;
};

} // namespace tezo
