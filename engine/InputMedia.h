#pragma once
// The source: its container, the best video and best audio stream in it, and decoders for them.

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/PerKind.h"
#include "engine/SourceClock.h"
#include "engine/StreamKind.h"

#include <deque>
#include <optional>
#include <string>

namespace tezo {

class ProgressReporter;

class InputMedia {
public:
    // Opens the source and picks its best video and audio stream. Returns false, after printing
    // an error line that says why (missing, empty, not media...), when nothing can be converted
    // from it.
    bool Open(const EngineOptions& options, ProgressReporter& reporter);

    // Whether the run reads a stream of `kind` (the source has one and it was not dropped).
    bool Has(StreamKind kind) const { return m_streams[kind].index >= 0; }
    // Leaves the stream of `kind` unread, when the target takes none.
    void DropStream(StreamKind kind);
    // A decoder for the stream of `kind` (which Has()), opened; null after an error line. The
    // decoder belongs to the caller and takes the packets ReadPacket gives for StreamIndex(kind).
    ffmpeg::CodecContextPtr OpenDecoder(StreamKind kind, const EngineOptions& options, ProgressReporter& reporter);

    // The container's index of the stream of `kind`; -1 when it is not read.
    int StreamIndex(StreamKind kind) const { return m_streams[kind].index; }
    // The stream of `kind`, or null when it is not read. Valid as long as this object.
    const AVStream* Stream(StreamKind kind) const;
    // Clockwise degrees (0, 90, 180 or 270) the stored picture turns to be shown upright, as
    // phones record it.
    int VideoRotation() const { return m_streams[StreamKind::Video].rotation; }
    // The time base of the container's stream `index` (a packet's stream_index).
    AVRational TimeBaseOf(int index) const { return m_format->streams[index]->time_base; }
    // The source's own tags (title, artist...).
    const AVDictionary* Metadata() const { return m_format->metadata; }
    // Whether the source's length is only an estimate from its bit rate.
    bool DurationGuessed() const { return m_format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE; }

    // Positions reading at or before `seconds` of the source; decoding from there and dropping
    // what lies before gives an exact start.
    void SeekTo(double seconds, ProgressReporter& reporter);

    // The next packet of a wanted stream; AVERROR_EOF at the end, another negative code on failure.
    // The clock of formats whose stamps may jump (transport and program streams, Ogg) is mended:
    // see SourceClock. Each stream's packets come in the file's order.
    int ReadPacket(AVPacket* packet);
    // Whether the clock was mended: the source's declared length then means nothing.
    bool TimeJumped() const { return m_clock && m_clock->Mended(); }

    // The source's first timestamp in microseconds (0 when it does not say).
    int64_t StartTime() const;
    // The source's duration in seconds (0 when unknown).
    double Duration() const;

private:
    // What is kept of one wanted stream of the source.
    struct SourceStream {
        int index = -1;                   // the container's stream index; -1: not read
        int rotation = 0;                 // see VideoRotation()
    };

    // Whether the first video packet read from the current position is a key frame at or before
    // `target` (microseconds); reads packets, so the caller seeks again.
    bool VideoStartsWithKeyFrameBefore(int64_t target);
    // The next packet of a wanted stream from the container, unmended.
    int ReadWanted(AVPacket* packet);

    ffmpeg::InputFormatContextPtr m_format;
    PerKind<SourceStream> m_streams;
    bool m_closeTimeJumps = false;
    std::optional<SourceClock> m_clock;       // made at the first read, once the streams read are known
    std::deque<ffmpeg::PacketPtr> m_mended;   // what the clock let go, not yet read
};

} // namespace tezo
