/*
 * Hands packets between threads under one mutex. Puts stamp an entry with m_serial and wake a
 * reader, gets take the oldest one, and m_byteSize follows both, with end markers adding nothing.
 * No method clears m_aborted, so a flush does not reopen an aborted queue.
 */
#include "player/PacketQueue.h"

int PacketQueue::packet_queue_put(const AVPacket* packet)
{
    // The reference is made before locking, so the allocation does not hold up the reader.
    ffmpeg::PacketPtr copy = ffmpeg::MakePacket();
    if (!copy || av_packet_ref(copy.get(), packet) < 0)
        return -1;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_aborted)
        return -1;
    // The size must be read before the move below empties `copy`.
    m_byteSize += copy->size;
    m_entries.push_back(Entry{std::move(copy), m_serial});
    m_added.notify_one();
    return 0;
}

int PacketQueue::PutEnd()
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_aborted)
        return -1;
    m_entries.push_back(Entry{nullptr, m_serial});
    m_added.notify_one();
    return 0;
}

int PacketQueue::packet_queue_get(Entry& entry, bool block)
{
    std::unique_lock<std::mutex> hold(m_lock);
    // The abort is part of the condition; otherwise a reader waiting on an empty queue would sleep
    // on after Abort.
    if (block)
        m_added.wait(hold, [this] { return m_aborted || !m_entries.empty(); });
    if (m_aborted)
        return -1;
    if (m_entries.empty())
        return 0;
    entry = std::move(m_entries.front());
    m_entries.pop_front();
    if (entry.packet)
        m_byteSize -= entry.packet->size;
    return 1;
}

void PacketQueue::Flush(int serial)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.clear();
    m_byteSize = 0;
    m_serial = serial;
}

void PacketQueue::Abort()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_aborted = true;
    m_entries.clear();
    m_byteSize = 0;
    m_added.notify_all();
}

int PacketQueue::ByteSize() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_byteSize;
}

int PacketQueue::Serial() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_serial;
}

bool PacketQueue::IsAborted() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_aborted;
}
