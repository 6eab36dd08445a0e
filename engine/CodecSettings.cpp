/*
 * Offers each setting to an FFmpeg codec context under its alternative names, going on after a
 * refusal so that one run reports them all.
 */
#include "engine/CodecSettings.h"

#include "ffmpeg/FFmpeg.h"
#include "engine/FailureText.h"
#include "engine/ProgressReporter.h"

#include <sstream>

namespace tezo {

bool CodecSettings::Apply(AVCodecContext* context, const std::vector<CodecSetting>& settings, const char* role,
    ProgressReporter& reporter)
{
    bool ok = true;
    const std::string codecName = context->codec ? context->codec->name : avcodec_get_name(context->codec_id);
    for (const CodecSetting& setting : settings) {
        // Starts as not found, so that the loop tries the first name and a setting without names
        // ends in the warning.
        int result = AVERROR_OPTION_NOT_FOUND;
        std::stringstream names(setting.avNames);
        std::string name;
        // With "a|b", b is tried only when a does not exist; a refused value ends the search.
        while (result == AVERROR_OPTION_NOT_FOUND && std::getline(names, name, '|'))
            result = av_opt_set(context, name.c_str(), setting.value.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (result == AVERROR_OPTION_NOT_FOUND) {
            reporter.Warning("option -" + setting.optionName + " has no effect with the " + role + " " + codecName);
        } else if (result < 0) {
            reporter.Error("option -" + setting.optionName + ": the " + role + " " + codecName + " does not accept \"" +
                setting.value + "\" (" + FailureText::Reason(result) + ")");
            ok = false;
        }
    }
    return ok;
}

} // namespace tezo
