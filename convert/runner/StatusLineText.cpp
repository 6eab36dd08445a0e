#include "convert/runner/StatusLineText.h"

#include "app/ZunLanguage.h"
#include "convert/runner/FailureLine.h"
#include "media/EngineProtocol.h"

#include <wx/tokenzr.h>

#include <initializer_list>
#include <map>

namespace fw {

namespace {

constexpr unsigned int kFinishedText = 980;   // "Finished: %s"
constexpr unsigned int kStoppedText = 981;    // "Stopped: %s"
constexpr unsigned int kProgressText = 982;   // time, size, bit rate, speed, picture
constexpr unsigned int kFailedText = 1010;            // "Failed: %s"
constexpr unsigned int kFailedNoReasonText = 1011;    // "Failed: the converter gave no reason."
constexpr unsigned int kCrashedStatusText = 1012;     // signal, last message
constexpr unsigned int kCrashedStatusBareText = 1013; // signal
constexpr unsigned int kCrashedLogText = 1014;        // signal, last message
constexpr unsigned int kCrashedLogBareText = 1015;    // signal

// `format` with each "%s" in turn replaced by the next of `values`; empty when the counts differ
// (a language text that does not fit is not used).
wxString FillIn(const wxString& format, std::initializer_list<wxString> values)
{
    wxString result;
    auto next = values.begin();
    for (size_t at = 0; at < format.length(); ++at) {
        if (format[at] == '%' && at + 1 < format.length() && format[at + 1] == 's') {
            if (next == values.end())
                return wxString();
            result += *next++;
            ++at;
        } else {
            result += format[at];
        }
    }
    return next == values.end() ? result : wxString();
}

// The engine's progress line in the current language, or empty when `line` is none.
wxString ProgressLine(const wxString& line)
{
    std::map<wxString, wxString> fields;
    wxStringTokenizer words(line, " ", wxTOKEN_STRTOK);
    while (words.HasMoreTokens()) {
        const wxString word = words.GetNextToken();
        const int equals = word.Find('=');
        if (equals == wxNOT_FOUND)
            return wxString();
        fields[word.Left(equals)] = word.Mid(equals + 1);
    }
    wxString size, bitRate, speed;
    if (fields.size() != 5 || !fields.count("frame") || !fields.count("time") ||
        !fields["size"].EndsWith("kB", &size) || !fields["bitrate"].EndsWith("kbit/s", &bitRate) ||
        !fields["speed"].EndsWith("x", &speed))
        return wxString();
    return FillIn(g_language.GetString(kProgressText), {fields["time"], size, bitRate, speed, fields["frame"]});
}

// The runner's line for an engine that a signal ended, in the current language with `withLast`
// or `bare` (without a last message); empty when `line` is none.
wxString CrashedLine(const wxString& line, unsigned int withLast, unsigned int bare)
{
    wxString signalName, lastLine;
    if (!FailureLine::ParseCrashed(line, signalName, lastLine))
        return wxString();
    return lastLine.empty() ? FillIn(g_language.GetString(bare), {signalName})
                            : FillIn(g_language.GetString(withLast), {signalName, lastLine});
}

} // namespace

wxString ShownLogLine(const wxString& line)
{
    const wxString shown = CrashedLine(line, kCrashedLogText, kCrashedLogBareText);
    return shown.empty() ? line : shown;
}

wxString ShownStatusLine(const wxString& engineLine)
{
    wxString shown;
    wxString file;
    wxString reason;
    if (engineLine.StartsWith(FailureLine::kFailedStart, &reason))
        shown = reason.empty() ? g_language.GetString(kFailedNoReasonText)
                               : FillIn(g_language.GetString(kFailedText), {reason});
    else if (engineLine.StartsWith(FailureLine::kCrashedStart))
        shown = CrashedLine(engineLine, kCrashedStatusText, kCrashedStatusBareText);
    else if (engineLine.StartsWith(EngineProtocol::kDoneStart, &file))
        shown = FillIn(g_language.GetString(kFinishedText), {file});
    else if (engineLine.StartsWith(EngineProtocol::kStoppedStart, &file))
        shown = FillIn(g_language.GetString(kStoppedText), {file});
    else if (engineLine.StartsWith(EngineProtocol::kProgressStart))
        shown = ProgressLine(engineLine);
    return shown.empty() ? engineLine : shown;
}

} // namespace fw
