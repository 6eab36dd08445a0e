#pragma once
// A queue of at most a few items between two threads of a conversion (packets or frames, each
// owned by the queue while it waits). A full queue holds its producer back and an empty one its
// consumer, so that no step runs far ahead of the next and memory stays bounded.
//
// Waking a thread costs more than handing on a small item: unless items are to go on at once, a
// waiting consumer is woken once the queue is half full, and a waiting producer once it is half
// empty, so that each takes items in bunches (of at most kLargestBunch: a long queue gives slack,
// not a longer wait). (Whichever waits, the other side runs: a consumer
// sleeps only on an empty queue, which its producer is filling; a producer only on a full one,
// which has woken its consumer.)
//
// The producer ends the stream with Close: the consumer takes what is left, then learns of the
// end. Abort ends everything at once: waiting threads wake up, items still waiting are dropped,
// and every later Push and Pop fails.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace tezo {

// When a waiting side of a queue is woken.
enum class QueueWake {
    InBunches, // once half the queue is there to take (or free)
    AtOnce,    // for every item, where items come at their own pace and must not wait
};

template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(size_t capacity, QueueWake wake = QueueWake::InBunches)
        : m_capacity(capacity > 0 ? capacity : 1)
        , m_wakeAfter(wake == QueueWake::AtOnce ? 1 : std::min((m_capacity + 1) / 2, kLargestBunch))
    {
    }
    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Adds an item, waiting while the queue is full. False when the queue was aborted or
    // closed; the item is then dropped.
    bool Push(T item)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_notFull.wait(hold, [this] { return m_items.size() < m_capacity || m_aborted || m_closed; });
        if (m_aborted || m_closed)
            return false;
        m_items.push_back(std::move(item));
        if (m_items.size() >= m_wakeAfter)
            m_notEmpty.notify_one();
        return true;
    }

    // Takes the oldest item, waiting while the queue is empty. False at the end of the stream
    // (closed and emptied) and once aborted.
    bool Pop(T& item)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_notEmpty.wait(hold, [this] { return !m_items.empty() || m_aborted || m_closed; });
        if (m_aborted || m_items.empty())
            return false;
        item = std::move(m_items.front());
        m_items.pop_front();
        if (m_items.size() + m_wakeAfter <= m_capacity)
            m_notFull.notify_all(); // a queue may have several producers
        return true;
    }

    // No more items will come.
    void Close()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_closed = true;
        m_notEmpty.notify_all();
        m_notFull.notify_all();
    }

    void Abort()
    {
        std::deque<T> dropped;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_aborted = true;
            dropped.swap(m_items);
            m_notEmpty.notify_all();
            m_notFull.notify_all();
        }
        // The items go outside the lock: freeing them may take a while.
    }

private:
    static constexpr size_t kLargestBunch = 16;

    const size_t m_capacity;
    const size_t m_wakeAfter; // how many items (or free places) wake a waiting side
    // Guarded by m_lock: the items and the two ends' states.
    std::mutex m_lock;
    std::condition_variable m_notFull;
    std::condition_variable m_notEmpty;
    std::deque<T> m_items;
    bool m_closed = false;
    bool m_aborted = false;
};

} // namespace tezo
