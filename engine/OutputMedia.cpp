/*
 * Builds the output container and writes encoded packets into it. The order of calls is
 * ChooseMuxer, Open, AddStream once per encoder, WriteHeader, WritePacket for the packets, then
 * Finish. The target file and the container context are shared by these steps, and only a Finish
 * that follows a written header and a good trailer commits the file. Failures of FFmpeg calls are
 * reported where they happen and returned as false or -1.
 */
#include "engine/OutputMedia.h"

#include "engine/CodecNames.h"
#include "engine/FailureText.h"
#include "engine/MediaTime.h"
#include "engine/ProgressReporter.h"

#include <cstring>

namespace tezo {

const AVOutputFormat* OutputMedia::ChooseMuxer(const EngineOptions& options, ProgressReporter& reporter)
{
    const AVOutputFormat* muxer = nullptr;
    if (!options.formatName.empty()) {
        muxer = CodecNames::MuxerFor(options.formatName);
        if (!muxer) {
            reporter.Error(FailureText::Option("f", options.formatName, "no such output format"));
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
    // The lookup just above can give null, hence the "?" in the message. Formats flagged
    // AVFMT_NOFILE do their own output and would bypass the target file's context.
    if (!muxer || (muxer->flags & AVFMT_NOFILE)) {
        reporter.Error(std::string("the output format ") + (muxer ? muxer->name : "?") + " does not write a file");
        return nullptr;
    }
    return muxer;
}

bool OutputMedia::Open(const EngineOptions& options, const AVOutputFormat* muxer, const AVDictionary* sourceMetadata,
    ProgressReporter& reporter)
{
    if (!m_target.Create(options.targetPath, options.overwrite, reporter))
        return false;
    AVFormatContext* raw = nullptr;
    const int result = avformat_alloc_output_context2(&raw, muxer, nullptr, options.targetPath.c_str());
    // The owning pointer takes the context before the result is tested, so each return path
    // releases it.
    m_format.reset(raw);
    if (result < 0 || !m_format) {
        reporter.Error(FailureText::Cannot("set up the output format " + std::string(muxer->name), result));
        return false;
    }
    // The target file owns the output context; the container only writes through it.
    m_format->pb = m_target.IO();
    // Tells libavformat that the caller supplied the I/O context, so it does not close it.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (options.bitexact)
        m_format->flags |= AVFMT_FLAG_BITEXACT;
    // The order sets the priority: source tags first, then the old encoder tag removed by setting
    // it to null, then the option tags, which overwrite source tags of the same name.
    av_dict_copy(&m_format->metadata, sourceMetadata, 0);
    // Tags of the source's old encoder would be wrong on our output.
    av_dict_set(&m_format->metadata, "encoder", nullptr, 0);
    for (const auto& [key, value] : options.metadata)
        av_dict_set(&m_format->metadata, key.c_str(), value.c_str(), 0);
    m_offsetMicroseconds = MicrosecondsOf(options.outputOffsetSeconds);
    return true;
}

int OutputMedia::AddStream(const AVCodecContext* encoder, ProgressReporter& reporter)
{
    AVStream* stream = avformat_new_stream(m_format.get(), nullptr);
    if (!stream) {
        reporter.Error(FailureText::OutOfMemory());
        return -1;
    }
    // Copies what the encoder settled on when it was opened, so the encoder has to be open by now.
    const int result = avcodec_parameters_from_context(stream->codecpar, encoder);
    if (result < 0) {
        reporter.Error(FailureText::Cannot("describe the output stream", result));
        return -1;
    }
    // Only a request: the muxer may choose another time base when the header is written, which is
    // why WritePacket reads the stream's value again.
    stream->time_base = encoder->time_base;
    if (encoder->codec_type == AVMEDIA_TYPE_VIDEO) {
        stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
        stream->avg_frame_rate = encoder->framerate;
    }
    return stream->index;
}

bool OutputMedia::WriteHeader(const EngineOptions& options, ProgressReporter& reporter)
{
    // avformat_write_header takes out the settings it recognises. What remains was used by nobody
    // and is named in a warning, such as id3v2_version with a format that has no such setting.
    ffmpeg::DictionaryPtr muxerOptions = ffmpeg::MakeDictionary(options.muxerOptions);
    const int result = avformat_write_header(m_format.get(), ffmpeg::InOut(muxerOptions));
    const AVDictionaryEntry* unused = nullptr;
    while ((unused = av_dict_get(muxerOptions.get(), "", unused, AV_DICT_IGNORE_SUFFIX)))
        reporter.Warning(std::string("the setting ") + unused->key + " has no effect with the format " + m_format->oformat->name);
    if (result < 0) {
        reporter.Error(FailureText::Cannot(std::string("start writing the ") + m_format->oformat->name + " target", result));
        return false;
    }
    // Finish relies on this, as a trailer may only follow a successful header.
    m_headerWritten = true;
    return true;
}

bool OutputMedia::WritePacket(AVPacket* packet, int streamIndex, AVRational encoderTimeBase, ProgressReporter& reporter)
{
    packet->stream_index = streamIndex;
    if (m_offsetMicroseconds) {
        // The offset is added in the encoder's units, before the rescaling below: 2 seconds at a
        // time base of 1/25 is 50. Both timestamps move by the same amount, and a missing one is
        // left alone because adding to its marker value would make it look like a real time.
        const int64_t offset = av_rescale_q(m_offsetMicroseconds, AV_TIME_BASE_Q, encoderTimeBase);
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += offset;
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += offset;
    }
    av_packet_rescale_ts(packet, encoderTimeBase, m_format->streams[streamIndex]->time_base);
    // The muxer takes over the packet's data reference, so the caller finds the packet blank
    // afterwards.
    const int result = av_interleaved_write_frame(m_format.get(), packet);
    if (result < 0) {
        reporter.Error(FailureText::WritingTargetFailed(result));
        return false;
    }
    return true;
}

bool OutputMedia::Finish(ProgressReporter& reporter)
{
    if (!m_headerWritten)
        return false;
    // Flushes packets still held for interleaving and completes the container, so it must come
    // before Commit. If it fails, the file is not committed.
    const int result = av_write_trailer(m_format.get());
    if (result < 0) {
        reporter.Error(FailureText::Failed("finishing the target", result));
        return false;
    }
    return m_target.Commit(reporter);
}

} // namespace tezo
