/*
 * Turns a conversion's figures into lines of text on the process's output streams. Progress stores
 * the newest figures under m_lock and may print them at once; the ticker thread prints the same
 * stored figures again after a silence. Both print through ReportLocked, which stamps
 * m_lastReport, so a report from one side also puts off the other's. The ticker uses the object's
 * members, so the destructor joins it before they go.
 */
#include "engine/ProgressReporter.h"

#include "engine/ThreadName.h"
#include "media/EngineProtocol.h"

#include <cstdio>

namespace tezo {

namespace {
// Reported often enough that the list shows smooth progress (at least twice a second).
constexpr auto kReportInterval = std::chrono::milliseconds(250);
// The ticker speaks up when the conversion has been silent this long.
constexpr auto kTickerInterval = std::chrono::milliseconds(400);

void WriteLine(FILE* stream, const std::string& line)
{
    // One write per line, so that lines never mix mid-line.
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
}
} // namespace

ProgressReporter::ProgressReporter()
    : m_started(Clock::now())
    , m_lastReport(m_started)
{
}

ProgressReporter::~ProgressReporter() { StopTicking(); }

void ProgressReporter::Error(const std::string& text)
{
    ++m_errors;
    std::lock_guard<std::mutex> hold(m_lock);
    WriteLine(stderr, fw::EngineProtocol::kErrorMarker + text);
}

void ProgressReporter::Warning(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    WriteLine(stderr, fw::EngineProtocol::kWarningMarker + text);
}

void ProgressReporter::Status(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    WriteLine(stdout, text);
}

void ProgressReporter::SetTimeScale(double offset, double scale)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_timeOffset = offset;
    m_timeScale = scale;
    // The old position belongs to the old scale. With a first pass at offset 0, scale 0.5 that
    // ended at 100 s (shown as 50), keeping it under offset 50 would let the ticker print 100
    // before the second pass has begun.
    m_seconds = 0.0;
}

void ProgressReporter::Progress(double outputSeconds, int64_t videoFrames, int64_t bytesWritten, bool force)
{
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> hold(m_lock);
    m_seconds = outputSeconds > 0 ? outputSeconds : 0.0;
    m_videoFrames = videoFrames;
    m_bytesWritten = bytesWritten;
    if (force || !m_reportedOnce || now - m_lastReport >= kReportInterval)
        ReportLocked(now);
}

void ProgressReporter::ReportLocked(Clock::time_point now)
{
    m_reportedOnce = true;
    m_lastReport = now;
    const double seconds = m_timeOffset + m_seconds * m_timeScale;
    // printf's numbers follow LC_NUMERIC, which this program never changes from "C".
    char line[256];
    std::snprintf(line, sizeof line, "%s%.2f", fw::EngineProtocol::kTimeMarker, seconds);
    WriteLine(stdout, line);

    const double elapsed = std::chrono::duration<double>(now - m_started).count();
    // Rounded to hundredths before splitting, so that the fields carry correctly: 3725.5 s gives
    // 372550, printed as 01:02:05.50.
    const long long centis = static_cast<long long>(seconds * 100.0 + 0.5);
    const double kbits = seconds > 0 ? m_bytesWritten * 8.0 / 1000.0 / seconds : 0.0;
    const double speed = elapsed > 0 ? seconds / elapsed : 0.0;
    std::snprintf(line, sizeof line, "%s%lld time=%02lld:%02lld:%02lld.%02lld size=%lldkB bitrate=%.1fkbit/s speed=%.2fx",
        fw::EngineProtocol::kProgressStart, static_cast<long long>(m_videoFrames), centis / 360000, centis / 6000 % 60,
        centis / 100 % 60, centis % 100, static_cast<long long>(m_bytesWritten / 1024), kbits, speed);
    WriteLine(stdout, line);
}

void ProgressReporter::StartTicking()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_ticker.joinable())
        return;
    m_stopTicking = false;
    m_ticker = std::thread(&ProgressReporter::TickerLoop, this);
}

void ProgressReporter::StopTicking()
{
    {
        // Set under the lock, so that the ticker cannot miss the change between testing the flag
        // and starting to wait.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopTicking = true;
    }
    m_wakeTicker.notify_all();
    // Joined with m_lock released, because the ticker must take it again to leave its wait.
    // Without a running ticker this does nothing.
    if (m_ticker.joinable())
        m_ticker.join();
}

void ProgressReporter::TickerLoop()
{
    NameThisThread("progress");
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_stopTicking) {
        m_wakeTicker.wait_for(hold, kReportInterval);
        if (m_stopTicking)
            break;
        const Clock::time_point now = Clock::now();
        // Waking more often than it speaks, the ticker passes over the wake-up about 250 ms after
        // a report of its own and repeats the figures at about 500 ms.
        if (now - m_lastReport >= kTickerInterval)
            ReportLocked(now);
    }
}

} // namespace tezo
