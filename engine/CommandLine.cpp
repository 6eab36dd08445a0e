/*
 * Walks the arguments once from left to right, checks each option's name with OptionMapper and has
 * it applied to the options, then takes the last argument as the target. Mistakes are reported and
 * passed over so that one run can show several; only a missing value ends the walk early.
 */
#include "engine/CommandLine.h"

#include "engine/OptionMapper.h"
#include "engine/ProgressReporter.h"

namespace tezo {

bool CommandLine::Parse(const std::vector<std::string>& arguments, EngineOptions& options, ProgressReporter& reporter)
{
    if (arguments.empty()) {
        reporter.Error("usage: tezo [options] -i source target");
        return false;
    }
    OptionMapper mapper(options, reporter);
    bool ok = true;
    // The target is always the last argument, so that a path beginning with '-' stays a path.
    const size_t last = arguments.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const std::string& argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-') {
            reporter.Error("unexpected argument \"" + argument + "\" (options begin with '-', the target comes last)");
            ok = false;
            continue;
        }
        const std::string name = argument.substr(1);
        if (!OptionMapper::IsKnown(name)) {
            reporter.Error("unknown option " + argument);
            ok = false;
            continue;
        }
        std::string value;
        if (OptionMapper::TakesValue(name)) {
            // The target's place cannot serve as a value: for "-i a.avi" last is 1, so at i = 0
            // the option already counts as lacking one.
            if (i + 1 >= last) {
                reporter.Error("option " + argument + " needs a value");
                ok = false;
                break;
            }
            value = arguments[++i];
        }
        // Apply stands before ok, so that options after a mistake are still applied and checked.
        ok = mapper.Apply(name, value) && ok;
    }
    options.targetPath = arguments[last];
    if (options.sourcePath.empty()) {
        reporter.Error("no source given (-i source)");
        ok = false;
    }
    if (options.targetPath.empty() || options.targetPath[0] == '-') {
        // A lone option in last place means the target was left out.
        if (options.targetPath.empty() || OptionMapper::IsKnown(options.targetPath.substr(1))) {
            reporter.Error("no target given (the target path comes last)");
            ok = false;
        }
    }
    return ok;
}

} // namespace tezo
