#pragma once
// The first step of a conversion: reads the source's packets in the file's order and hands each
// to the decoding step of its lane, until the source ends, every lane has all it wants, or a stop
// is requested. At the source's own pace when asked (-re).

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/SoundPastPicture.h"
#include "engine/StopRequest.h"
#include "engine/StreamLane.h"

#include <deque>
#include <optional>

namespace tezo {

class InputMedia;
class PipelineAbort;
class ProgressReporter;

class ReadingStage {
public:
    // `writes`: the pass writes a target (a stop then keeps what was converted).
    ReadingStage(InputMedia& input, const EngineOptions& options, ProgressReporter& reporter,
        const StopFlag* stopRequest, std::deque<StreamLane>& lanes, PipelineAbort& abort, bool writes);
    ReadingStage(const ReadingStage&) = delete;
    ReadingStage& operator=(const ReadingStage&) = delete;

    // Reads until the end, from `startSeconds` of the source (`sourceStart`: the source's first
    // timestamp, in seconds); false when it failed (after an error line) or found the pipeline
    // aborted. The caller closes the queues.
    bool Run(double sourceStart, double startSeconds);

    // Whether a request to stop ended reading before the end of the range. Read once the step
    // has ended.
    bool Stopped() const { return m_stopped; }

private:
    // Hands a read packet to its lane's decoding step (nothing for a stream no lane takes); false
    // when the pipeline was aborted.
    bool HandOn(ffmpeg::PacketPtr packet);
    // What holds back sound stamped past the picture, for a target whose sound follows its
    // picture; nothing for others.
    std::optional<SoundPastPicture> MakeSoundPastPicture() const;

    // Notes how far into the source reading got, and at its end checks that it was not cut
    // short (false after an error line).
    void NoteSourceReach(const AVPacket* packet, double sourceStart);
    bool SourceEndedWhole(double sourceStart);
    void WaitForRealTime(const AVPacket* packet);
    // Reads the stop flag: true when reading should end (a request to finish the target sets
    // m_stopped; one to abandon aborts the pipeline).
    bool StopRequested();
    StreamLane* LaneFor(int sourceIndex);

    InputMedia& m_input;
    const EngineOptions& m_options;
    ProgressReporter& m_reporter;
    const StopFlag* const m_stopRequest;
    std::deque<StreamLane>& m_lanes;
    PipelineAbort& m_abort;
    const bool m_writes;

    // The step's own (and the pass's, once the step has ended).
    double m_startSeconds = 0.0;
    bool m_stopped = false;
    int64_t m_realTimeStart = 0;
    double m_sourceReach = 0.0; // seconds of the source read so far, from its first timestamp
};

} // namespace tezo
