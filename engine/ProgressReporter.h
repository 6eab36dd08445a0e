#pragma once
// The engine's voice: time lines and a short status line on standard output, error and
// warning lines on standard error. The runner reads these lines; every line is flushed at once.

#include <chrono>
#include <cstdint>
#include <string>

namespace tezo {

class ProgressReporter {
public:
    ProgressReporter();

    // "|Error>>> text" and "|Warning>>> text" on standard error.
    void Error(const std::string& text);
    void Warning(const std::string& text);
    // A plain status line on standard output.
    void Status(const std::string& text);

    // Called often while converting: prints "|Time>>> seconds" and a status line whenever a
    // quarter of a second has passed since the last report (and always when `force`).
    void Progress(double outputSeconds, int64_t videoFrames, int64_t bytesWritten, bool force = false);

    // Scales the time lines of a multi-pass run: time = offset + seconds * scale.
    void SetTimeScale(double offset, double scale);

    int ErrorCount() const { return m_errors; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_started;
    Clock::time_point m_lastReport;
    bool m_reportedOnce = false;
    double m_timeOffset = 0.0;
    double m_timeScale = 1.0;
    int m_errors = 0;
};

} // namespace tezo
