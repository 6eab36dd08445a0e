#pragma once
// One conversion: a single pass, or two (the first measures the video, the second writes), each
// a ConversionPass of its own.

#include "engine/EngineOptions.h"

#include <csignal>
#include <string>

namespace tezo {

class ProgressReporter;

class Transcoder {
public:
    // `stopRequest` becomes non-zero when the process is asked to end (SIGTERM and the like).
    Transcoder(const EngineOptions& options, ProgressReporter& reporter, const volatile std::sig_atomic_t* stopRequest);

    // Converts; true only when the target is complete and in place.
    bool Run();

private:
    bool RunTwoPasses();
    // The "-benchmark" line: the processor time and peak memory this process used.
    void ReportCpuTime();

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const volatile std::sig_atomic_t* const m_stopRequest;
};

} // namespace tezo
