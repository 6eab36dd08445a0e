#pragma once
// Probing files for the conversion list without holding up the window: the files of every Add
// are probed on worker threads, and the results come back on the main thread in the order the
// files were added, in batches, as soon as each one and all before it are done.

#include "app/MainThreadLatest.h"
#include "convert/probe/ZunFileInfo.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fw {

class ProbeQueue {
public:
    struct Result {
        wxString path;
        bool probed = false;   // GetAVFileInfo's answer: false makes the row unusable
        _ZunFileInfo info;
    };
    // Main thread: the next results in the order their files were added.
    using Deliver = std::function<void(std::vector<Result>&)>;

    // Main thread. At most `threads` files are probed at once (at least one).
    ProbeQueue(Deliver deliver, unsigned threads);
    // Main thread: calls off what is not delivered and waits for the workers, whose probes in
    // progress are interrupted.
    ~ProbeQueue();
    ProbeQueue(const ProbeQueue&) = delete;
    ProbeQueue& operator=(const ProbeQueue&) = delete;

    // Main thread: queues the files behind those already waiting.
    void Add(const wxArrayString& paths);
    // Main thread: forgets every file not delivered yet (the list was cleared); probes in
    // progress are interrupted and their results dropped.
    void Cancel();
    // Main thread: files added but not yet delivered, and files added since the queue was last
    // empty (for "n of m" progress).
    size_t Waiting() const;
    size_t AddedSinceEmpty() const { return m_addedSinceEmpty; }

private:
    struct Job {
        wxString path;
        unsigned generation = 0;
        bool started = false;    // a worker took it
        bool done = false;
        Result result;
    };

    void Work();
    void DeliverReady();
    bool IsCalledOff(unsigned generation) const;

    Deliver m_deliver;
    size_t m_addedSinceEmpty = 0;   // main thread only

    // The fields below are guarded by m_lock.
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;          // in the order added; delivered ones are gone
    bool m_stopping = false;

    // Bumped by Cancel and the destructor: probes of an older generation are interrupted.
    std::atomic<unsigned> m_generation{0};
    std::vector<std::thread> m_workers;
    // Tells the main thread that results are ready; bursts merge. Declared last: it goes first.
    MainThreadLatest<bool> m_ready{[this](bool) { DeliverReady(); }};
};

} // namespace fw
