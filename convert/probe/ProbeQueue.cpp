/*
 * Probes files on worker threads and hands the results over in the order they were added. Add
 * appends jobs, Work claims one under the lock, probes it unlocked and stores the result in the
 * job, and DeliverReady takes finished jobs off the front. The generation number ties a running
 * probe to its Add, so Cancel and the destructor can disown it without waiting for the lock.
 */
#include "convert/probe/ProbeQueue.h"

#include "convert/probe/AVFileInfo.h"

#include <algorithm>

namespace fw {

ProbeQueue::ProbeQueue(Deliver deliver, unsigned threads) : m_deliver(std::move(deliver))
{
    threads = std::max(1u, threads);
    for (unsigned i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { Work(); });
}

ProbeQueue::~ProbeQueue()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    ++m_generation;
    m_wake.notify_all();
    // A worker whose probe was interrupted loops back, sees m_stopping and returns. Joining here
    // keeps the members alive until no worker uses them.
    for (std::thread& worker : m_workers)
        worker.join();
}

void ProbeQueue::Add(const wxArrayString& paths)
{
    if (paths.empty())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Files added while others wait extend the same count: 5 added, 2 delivered, 3 more added
        // gives 6 waiting of 8.
        if (m_jobs.empty())
            m_addedSinceEmpty = 0;
        for (const wxString& path : paths) {
            Job job;
            job.path = path;
            job.generation = m_generation.load();
            m_jobs.push_back(std::move(job));
        }
    }
    m_addedSinceEmpty += paths.size();
    m_wake.notify_all();
}

void ProbeQueue::Cancel()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_jobs.clear();
    }
    ++m_generation;
    m_addedSinceEmpty = 0;
}

size_t ProbeQueue::Waiting() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_jobs.size();
}

bool ProbeQueue::IsCalledOff(unsigned generation) const { return generation != m_generation.load(); }

void ProbeQueue::Work()
{
    for (;;) {
        wxString path;
        unsigned generation = 0;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            auto next = m_jobs.end();
            m_wake.wait(hold, [&] {
                next = std::find_if(m_jobs.begin(), m_jobs.end(), [](const Job& job) { return !job.started; });
                return m_stopping || next != m_jobs.end();
            });
            if (m_stopping)
                return;
            // The iterator found by the wait is still valid, as the lock has been held since.
            next->started = true;
            path = next->path;
            generation = next->generation;
        }
        // The probe runs without the lock; it is interrupted when its Add is called off.
        Result result;
        result.path = path;
        result.probed = GetAVFileInfo(path, result.info, [&] { return IsCalledOff(generation); });
        // An interrupted probe answers false, which must not pass for an unusable file.
        if (IsCalledOff(generation))
            continue;
        {
            // The job is searched for again because the deque may have changed during the unlocked
            // probe, which invalidates iterators.
            std::lock_guard<std::mutex> hold(m_lock);
            // The job is still there unless Cancel came in between (then the generation moved).
            const auto job = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const Job& candidate) {
                // If a path was added twice, either job may match; both results describe the same
                // file.
                return candidate.started && !candidate.done && candidate.generation == generation &&
                       candidate.path == path;
            });
            if (job == m_jobs.end())
                continue;
            job->done = true;
            job->result = std::move(result);
        }
        m_ready.Set(true);
    }
}

void ProbeQueue::DeliverReady()
{
    std::vector<Result> ready;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // An unfinished front job holds back finished ones behind it.
        while (!m_jobs.empty() && m_jobs.front().done) {
            ready.push_back(std::move(m_jobs.front().result));
            m_jobs.pop_front();
        }
    }
    // Called without the lock, so the receiver can call Add, Cancel or Waiting without deadlock.
    if (!ready.empty())
        m_deliver(ready);
}

} // namespace fw
