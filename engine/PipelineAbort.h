#pragma once
// How the steps of one conversion end all at once: a step that fails (after its error line), or
// a request to abandon the conversion, aborts every queue between the steps, so that every step
// wakes up and ends. Any thread may abort; only the first abort says why.

#include <atomic>
#include <functional>
#include <utility>

namespace tezo {

class PipelineAbort {
public:
    // `abortQueues` aborts every queue of the pipeline; it may be called from any step's thread.
    explicit PipelineAbort(std::function<void()> abortQueues) : m_abortQueues(std::move(abortQueues)) {}
    PipelineAbort(const PipelineAbort&) = delete;
    PipelineAbort& operator=(const PipelineAbort&) = delete;

    // Ends every step: `failed` after a step's error line, else for a request to abandon.
    void Abort(bool failed)
    {
        if (!m_aborted.exchange(true) && failed)
            m_failed = true;
        m_abortQueues();
    }

    bool Aborted() const { return m_aborted; }
    // Whether the first abort came from a step that failed.
    bool Failed() const { return m_failed; }

private:
    const std::function<void()> m_abortQueues;
    std::atomic<bool> m_aborted { false };
    std::atomic<bool> m_failed { false };
};

} // namespace tezo
