#pragma once
// The source: its container, and a decoder for its best video and best audio stream.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

// One decoded stream of the source. `index` is -1 when the source has no such stream or the
// run does not want it.
struct InputStream {
    int index = -1;
    AVStream* stream = nullptr;
    ffmpeg::CodecContextPtr decoder;
    // Clockwise degrees (0, 90, 180 or 270) the stored picture turns to be shown upright, as
    // phones record it.
    int rotation = 0;
    int64_t nextDts = AV_NOPTS_VALUE; // where the next packet is due, in microseconds
};

class InputMedia {
public:
    // Opens the source and picks its best video and audio stream. Returns false, after printing
    // an error line that says why (missing, empty, not media...), when nothing can be converted
    // from it.
    bool Open(const EngineOptions& options, ProgressReporter& reporter);
    // Leaves the video (or audio) stream unread, when the target takes none.
    void DropStream(bool video);
    // Opens a decoder for each stream still wanted; false after an error line.
    bool OpenDecoders(const EngineOptions& options, ProgressReporter& reporter);

    // Positions reading at or before `seconds` of the source; decoding from there and dropping
    // what lies before gives an exact start.
    void SeekTo(double seconds, ProgressReporter& reporter);

    // The next packet of a wanted stream; AVERROR_EOF at the end, another negative code on failure.
    // Jumps in time of a transport or program stream are closed up.
    int ReadPacket(AVPacket* packet);
    // Whether a jump in time was closed up: the source's declared length then means nothing.
    bool TimeJumped() const { return m_timeOffset != 0; }

    AVFormatContext* Format() const { return m_format.get(); }
    InputStream& Video() { return m_video; }
    InputStream& Audio() { return m_audio; }
    // The source's first timestamp in microseconds (0 when it does not say).
    int64_t StartTime() const;
    // The source's duration in seconds (0 when unknown).
    double Duration() const;

private:
    bool OpenDecoder(InputStream& input, const EngineOptions& options, ProgressReporter& reporter);
    // Whether the first video packet read from the current position is a key frame at or before
    // `target` (microseconds); reads packets, so the caller seeks again.
    bool VideoStartsWithKeyFrameBefore(int64_t target);
    void CloseTimeJump(AVPacket* packet);

    ffmpeg::InputFormatContextPtr m_format;
    InputStream m_video;
    InputStream m_audio;
    bool m_closeTimeJumps = false;
    int64_t m_timeOffset = 0; // added to every timestamp, in microseconds
};

} // namespace tezo
