#include "engine/OutputMedia.h"

#include "engine/CodecNames.h"
#include "engine/ProgressReporter.h"

#include <cstring>

namespace tezo {

OutputMedia::~OutputMedia()
{
    if (m_format)
        m_format->pb = nullptr;
}

const AVOutputFormat* OutputMedia::ChooseMuxer(const EngineOptions& options, ProgressReporter& reporter)
{
    const AVOutputFormat* muxer = nullptr;
    if (!options.formatName.empty()) {
        muxer = CodecNames::MuxerFor(options.formatName);
        if (!muxer) {
            reporter.Error("option -f \"" + options.formatName + "\": no such output format");
            return nullptr;
        }
    } else {
        muxer = CodecNames::MuxerForPath(options.targetPath);
        if (!muxer) {
            reporter.Error("the output format cannot be told from the target's name \"" + options.targetPath + "\" (use -f)");
            return nullptr;
        }
    }
    // A picture sequence names its own files; one picture goes through the single-stream form.
    if (std::strcmp(muxer->name, "image2") == 0)
        muxer = av_guess_format("image2pipe", nullptr, nullptr);
    if (!muxer || (muxer->flags & AVFMT_NOFILE)) {
        reporter.Error(std::string("the output format ") + (muxer ? muxer->name : "?") + " does not write a file");
        return nullptr;
    }
    return muxer;
}

bool OutputMedia::Open(const EngineOptions& options, const AVOutputFormat* muxer, AVIOContext* io,
    const AVDictionary* sourceMetadata, ProgressReporter& reporter)
{
    AVFormatContext* raw = nullptr;
    const int result = avformat_alloc_output_context2(&raw, muxer, nullptr, options.targetPath.c_str());
    if (result < 0 || !raw) {
        reporter.Error("cannot set up the output format " + std::string(muxer->name) + " (" + ffmpeg::ErrorText(result) + ")");
        return false;
    }
    m_format.reset(raw);
    // The target file owns the output context; the container only borrows it.
    m_format->pb = io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (options.bitexact)
        m_format->flags |= AVFMT_FLAG_BITEXACT;
    av_dict_copy(&m_format->metadata, sourceMetadata, 0);
    // Tags of the source's old encoder would be wrong on our output.
    av_dict_set(&m_format->metadata, "encoder", nullptr, 0);
    for (const auto& [key, value] : options.metadata)
        av_dict_set(&m_format->metadata, key.c_str(), value.c_str(), 0);
    m_offsetMicroseconds = static_cast<int64_t>(options.outputOffsetSeconds * AV_TIME_BASE);
    return true;
}

AVStream* OutputMedia::AddStream(const AVCodecContext* encoder, ProgressReporter& reporter)
{
    AVStream* stream = avformat_new_stream(m_format.get(), nullptr);
    if (!stream) {
        reporter.Error("out of memory");
        return nullptr;
    }
    const int result = avcodec_parameters_from_context(stream->codecpar, encoder);
    if (result < 0) {
        reporter.Error("cannot describe the output stream (" + ffmpeg::ErrorText(result) + ")");
        return nullptr;
    }
    stream->time_base = encoder->time_base;
    if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
        stream->avg_frame_rate = encoder->framerate;
    }
    return stream;
}

bool OutputMedia::WriteHeader(const EngineOptions& options, ProgressReporter& reporter)
{
    AVDictionary* muxerOptions = nullptr;
    for (const auto& [key, value] : options.muxerOptions)
        av_dict_set(&muxerOptions, key.c_str(), value.c_str(), 0);
    const int result = avformat_write_header(m_format.get(), &muxerOptions);
    const AVDictionaryEntry* unused = nullptr;
    while ((unused = av_dict_get(muxerOptions, "", unused, AV_DICT_IGNORE_SUFFIX)))
        reporter.Warning(std::string("the setting ") + unused->key + " has no effect with the format " + m_format->oformat->name);
    av_dict_free(&muxerOptions);
    if (result < 0) {
        reporter.Error(std::string("cannot start writing the ") + m_format->oformat->name + " target (" +
            ffmpeg::ErrorText(result) + ")");
        return false;
    }
    m_headerWritten = true;
    return true;
}

bool OutputMedia::WritePacket(AVPacket* packet, AVStream* stream, AVRational encoderTimeBase, ProgressReporter& reporter)
{
    packet->stream_index = stream->index;
    if (m_offsetMicroseconds) {
        const int64_t offset = av_rescale_q(m_offsetMicroseconds, AV_TIME_BASE_Q, encoderTimeBase);
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += offset;
    }
    av_packet_rescale_ts(packet, encoderTimeBase, stream->time_base);
    const int result = av_interleaved_write_frame(m_format.get(), packet);
    if (result < 0) {
        reporter.Error("writing the target failed (" + ffmpeg::ErrorText(result) + ")");
        return false;
    }
    return true;
}

bool OutputMedia::WriteTrailer(ProgressReporter& reporter)
{
    if (!m_headerWritten)
        return false;
    const int result = av_write_trailer(m_format.get());
    if (result < 0) {
        reporter.Error("finishing the target failed (" + ffmpeg::ErrorText(result) + ")");
        return false;
    }
    return true;
}

} // namespace tezo
