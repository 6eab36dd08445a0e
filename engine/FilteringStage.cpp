/*
 * Takes decoded frames from a lane, pushes each into the lane's filter graph and pulls out all
 * that is ready before taking the next, as one frame in may give none or several out. The frame
 * count and the done flag live in the lane. Once done is set, Run goes on taking decoded frames
 * but drops them, which empties the queue of the step before.
 */
#include "engine/FilteringStage.h"

#include "engine/FailureText.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"
#include "engine/StreamLane.h"

#include <string>

namespace tezo {

FilteringStage::FilteringStage(const EngineOptions& options, ProgressReporter& reporter, const PipelineAbort& abort)
    : m_options(options)
    , m_reporter(reporter)
    , m_abort(abort)
{
}

bool FilteringStage::Run(StreamLane& lane)
{
    const HandOn toEncoding = [&lane](ffmpeg::FramePtr filtered) { return lane.filtered.Push(std::move(filtered)); };
    ffmpeg::FramePtr frame;
    while (lane.TakeDecoded(frame)) {
        if (!lane.done && !Filter(lane, frame.get(), toEncoding))
            return false;
        frame.reset();
    }
    // An aborted run leaves here without flushing the filters or closing the queue.
    if (m_abort.Aborted())
        return false;
    // The null frame makes the filters give up what they still hold.
    const bool flushed = lane.done || Filter(lane, nullptr, toEncoding);
    lane.filtered.Close();
    return flushed;
}

bool FilteringStage::Filter(StreamLane& lane, AVFrame* frame, const HandOn& handOn)
{
    int result = lane.filter.Push(frame);
    // End of file from the push only means that the graph takes no more input; frames may still be
    // waiting, so the loop below pulls until the graph itself reports its end.
    if (result < 0 && result != AVERROR_EOF)
        return Failed(lane, result);
    while (!lane.done) {
        ffmpeg::FramePtr filtered = ffmpeg::MakeFrame();
        if (!filtered) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = lane.filter.Pull(filtered.get());
        if (result == AVERROR(EAGAIN))
            return true;
        if (result == AVERROR_EOF) {
            lane.done = true;
            return true;
        }
        if (result < 0)
            return Failed(lane, result);
        ++lane.framesFiltered;
        if (!handOn(std::move(filtered)))
            return false;
        // A negative limit means none. With a limit of 2, the second frame is still handed on and
        // then ends the lane.
        if (lane.kind == StreamKind::Video && m_options.maxVideoFrames >= 0 && lane.framesFiltered >= m_options.maxVideoFrames)
            lane.done = true;
    }
    return true;
}

bool FilteringStage::Failed(const StreamLane& lane, int errorCode)
{
    m_reporter.Error(FailureText::Failed(std::string("filtering the ") + KindName(lane.kind), errorCode));
    return false;
}

} // namespace tezo
