#pragma once
// The third step of a conversion, one per lane: passes the lane's decoded frames through its
// filters (trim, size, rate, format...) and hands on what comes out, then flushes the filters.
// When the filters end early (the end of a trim, a frame limit) the lane is done: the steps
// before it then only drain their queues.

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"

#include <functional>

namespace tezo {

class PipelineAbort;
class ProgressReporter;
class StreamLane;

class FilteringStage {
public:
    // Takes one filtered frame on; false when that failed or the pipeline was aborted.
    using HandOn = std::function<bool(ffmpeg::FramePtr)>;

    FilteringStage(const EngineOptions& options, ProgressReporter& reporter, const PipelineAbort& abort);
    FilteringStage(const FilteringStage&) = delete;
    FilteringStage& operator=(const FilteringStage&) = delete;

    // Filters `lane` until its decoded frames end, handing on to its encoding step, then closes
    // that queue; false when it failed (after an error line) or found the pipeline aborted.
    bool Run(StreamLane& lane);

    // Filters one frame of `lane` (null: the end) and hands on what comes out; false when it
    // failed (after an error line) or `handOn` did.
    bool Filter(StreamLane& lane, AVFrame* frame, const HandOn& handOn);

private:
    bool Failed(const StreamLane& lane, int errorCode);

    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const PipelineAbort& m_abort;
};

} // namespace tezo
