#pragma once
// Packets as a source's reader hands them on, for the tests of the steps that mend a source's
// stamps: a picture stream (stream 0, 25 frames a second) and a sound stream (stream 1, in
// milliseconds), and the packets read from them in a file's order.
#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace enginetest {

// A packet as read: of the picture (stamped in frames, one frame long) or of the sound (stamped in
// milliseconds, 20 ms long unless said).
struct Read {
    bool picture;
    int64_t stamp;
    int64_t duration;
};

Read Picture(int64_t frame);
Read Sound(int64_t milliseconds, int64_t duration = 20);

// Pictures from `first` to `last` frame, each followed by the sound of its time (from `soundFrom`
// milliseconds on, in 20 ms packets), as a file interleaves them; the pictures stamped
// `pictureShift` frames and the sound `soundShift` milliseconds off their time.
std::vector<Read> Interleaved(int64_t first, int64_t last, int64_t soundFrom, int64_t pictureShift = 0,
                              int64_t soundShift = 0);
std::vector<Read> Join(std::vector<Read> reads, const std::vector<Read>& more);

// The two streams of a source, owned for a test's length.
class TwoStreamReads {
public:
    TwoStreamReads();
    ~TwoStreamReads();
    TwoStreamReads(const TwoStreamReads&) = delete;
    TwoStreamReads& operator=(const TwoStreamReads&) = delete;

    // False when the streams could not be made.
    bool Ready() const { return m_video && m_audio; }
    AVStream* Video() const { return m_video; }
    AVStream* Audio() const { return m_audio; }
    // The packet that `read` stands for, its pts and dts the stamp, numbered `position` in the
    // file (its pos); null when it could not be made.
    ffmpeg::PacketPtr Packet(const Read& read, int64_t position) const;
    // Hands the packets of `reads` to `step` (Take) in their order, numbered from 0, then lets
    // it finish; what it hands on lands in `ready`. False when a packet could not be made.
    template <class Step>
    bool Feed(const std::vector<Read>& reads, Step& step, std::deque<ffmpeg::PacketPtr>& ready) const
    {
        int64_t position = 0;
        for (const Read& read : reads) {
            ffmpeg::PacketPtr packet = Packet(read, position++);
            if (!packet)
                return false;
            step.Take(std::move(packet), ready);
        }
        step.Finish(ready);
        return true;
    }

private:
    AVFormatContext* m_format = nullptr;
    AVStream* m_video = nullptr;
    AVStream* m_audio = nullptr;
};

} // namespace enginetest
