#pragma once
// The engine's voice: time lines and a short status line on standard output, error and
// warning lines on standard error. The runner reads these lines; every line is flushed at once.
//
// While a conversion runs, a small ticker thread repeats the latest time line whenever the
// conversion itself has not reported for a while (a slow encoder flush, a slow disk), so that
// the caller sees a time line at least twice a second.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tezo {

class ProgressReporter {
public:
    ProgressReporter();
    ~ProgressReporter();
    ProgressReporter(const ProgressReporter&) = delete;
    ProgressReporter& operator=(const ProgressReporter&) = delete;

    // "|Error>>> text" and "|Warning>>> text" on standard error.
    void Error(const std::string& text);
    void Warning(const std::string& text);
    // A plain status line on standard output.
    void Status(const std::string& text);

    // Records how far the conversion got and prints "|Time>>> seconds" and a status line when
    // a quarter of a second has passed since the last report (always when `force`).
    void Progress(double outputSeconds, int64_t videoFrames, int64_t bytesWritten, bool force = false);

    // Scales the time lines of a multi-pass run: time = offset + seconds * scale.
    void SetTimeScale(double offset, double scale);

    // Starts and stops the ticker thread (stopping is also done by the destructor).
    void StartTicking();
    void StopTicking();

    int ErrorCount() const { return m_errors; }

private:
    using Clock = std::chrono::steady_clock;

    // Prints the time and status lines of the recorded figures; m_lock must be held.
    void ReportLocked(Clock::time_point now);
    void TickerLoop();

    const Clock::time_point m_started;

    // Guarded by m_lock: the output streams, the last report's time and the recorded figures.
    std::mutex m_lock;
    Clock::time_point m_lastReport;
    bool m_reportedOnce = false;
    double m_seconds = 0.0;
    int64_t m_videoFrames = 0;
    int64_t m_bytesWritten = 0;
    double m_timeOffset = 0.0;
    double m_timeScale = 1.0;

    // The ticker: m_stopTicking guarded by m_lock, signalled through m_wakeTicker.
    std::condition_variable m_wakeTicker;
    bool m_stopTicking = false;
    std::thread m_ticker;

    std::atomic<int> m_errors { 0 };
};

} // namespace tezo
