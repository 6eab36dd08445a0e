#pragma once
// The clock of a source whose stamps may jump (transport and program streams, Ogg), mended.
//
// Broadcast recordings, DVD titles and joined streams restart their clock: left as it is, the
// target would hold a long still picture and silence (or go back in time). A restart is one of the
// whole source: every stream jumps with it, and one offset for all of them closes it up. One
// stream that jumps while the other's clock runs on steadily is stamped badly, not restarted
// (Ogg files whose sound pages step back by seconds, hundreds of times): closing such a step would
// move both streams on by it, over and over. That stream keeps the clock it has, and sound,
// whose stamps can then no longer be trusted, is laid end to end by its samples from there on:
// its packets go on without stamps, and decoding lays each frame after the one before.
//
// Which of the two a jump is shows only at the other stream's next stamped packet, so the jumping
// stream's packets wait for it. A stream read alone (or whose partner does not come soon) has
// nothing to be compared with: its picture's jump is taken for a restart, its sound laid by samples,
// which closes a restart as well.

#include "ffmpeg/FFmpeg.h"
#include "engine/PerKind.h"
#include "engine/StreamKind.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace tezo {

class SourceClock {
public:
    // `video` and `audio`: the streams read (null for one not read).
    SourceClock(const AVStream* video, const AVStream* audio);

    // Takes a packet of a stream read, in the file's order, and appends to `ready` what may go on
    // now, in order (of each stream, in the file's order): nothing while a jump is judged.
    void Take(ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready);
    // The source has ended: what waits goes on.
    void Finish(std::deque<ffmpeg::PacketPtr>& ready);

    // Whether the stamps were mended: the source's declared length then means nothing.
    bool Mended() const { return m_timeOffset != 0 || m_soundBySamples; }
    // Whether the sound goes on without stamps, laid by its samples.
    bool SoundBySamples() const { return m_soundBySamples; }

private:
    struct Stream {
        int index = -1;
        AVRational timeBase { 1, AV_TIME_BASE };
        int64_t nextDts = AV_NOPTS_VALUE; // microseconds, the offset included: where the next packet is due
    };
    // A jump of one stream waiting for the other's next stamped packet.
    struct Jump {
        StreamKind kind;
        int64_t size;            // microseconds; negative: back
        int64_t firstDue;        // microseconds: where the jumping packet lies
        int64_t heldBytes = 0;
        std::deque<ffmpeg::PacketPtr> held;
    };

    StreamKind KindOf(const AVPacket* packet) const;
    // The packet's step from where its stream was due, in microseconds; 0 when it cannot tell.
    int64_t StepOf(StreamKind kind, const AVPacket* packet) const;
    static bool IsJump(int64_t step);
    void Shift(StreamKind kind, AVPacket* packet, int64_t microseconds) const;
    // Judges the packet's step (the offset already on it) and passes it on, or holds it.
    void Judge(StreamKind kind, ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready);
    // Ends the wait: the jump is closed up as a restart of the whole source, or left to its
    // stream (whose sound is then laid by samples); what was held goes on.
    void Settle(bool restart, std::deque<ffmpeg::PacketPtr>& ready);
    void LayBySamples(AVPacket* packet);
    // Notes where the stream is due next and passes the packet on.
    void PassOn(StreamKind kind, ffmpeg::PacketPtr packet, std::deque<ffmpeg::PacketPtr>& ready);

    PerKind<Stream> m_streams;
    int64_t m_timeOffset = 0; // added to every timestamp, in microseconds
    bool m_soundBySamples = false;
    bool m_soundStartGiven = false; // the first sound laid by samples got its place
    std::optional<Jump> m_jump;
};

} // namespace tezo
