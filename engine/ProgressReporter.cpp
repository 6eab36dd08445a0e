#include "engine/ProgressReporter.h"

#include <cstdio>

namespace tezo {

namespace {
// Reported often enough that the list shows smooth progress (at least twice a second).
constexpr auto kReportInterval = std::chrono::milliseconds(250);

void WriteLine(FILE* stream, const std::string& line)
{
    // One write per line, so that lines of the two streams never mix mid-line.
    std::fputs((line + "\n").c_str(), stream);
    std::fflush(stream);
}
} // namespace

ProgressReporter::ProgressReporter()
    : m_started(Clock::now())
    , m_lastReport(m_started)
{
}

void ProgressReporter::Error(const std::string& text)
{
    ++m_errors;
    WriteLine(stderr, "|Error>>> " + text);
}

void ProgressReporter::Warning(const std::string& text) { WriteLine(stderr, "|Warning>>> " + text); }

void ProgressReporter::Status(const std::string& text) { WriteLine(stdout, text); }

void ProgressReporter::SetTimeScale(double offset, double scale)
{
    m_timeOffset = offset;
    m_timeScale = scale;
}

void ProgressReporter::Progress(double outputSeconds, int64_t videoFrames, int64_t bytesWritten, bool force)
{
    const Clock::time_point now = Clock::now();
    if (!force && m_reportedOnce && now - m_lastReport < kReportInterval)
        return;
    m_reportedOnce = true;
    m_lastReport = now;

    const double seconds = m_timeOffset + (outputSeconds > 0 ? outputSeconds : 0.0) * m_timeScale;
    // printf's numbers follow LC_NUMERIC, which this program never changes from "C".
    char line[256];
    std::snprintf(line, sizeof line, "|Time>>> %.2f", seconds);
    WriteLine(stdout, line);

    const double elapsed = std::chrono::duration<double>(now - m_started).count();
    const int totalCentis = static_cast<int>(seconds * 100.0 + 0.5);
    const double kbits = seconds > 0 ? bytesWritten * 8.0 / 1000.0 / seconds : 0.0;
    const double speed = elapsed > 0 ? seconds / elapsed : 0.0;
    std::snprintf(line, sizeof line, "frame=%lld time=%02d:%02d:%02d.%02d size=%lldkB bitrate=%.1fkbit/s speed=%.2fx",
        static_cast<long long>(videoFrames), totalCentis / 360000, totalCentis / 6000 % 60, totalCentis / 100 % 60,
        totalCentis % 100, static_cast<long long>(bytesWritten / 1024), kbits, speed);
    WriteLine(stdout, line);
}

} // namespace tezo
