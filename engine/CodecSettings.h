#pragma once
// Applies mapped codec settings to a codec context before it is opened.

#include "engine/EngineOptions.h"

#include <vector>

struct AVCodecContext;

namespace tezo {

class ProgressReporter;

class CodecSettings {
public:
    // Sets each setting on `context` (its codec's private options included). A setting the codec
    // does not have is skipped with a warning naming `role` and the codec; a value the codec
    // refuses is an error. Returns false when some value was refused.
    static bool Apply(AVCodecContext* context, const std::vector<CodecSetting>& settings, const char* role,
        ProgressReporter& reporter);
};

} // namespace tezo
