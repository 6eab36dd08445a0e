/*
 * Spreads the pictures of one video stream over several workers and gathers them again in order.
 * Dispatch gives them out in rotation, one Scale call per worker moves them from its handed queue
 * through its filters to its scaled queue, and Pop visits the workers in the same rotation. The
 * order holds because each picture handed to a worker yields exactly one. Build must succeed
 * before the rest is used; the end of the stream travels on as Dispatch closes the handed queues
 * and each Scale its scaled one.
 */
#include "engine/ScalingStage.h"

#include "engine/FailureText.h"
#include "engine/PipelineAbort.h"
#include "engine/ProgressReporter.h"

#include <algorithm>
#include <thread>

namespace tezo {

int ScalingStage::WorkerCount()
{
    // As many as the filters' slices had: half the cores (decoding and encoding keep the rest
    // busy), at most eight.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // 6 cores give 3 workers and 32 give 8; an unknown count, reported as 0, gives 1.
    return std::clamp(cores / 2, 1, 8);
}

namespace {

// Each worker scales whole pictures on its own thread.
constexpr int kThreadsPerWorker = 1;

} // namespace

bool ScalingStage::Build(const AVCodecContext* decoder, AVRational timeBase, const std::string& description,
    int workers, QueueWake wake, ProgressReporter& reporter)
{
    for (int index = 0; index < workers; ++index) {
        auto worker = std::make_unique<Worker>(wake);
        worker->filter.ShareChangeWarning(m_changeReported);
        if (!worker->filter.Build(StreamKind::Video, decoder, timeBase, description, reporter, kThreadsPerWorker))
            return false;
        m_workers.push_back(std::move(worker));
    }
    // An empty list would break Sink, which takes the first worker, and the modulo in Dispatch and
    // Pop.
    return !m_workers.empty();
}

bool ScalingStage::Dispatch(FrameQueue& decoded, const std::atomic<bool>& done, const PipelineAbort& abort)
{
    size_t next = 0;
    ffmpeg::FramePtr frame;
    while (decoded.Pop(frame)) {
        // A dropped picture does not advance the turn, so the rotation stays in step with Pop.
        if (done)
            continue;
        if (!m_workers[next]->handed.Push(std::move(frame)))
            return false;
        next = (next + 1) % m_workers.size();
    }
    for (const std::unique_ptr<Worker>& worker : m_workers)
        worker->handed.Close();
    // Pop returns false both at the end and after an abort, so the abort flag has to tell them
    // apart.
    return !abort.Aborted();
}

bool ScalingStage::Scale(int index, const PipelineAbort& abort, ProgressReporter& reporter)
{
    Worker& worker = *m_workers[static_cast<size_t>(index)];
    ffmpeg::FramePtr frame;
    while (worker.handed.Pop(frame)) {
        int result = worker.filter.Push(frame.get());
        ffmpeg::FramePtr scaled = ffmpeg::MakeFrame();
        if (!scaled) {
            reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        // Even a filter that merely asks for more input counts as failed here: a picture missing
        // from one worker would shift the order of all that follow.
        if (result >= 0)
            result = worker.filter.Pull(scaled.get());
        if (result < 0) {
            reporter.Error(FailureText::Failed("filtering the video", result));
            return false;
        }
        if (!worker.scaled.Push(std::move(scaled)))
            return false;
    }
    worker.scaled.Close();
    return !abort.Aborted();
}

bool ScalingStage::Pop(ffmpeg::FramePtr& frame)
{
    // The turn advances only on success. With 5 pictures and 3 workers, the sixth call asks the
    // third worker, which had just one, and so finds the end.
    if (!m_workers[m_nextScaled]->scaled.Pop(frame))
        return false;
    m_nextScaled = (m_nextScaled + 1) % m_workers.size();
    return true;
}

void ScalingStage::Abort()
{
    for (const std::unique_ptr<Worker>& worker : m_workers) {
        worker->handed.Abort();
        worker->scaled.Abort();
    }
}

} // namespace tezo
