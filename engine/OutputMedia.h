#pragma once
// The target's container: the muxer chosen from "-f" or the target's extension, its streams,
// metadata and packets, written through the target file's output context.

#include "media/FFmpeg.h"
#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

class OutputMedia {
public:
    OutputMedia() = default;
    OutputMedia(const OutputMedia&) = delete;
    OutputMedia& operator=(const OutputMedia&) = delete;
    // The output context belongs to the target file: it is handed back, never closed here.
    ~OutputMedia();

    // The muxer for the run: "-f" (old names mapped) or else the target's extension. Null after
    // an error line when there is none or it cannot write into a single file.
    static const AVOutputFormat* ChooseMuxer(const EngineOptions& options, ProgressReporter& reporter);

    // Makes the container writing into `io`, with the source's metadata below the options' tags.
    bool Open(const EngineOptions& options, const AVOutputFormat* muxer, AVIOContext* io,
        const AVDictionary* sourceMetadata, ProgressReporter& reporter);

    // A stream for an opened encoder; null after an error line.
    AVStream* AddStream(const AVCodecContext* encoder, ProgressReporter& reporter);

    bool WriteHeader(const EngineOptions& options, ProgressReporter& reporter);
    // Writes an encoded packet (timestamps in `encoderTimeBase`) into `stream`.
    bool WritePacket(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase, ProgressReporter& reporter);
    bool WriteTrailer(ProgressReporter& reporter);

private:
    ffmpeg::OutputFormatContextPtr m_format;
    int64_t m_offsetMicroseconds = 0;
    bool m_headerWritten = false;
};

} // namespace tezo
