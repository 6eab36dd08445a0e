/*
 * Builds each message from fixed wording and the caller's phrase, with library error codes turned
 * into words through Reason.
 */
#include "engine/FailureText.h"

#include "ffmpeg/FFmpeg.h"

namespace tezo {

std::string FailureText::Failed(const std::string& operation, int errorCode)
{
    return operation + " failed (" + Reason(errorCode) + ")";
}

std::string FailureText::Cannot(const std::string& operation, int errorCode)
{
    // The operation is a bare verb phrase here ("open ..."), whereas Failed reads properly with
    // "encoding ...".
    return "cannot " + operation + " (" + Reason(errorCode) + ")";
}

std::string FailureText::Reason(int errorCode) { return ffmpeg::ErrorText(errorCode); }

std::string FailureText::Option(const std::string& name, const std::string& value, const std::string& why)
{
    // The dash is added here, so callers pass "ar", not "-ar".
    return "option -" + name + " \"" + value + "\": " + why;
}

std::string FailureText::Source(const std::string& path, const std::string& what)
{
    return "the source \"" + path + "\" " + what;
}

std::string FailureText::Target(const std::string& path, const std::string& what)
{
    return "the target \"" + path + "\" " + what;
}

} // namespace tezo
