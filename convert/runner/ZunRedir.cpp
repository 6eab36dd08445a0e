#include "convert/runner/ZunRedir.h"

#include "convert/runner/FailureLine.h"
#include "convert/runner/LogSink.h"
#include "convert/runner/StatusSink.h"
#include "media/EngineProtocol.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

const wxString kTimeMarker = fw::EngineProtocol::kTimeMarker;
const wxString kErrorMarker = fw::EngineProtocol::kErrorMarker;
const wxString kWarningMarker = fw::EngineProtocol::kWarningMarker;

// The number at the start of `text` as the C library's atof reads it (leading white space, an
// optional sign, the longest decimal number), but never dependent on the locale; 0 when there is
// none. Infinite and undefined values count as none.
double ParseSeconds(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* begin = utf8.data();
    const char* end = begin + utf8.length();
    while (begin < end && (*begin == ' ' || (*begin >= '\t' && *begin <= '\r')))
        ++begin;
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

bool IsShownLength(const wxString& line)
{
    return !line.empty() && line.length() <= ZunRedir::kMaxShownLineLength;
}

// A line from the engine may itself hold line ends; each piece counts as one line.
wxArrayString SplitPieces(const wxString& line)
{
    wxString text = line;
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    wxArrayString pieces;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != wxString::npos; end = text.find('\n', start)) {
        pieces.Add(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.Add(text.substr(start));
    return pieces;
}

} // namespace

ZunRedir::ZunRedir() = default;

ZunRedir::~ZunRedir()
{
    // The threads call this object's hooks: stop them while it is still whole.
    StopAndWaitForThreads();
}

void ZunRedir::SetLogWnd(fw::LogSink* log)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    m_logWnd = log;
}

void ZunRedir::SetStatusWnd(fw::StatusSink* status)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    m_statusWnd = status;
}

fw::LogSink* ZunRedir::GetLogWnd() const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    return m_logWnd;
}

fw::StatusSink* ZunRedir::GetStatusWnd() const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    return m_statusWnd;
}

wxString ZunRedir::GetLastStatusLine() const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    return m_lastStatusLine;
}

wxArrayString ZunRedir::GetErrorLines() const
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    return m_errorLines;
}

void ZunRedir::PrintLog()
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    for (const wxString& line : m_errorLines)
        PrintStdErrLocked(line);
    const wxString status = m_lastStatusLine;
    PrintStdOutLocked(status);
}

void ZunRedir::PrintStdOut(const wxString& line)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    PrintStdOutLocked(line);
}

void ZunRedir::PrintStdErr(const wxString& line)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    PrintStdErrLocked(line);
}

void ZunRedir::PrintStdOutLocked(const wxString& line)
{
    if (line.StartsWith(kTimeMarker)) {
        m_secondsEncoded.store(ParseSeconds(line.substr(kTimeMarker.length())),
                               std::memory_order_release);
        return;
    }
    if (!IsShownLength(line))
        return;
    m_lastStatusLine = line;
    if (m_statusWnd != nullptr)
        m_statusWnd->WriteText(line);
}

void ZunRedir::PrintStdErrLocked(const wxString& line) const
{
    wxString text;
    if (!line.StartsWith(kErrorMarker, &text) && !line.StartsWith(kWarningMarker, &text))
        text = line;
    if (IsShownLength(text) && m_logWnd != nullptr)
        m_logWnd->AddLog(text + "\n");
}

void ZunRedir::OnChildStarted(const wxString&)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    m_secondsEncoded.store(0.0, std::memory_order_release);
    m_lastStatusLine.clear();
    m_errorLines.clear();
    m_lastEngineError.clear();
    m_lastLibraryLine.clear();
    m_lastOtherLine.clear();
    if (m_logWnd != nullptr)
        m_logWnd->Clear();
    if (m_statusWnd != nullptr)
        m_statusWnd->WriteText(wxString());
}

void ZunRedir::OnChildStdOutWrite(const wxString& line)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    for (const wxString& piece : SplitPieces(line))
        PrintStdOutLocked(piece);
}

void ZunRedir::OnChildStdErrWrite(const wxString& line)
{
    std::lock_guard<std::mutex> lock(m_linesLock);
    for (const wxString& piece : SplitPieces(line)) {
        NoteReasonLocked(piece);
        if (m_errorLines.size() >= kMaxErrorLines)
            continue;  // later error lines are neither stored nor shown
        m_errorLines.Add(piece);
        PrintStdErrLocked(piece);
    }
}

void ZunRedir::NoteReasonLocked(const wxString& line)
{
    wxString text;
    if (line.StartsWith(kErrorMarker, &text)) {
        if (!text.empty())
            m_lastEngineError = text;
    } else if (line.StartsWith("[")) {
        m_lastLibraryLine = line;
    } else if (!line.empty() && !line.StartsWith(kWarningMarker)) {
        m_lastOtherLine = line;
    }
}

wxString ZunRedir::LastReasonLocked() const
{
    // The engine's own words say most; a library's message says more than the C library's
    // last words before an abort ("free(): invalid pointer").
    if (!m_lastEngineError.empty())
        return m_lastEngineError;
    if (!m_lastLibraryLine.empty())
        return m_lastLibraryLine;
    return m_lastOtherLine;
}

void ZunRedir::OnChildTerminate(int status)
{
    if (status == fw::EngineProtocol::kExitComplete)
        return;
    std::lock_guard<std::mutex> lock(m_linesLock);
    const int signal = GetEndSignal();
    if (signal == 0) {
        PrintStdOutLocked(fw::FailureLine::Failed(LastReasonLocked()));
        return;
    }
    // The log's last line says that the engine did not end by itself, also after 200 lines.
    const wxString crashed = fw::FailureLine::Crashed(signal, LastReasonLocked());
    m_errorLines.Add(crashed);
    PrintStdErrLocked(crashed);
    PrintStdOutLocked(crashed);
}
