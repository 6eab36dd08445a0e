#pragma once
// The target's container: the muxer chosen from "-f" or the target's extension, its streams,
// metadata and packets, written into the target file that this object owns.

#include "ffmpeg/FFmpeg.h"
#include "engine/EngineOptions.h"
#include "engine/TargetFile.h"

#include <string>

namespace tezo {

class ProgressReporter;

class OutputMedia {
public:
    OutputMedia() = default;
    OutputMedia(const OutputMedia&) = delete;
    OutputMedia& operator=(const OutputMedia&) = delete;

    // The muxer for the run: "-f" (old names mapped) or else the target's extension. Null after
    // an error line when there is none or it cannot write into a single file.
    static const AVOutputFormat* ChooseMuxer(const EngineOptions& options, ProgressReporter& reporter);

    // Creates the target file (see TargetFile::Create) and the container writing into it, with
    // the source's metadata below the options' tags. False after an error line; the target's
    // name is then untouched.
    bool Open(const EngineOptions& options, const AVOutputFormat* muxer, const AVDictionary* sourceMetadata,
        ProgressReporter& reporter);

    // A stream for an opened encoder: its index for WritePacket, or -1 after an error line.
    int AddStream(const AVCodecContext* encoder, ProgressReporter& reporter);

    bool WriteHeader(const EngineOptions& options, ProgressReporter& reporter);
    // Writes an encoded packet (timestamps in `encoderTimeBase`) into the stream `streamIndex`.
    bool WritePacket(AVPacket* packet, int streamIndex, AVRational encoderTimeBase, ProgressReporter& reporter);
    // Writes the trailer and gives the target file its name; false after an error line.
    bool Finish(ProgressReporter& reporter);

    int64_t BytesWritten() const { return m_target.BytesWritten(); }

private:
    TargetFile m_target;
    // Writes through m_target's output context: declared after it, so that it goes first.
    ffmpeg::OutputFormatContextPtr m_format;
    int64_t m_offsetMicroseconds = 0;
    bool m_headerWritten = false;
};

} // namespace tezo
