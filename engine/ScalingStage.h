#pragma once
// A step between decoding and filtering a picture stream, where the chain allows it: scales whole
// decoded pictures on several threads side by side, each picture on one thread (a picture cut
// into slices for several threads costs a hand-over per slice and picture, which scaling a large
// picture down repays poorly). One thread hands the decoded pictures out in turn; the filtering
// step takes the scaled ones back in the same turn, so that they keep their order.
//
// Every worker's filters turn exactly one picture into one: scaling and the pixel format, and for
// a picture of another shape the fitting into the stream's shape first (see StreamFilter).

#include "ffmpeg/FFmpeg.h"
#include "engine/BoundedQueue.h"
#include "engine/StreamFilter.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tezo {

class PipelineAbort;
class ProgressReporter;

class ScalingStage {
public:
    using FrameQueue = BoundedQueue<ffmpeg::FramePtr>;

    // How many workers scale side by side on this machine (1: scaling ahead is not worth a step).
    static int WorkerCount();

    ScalingStage() = default;
    ScalingStage(const ScalingStage&) = delete;
    ScalingStage& operator=(const ScalingStage&) = delete;

    // Builds `workers` copies of the filters `description` for pictures of `decoder`'s shape with
    // timestamps in `timeBase`. False after an error line.
    bool Build(const AVCodecContext* decoder, AVRational timeBase, const std::string& description, int workers,
        QueueWake wake, ProgressReporter& reporter);
    // The end of the first worker's filters: what the scaled pictures are like.
    const AVFilterContext* Sink() const { return m_workers.front()->filter.Sink(); }
    int Workers() const { return static_cast<int>(m_workers.size()); }

    // Hands the pictures of `decoded` out to the workers in turn until it ends, then ends the
    // workers' input. Once `done`, pictures are only taken off. False when the pipeline was aborted.
    bool Dispatch(FrameQueue& decoded, const std::atomic<bool>& done, const PipelineAbort& abort);
    // Worker `index`: scales what it is handed until that ends. False after an error line, or
    // when the pipeline was aborted.
    bool Scale(int index, const PipelineAbort& abort, ProgressReporter& reporter);
    // The next scaled picture, in decoding order; false at the end of the stream or once aborted.
    // For the filtering step only.
    bool Pop(ffmpeg::FramePtr& frame);
    void Abort();

private:
    // A worker holds one decoded picture (large) waiting while it scales another, and a few
    // scaled ones (small) for the filters.
    static constexpr size_t kHandedLength = 1;
    static constexpr size_t kScaledLength = 2;
    struct Worker {
        explicit Worker(QueueWake wake) : handed(kHandedLength, wake), scaled(kScaledLength, wake) {}
        StreamFilter filter; // the worker's own
        FrameQueue handed;
        FrameQueue scaled;
    };

    std::vector<std::unique_ptr<Worker>> m_workers;
    std::atomic<bool> m_changeReported { false }; // shared by the workers' filters
    size_t m_nextScaled = 0;                      // the filtering step's own
};

} // namespace tezo
