#pragma once
// The last step of a conversion: writes the encoded packets of every lane into the target, in
// the order they come, and reports how far the target has got (time lines and status lines).
// A pass that writes nothing (the first of two) still takes the packets, for its time lines.

#include "engine/EncodingStage.h"

#include <cstdint>
#include <optional>

namespace tezo {

class OutputMedia;
class PipelineAbort;
class ProgressReporter;

class WritingStage {
public:
    // `output` is the pass's target, empty in a pass that writes nothing.
    WritingStage(std::optional<OutputMedia>& output, ProgressReporter& reporter, const PipelineAbort& abort,
        EncodedQueue& encoded);
    WritingStage(const WritingStage&) = delete;
    WritingStage& operator=(const WritingStage&) = delete;

    // Writes until the encoding steps have all ended; false when writing failed (after an error
    // line) or the pipeline was aborted.
    bool Run();

    // Reports the target's progress so far (at once when `force`; else at most a few times a
    // second). From the step's thread while it runs, from the pass's before and after.
    void ReportProgress(bool force);

private:
    std::optional<OutputMedia>& m_output;
    ProgressReporter& m_reporter;
    const PipelineAbort& m_abort;
    EncodedQueue& m_encoded;
    // The step's own (and the pass's before and after the steps): what the time lines say.
    double m_position = 0.0;
    int64_t m_frames = 0;
};

} // namespace tezo
