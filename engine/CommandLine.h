#pragma once
// Reads the engine's command line: options in any order, each "-name" followed by its value
// unless it is a switch, and the target path last.

#include "engine/EngineOptions.h"

#include <string>
#include <vector>

namespace tezo {

class ProgressReporter;

class CommandLine {
public:
    // Fills `options` from the arguments (without the program name). Returns false, after
    // printing error lines, when an option is unknown, a value is missing or unusable, or the
    // source or target is missing.
    static bool Parse(const std::vector<std::string>& arguments, EngineOptions& options, ProgressReporter& reporter);
};

} // namespace tezo
