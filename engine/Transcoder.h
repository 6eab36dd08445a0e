#pragma once
// One conversion: a single pass, or two (the first measures the video, the second writes), each
// a ConversionPass of its own.

#include "engine/EngineOptions.h"
#include "engine/StopRequest.h"

#include <string>

namespace tezo {

class ProgressReporter;

class Transcoder {
public:
    enum class Outcome {
        Complete,    // the target is complete and in place
        StoppedKept, // a request to stop ended the conversion early; the target, finished and in
                     // place, holds what was converted up to then
        Failed,      // after an error line; no target was written
    };

    // `stopRequest` holds what signals asked for (see StopRequest).
    Transcoder(const EngineOptions& options, ProgressReporter& reporter, const StopFlag* stopRequest);

    // Converts.
    Outcome Run();

private:
    Outcome RunOnePass();
    Outcome RunTwoPasses();
    // The "-benchmark" line: the processor time and peak memory this process used.
    void ReportCpuTime();

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const StopFlag* const m_stopRequest;
};

} // namespace tezo
