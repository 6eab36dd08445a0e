/*
 * Takes encoded packets until their queue yields no more, writes each where there is a target, and
 * reports progress after it.
 */
#include "engine/WritingStage.h"

#include "engine/OutputMedia.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"

#include <algorithm>

namespace tezo {

WritingStage::WritingStage(std::optional<OutputMedia>& output, ProgressReporter& reporter, const PipelineAbort& abort,
    EncodedQueue& encoded)
    : m_output(output)
    , m_reporter(reporter)
    , m_abort(abort)
    , m_encoded(encoded)
{
}

bool WritingStage::Run()
{
    EncodedPacket encoded;
    while (m_encoded.Pop(encoded)) {
        // Lanes interleave, so a later packet may carry an earlier position: after 5.0, a 4.8
        // leaves the reported time at 5.0.
        m_position = std::max(m_position, encoded.position);
        if (encoded.video)
            m_frames = encoded.framesEncoded;
        if (m_output && encoded.outputIndex >= 0 &&
            !m_output->WritePacket(encoded.packet.get(), encoded.outputIndex, encoded.timeBase, m_reporter))
            return false;
        encoded.packet.reset();
        ReportProgress(false);
    }
    // The loop's end alone does not tell finished encoding from an abort.
    return !m_abort.Aborted();
}

void WritingStage::ReportProgress(bool force)
{
    m_reporter.Progress(m_position, m_frames, m_output ? m_output->BytesWritten() : 0, force);
}

} // namespace tezo
