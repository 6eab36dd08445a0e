#pragma once
// Sound stamped past the end of the picture, laid end to end.
//
// A target with a picture keeps its sound with the picture: the sound chain fills gaps in the
// sound's time with silence. Past the end of the picture there is nothing to keep the sound with,
// and a gap there only lengthens the target with silence and misplaced sound. Some files stamp
// the end of their sound far beyond it: an Ogg stream that ends in empty packets carrying only
// later times gives those times to the last real sound on their page, so that a second of sound
// lands a minute after the last picture.
//
// So sound read after a gap, beyond every picture read so far, is held back. When a picture
// reaches it, it goes on as it was stamped; when the source ends first, the source's end is its
// last picture or sound: the held sound goes on with its gaps closed, right after the sound
// before it. Holding decides by the order of the file alone, so a conversion always comes out
// the same. (A hold that grows very large goes on as stamped: memory stays bounded.)

#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <deque>

namespace tezo {

class SoundPastPicture {
public:
    // `video` and `audio`: the source's streams (their indexes and time bases); `startMicroseconds`:
    // where the conversion begins, in the source's time (the sound chain fills from there).
    SoundPastPicture(const AVStream* video, const AVStream* audio, int64_t startMicroseconds);

    // Takes a packet read from the source, in the file's order, and appends to `ready` what may go
    // on now, in order: the packet itself, or nothing while sound is held, or held sound with it.
    void Take(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready);
    // The source has ended (or reading stops early): the held sound goes on with its gaps closed.
    void Finish(std::deque<ffmpeg::PacketPtr>& ready);

private:
    struct HeldPacket {
        ffmpeg::PacketPtr packet;
        int64_t gapBefore = 0; // in the sound's time base; > 0 where a gap past the picture begins
        int64_t start = 0;     // microseconds of the source's time
    };

    void TakePicture(const AVPacket* packet);
    void TakeSound(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready);
    // Lets go what the picture has reached: up to the next gap still beyond it.
    void ReleaseReached(std::deque<ffmpeg::PacketPtr>& ready);
    void ReleaseAllAsStamped(std::deque<ffmpeg::PacketPtr>& ready);

    const int m_videoIndex;
    const int m_audioIndex;
    const AVRational m_videoTimeBase;
    const AVRational m_audioTimeBase;

    int64_t m_pictureEnd;                    // microseconds: where the latest picture read ends
    int64_t m_soundEnd;                      // the sound's time base: where the sound read ends;
                                             // AV_NOPTS_VALUE when unknown (a packet without a length)
    std::deque<HeldPacket> m_held;
    int64_t m_heldBytes = 0;
};

} // namespace tezo
