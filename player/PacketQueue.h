#pragma once
// A queue of compressed packets from the demux thread to one decoding thread (the video thread
// or the audio callback).
//
// Every entry carries the queue's serial number at the time it was queued. A seek flushes the
// queue and starts a new serial, so a reader that sees the number change knows to discard what
// its decoder still holds. An entry without a packet marks the end of the input: the reader
// drains its decoder.

#include "ffmpeg/FFmpeg.h"

#include <condition_variable>
#include <deque>
#include <mutex>

class PacketQueue {
public:
    struct Entry {
        ffmpeg::PacketPtr packet;   // null: the end of the input
        int serial = 0;
    };

    PacketQueue() = default;
    PacketQueue(const PacketQueue&) = delete;
    PacketQueue& operator=(const PacketQueue&) = delete;

    // Takes a new reference to `packet`'s data and queues it. -1 when no memory could be had or
    // the queue is aborted, else 0.
    int packet_queue_put(const AVPacket* packet);
    // Queues the end-of-input marker (0; -1 when aborted).
    int PutEnd();
    // -1 when the queue is aborted; 0 when it is empty and `block` is false; otherwise waits
    // for an entry (or the abort), moves it into `entry` and returns 1.
    int packet_queue_get(Entry& entry, bool block);

    // Drops every entry and starts serial `serial`.
    void Flush(int serial);
    // Closes the queue: drops every entry and wakes every waiting reader; puts and gets fail
    // from now on.
    void Abort();

    // Sum of the queued packets' sizes in bytes.
    int ByteSize() const;
    int Serial() const;
    bool IsAborted() const;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_added;   // an entry was added, or the queue was aborted
    std::deque<Entry> m_entries;       // guarded by m_lock
    int m_byteSize = 0;                // guarded by m_lock
    int m_serial = 0;                  // guarded by m_lock
    bool m_aborted = false;            // guarded by m_lock
};
