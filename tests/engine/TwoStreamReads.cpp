/*
 * Builds lists of picture and sound reads and turns a read into an FFmpeg packet on one of two
 * streams. The streams belong to one format context, so freeing it frees them too. Packets can be
 * made only once both streams exist.
 */
#include "TwoStreamReads.h"

namespace enginetest {

Read Picture(int64_t frame) { return { true, frame, 1 }; }

Read Sound(int64_t milliseconds, int64_t duration) { return { false, milliseconds, duration }; }

std::vector<Read> Interleaved(int64_t first, int64_t last, int64_t soundFrom, int64_t pictureShift, int64_t soundShift)
{
    std::vector<Read> reads;
    int64_t sound = soundFrom;
    for (int64_t frame = first; frame <= last; ++frame) {
        reads.push_back(Picture(frame + pictureShift));
        // Sound runs up to the end of the picture's 40 ms: from 0, frame 0 is followed by 0 and
        // 20, frame 1 by 40 and 60. The shifts change the stamps, never this order.
        for (; sound < (frame + 1) * 40; sound += 20)
            reads.push_back(Sound(sound + soundShift));
    }
    return reads;
}

std::vector<Read> Join(std::vector<Read> reads, const std::vector<Read>& more)
{
    reads.insert(reads.end(), more.begin(), more.end());
    return reads;
}

TwoStreamReads::TwoStreamReads() : m_format(avformat_alloc_context())
{
    if (!m_format)
        return;
    m_video = avformat_new_stream(m_format, nullptr);
    m_audio = avformat_new_stream(m_format, nullptr);
    if (m_video)
        m_video->time_base = AVRational { 1, 25 };
    if (m_audio)
        m_audio->time_base = AVRational { 1, 1000 };
}

TwoStreamReads::~TwoStreamReads() { avformat_free_context(m_format); }

ffmpeg::PacketPtr TwoStreamReads::Packet(const Read& read, int64_t position) const
{
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    if (!packet || av_new_packet(packet.get(), 8) != 0)
        return nullptr;
    packet->stream_index = read.picture ? m_video->index : m_audio->index;
    packet->pts = packet->dts = read.stamp;
    packet->duration = read.duration;
    packet->pos = position;
    return packet;
}

} // namespace enginetest
