/*
 * The build type or the environment decides whether diagnostics are wanted; the on/off state
 * itself lives in FFmpeg's global log level.
 */
#include "media/DiagnosticLog.h"
#include "ffmpeg/FFmpeg.h"

#include <cstdlib>
#include <cstring>

namespace fw {

bool DiagnosticsWanted()
{
#ifndef NDEBUG
    return true;
#else
    const char* wanted = std::getenv(kDiagnosticsVariable);
    // An exact match: unset, empty, "0" or "true" all mean off.
    return wanted && std::strcmp(wanted, "1") == 0;
#endif
}

void SetLibraryLogLevel(bool diagnostics) { av_log_set_level(diagnostics ? AV_LOG_INFO : AV_LOG_WARNING); }

bool LibraryDiagnosticsOn() { return av_log_get_level() >= AV_LOG_INFO; }

} // namespace fw
