#include "engine/LibraryLog.h"

#include "engine/EmergencyExit.h"

#include "ffmpeg/FFmpeg.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace tezo {

namespace {

// The library calls its log callback without a context of ours, from any codec thread: the
// filter's state lives here, guarded by its own lock.
struct LogFilter {
    std::mutex lock;
    int printed = 0;
    int maxLines = 0;
    bool noticeGiven = false;
    std::string pending; // a message may arrive in pieces; printed once a line ends
    std::string fatalFragment; // empty while no FatalMessage lives
    std::string fatalText;
};

LogFilter& Filter()
{
    static LogFilter filter;
    return filter;
}

bool IsFatal(const LogFilter& filter, const std::string& message)
{
    return !filter.fatalFragment.empty() && message.find(filter.fatalFragment) != std::string::npos;
}

void OnLibraryMessage(void* object, int level, const char* format, va_list arguments)
{
    LogFilter& filter = Filter();
    std::lock_guard<std::mutex> hold(filter.lock);
    const bool shown = level <= av_log_get_level();
    if (!shown && filter.fatalFragment.empty())
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    if (!shown) {
        // A refusal that comes below the chosen level ends the engine all the same.
        if (IsFatal(filter, text))
            EmergencyExit::Now(filter.fatalText);
        return;
    }

    if (filter.pending.empty() && object) {
        const AVClass* type = *static_cast<AVClass* const*>(object);
        if (type && type->item_name)
            filter.pending = std::string("[") + type->item_name(object) + "] ";
    }
    filter.pending += text;
    if (filter.pending.empty() || filter.pending.back() != '\n')
        return;
    if (filter.printed < filter.maxLines) {
        std::fputs(filter.pending.c_str(), stderr);
        ++filter.printed;
    } else if (!filter.noticeGiven) {
        std::fputs("(further messages of the media libraries are left out)\n", stderr);
        filter.noticeGiven = true;
    }
    std::fflush(stderr);
    const bool fatal = IsFatal(filter, filter.pending);
    filter.pending.clear();
    // The library's own words are out first; the engine's line is the last one.
    if (fatal)
        EmergencyExit::Now(filter.fatalText);
}

} // namespace

void LibraryLog::Install(int level, int maxLines)
{
    {
        std::lock_guard<std::mutex> hold(Filter().lock);
        Filter().maxLines = maxLines;
    }
    av_log_set_level(level);
    av_log_set_callback(&OnLibraryMessage);
}

LibraryLog::FatalMessage::FatalMessage(const std::string& fragment, const std::string& errorText)
{
    std::lock_guard<std::mutex> hold(Filter().lock);
    Filter().fatalFragment = fragment;
    Filter().fatalText = errorText;
}

LibraryLog::FatalMessage::~FatalMessage()
{
    std::lock_guard<std::mutex> hold(Filter().lock);
    Filter().fatalFragment.clear();
    Filter().fatalText.clear();
}

} // namespace tezo
