/*
 * Builds the runner's failure lines and takes a crash line apart again; a tab separates the signal
 * from the last message.
 */
#include "convert/runner/FailureLine.h"

#include <cstring>
#include <string>

namespace fw {

namespace {

wxString Shortened(const wxString& text)
{
    wxString line = text;
    line.Replace("\t", " ");
    // 399 characters plus the ellipsis make exactly the 400 allowed.
    if (line.length() > FailureLine::kMaxReasonLength)
        line = line.Left(FailureLine::kMaxReasonLength - 1) + wxString::FromUTF8("…");
    return line;
}

} // namespace

wxString FailureLine::Failed(const wxString& reason)
{
    return kFailedStart + Shortened(reason);
}

wxString FailureLine::Crashed(int signal, const wxString& lastLine)
{
    wxString line = kCrashedStart + SignalName(signal);
    if (!lastLine.empty())
        line += "\t" + Shortened(lastLine);
    return line;
}

wxString FailureLine::SignalName(int signal)
{
    // Gives "ABRT" without the prefix, and null for an unknown number.
    const char* name = sigabbrev_np(signal);
    if (name == nullptr)
        return std::to_string(signal);
    return wxString("SIG") + name;
}

bool FailureLine::ParseCrashed(const wxString& line, wxString& signalName, wxString& lastLine)
{
    wxString rest;
    if (!line.StartsWith(kCrashedStart, &rest))
        return false;
    // Without a tab the whole rest is the signal name and lastLine comes back empty.
    signalName = rest.BeforeFirst('\t', &lastLine);
    return !signalName.empty();
}

} // namespace fw
