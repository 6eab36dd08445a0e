/*
 * Opens a source, chooses at most one video and one audio stream, opens their decoders and hands
 * out their packets. Open must succeed first, since the other steps rely on the format context and
 * the stream indexes it sets; a negative index means that a kind is absent. DropStream and SeekTo
 * belong before the first ReadPacket, which fixes the streams its clock works with and may keep
 * packets queued that a seek does not remove. Times are in microseconds on the source's own time
 * line, which need not begin at 0.
 */
#include "engine/InputMedia.h"

#include "engine/CodecSettings.h"
#include "engine/FailureText.h"
#include "engine/MediaTime.h"
#include "engine/ProgressReporter.h"
#include "media/SourceOpener.h"
#include "media/UprightRotation.h"

#include <utility>

namespace tezo {

namespace {

// The error line for a source the opener refused.
std::string SourceErrorText(const std::string& path, const fw::SourceOpenResult& opened)
{
    switch (opened.error) {
    case fw::SourceError::Missing:
        return FailureText::Source(path, "does not exist or cannot be reached");
    case fw::SourceError::NotAFile:
        return FailureText::Source(path, "is not a file");
    case fw::SourceError::Empty:
        return FailureText::Source(path, "is empty");
    case fw::SourceError::DvdTitleUnreadable:
        return FailureText::Source(path, "is a DVD title that cannot be read: " + opened.detail);
    // Both leave the switch for the general text below, which adds the library's own reason.
    case fw::SourceError::NotMedia:
    case fw::SourceError::None:
        break;
    }
    return FailureText::Source(path,
        "is not a media file this engine can read (" + FailureText::Reason(opened.libraryError) + ")");
}

} // namespace

bool InputMedia::Open(const EngineOptions& options, ProgressReporter& reporter)
{
    const std::string& path = options.sourcePath;
    ffmpeg::DictionaryPtr openOptions = ffmpeg::MakeDictionary(options.inputOptions);
    const fw::SourceOpenResult opened = fw::SourceOpener::Open(path, m_format, ffmpeg::InOut(openOptions));
    if (!opened.Succeeded()) {
        reporter.Error(SourceErrorText(path, opened));
        return false;
    }
    const int result = avformat_find_stream_info(m_format.get(), nullptr);
    if (result < 0) {
        reporter.Error(FailureText::Source(path, "could not be analysed (" + FailureText::Reason(result) + ")"));
        return false;
    }

    SourceStream& video = m_streams[StreamKind::Video];
    SourceStream& audio = m_streams[StreamKind::Audio];
    if (!options.noVideo) {
        const int index = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        // A cover picture is not a video to convert.
        if (index >= 0 && !(m_format->streams[index]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            video.index = index;
    }
    if (!options.noAudio) {
        // Naming the video stream makes the search prefer sound from the same programme, which
        // matters in a recording with several. An index of -1 asks for no such relation.
        const int index = av_find_best_stream(m_format.get(), AVMEDIA_TYPE_AUDIO, -1, video.index, nullptr, 0);
        if (index >= 0)
            audio.index = index;
    }
    if (video.index < 0 && audio.index < 0) {
        // A picture-only source for a sound-only target has a stream, just not one to convert.
        const bool onlyPicture =
            options.noVideo && av_find_best_stream(m_format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) >= 0;
        reporter.Error(FailureText::Source(path,
            onlyPicture ? "has no sound, and the target takes sound only" : "has no video or audio stream to convert"));
        return false;
    }
    // Discarded streams let the demuxer skip their data; ReadWanted still checks each packet's
    // index.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        if (static_cast<int>(i) != video.index && static_cast<int>(i) != audio.index)
            m_format->streams[i]->discard = AVDISCARD_ALL;

    // The flag marks formats whose timestamps may jump, such as MPEG transport streams. When
    // timestamps are to be copied, the jumps are left in.
    m_closeTimeJumps = (m_format->iformat->flags & AVFMT_TS_DISCONT) && !options.copyTimestamps;
    if (video.index >= 0)
        video.rotation = fw::UprightRotation(m_format->streams[video.index]);
    return true;
}

void InputMedia::DropStream(StreamKind kind)
{
    SourceStream& stream = m_streams[kind];
    if (stream.index >= 0)
        m_format->streams[stream.index]->discard = AVDISCARD_ALL;
    // Resetting the entry makes Stream return null for this kind, and no packet matches it in
    // ReadWanted.
    stream = SourceStream {};
}

const AVStream* InputMedia::Stream(StreamKind kind) const
{
    const int index = m_streams[kind].index;
    return index >= 0 ? m_format->streams[index] : nullptr;
}

// The stream of this kind must have been chosen by Open and not dropped since, because its index
// is used directly. A null result follows an error line.
ffmpeg::CodecContextPtr InputMedia::OpenDecoder(StreamKind kind, const EngineOptions& options, ProgressReporter& reporter)
{
    AVStream* stream = m_format->streams[StreamIndex(kind)];
    const std::string decoderName = std::string(KindName(kind)) + " decoder";
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        reporter.Error(std::string("no decoder for the source's ") + KindName(kind) + " codec " +
            avcodec_get_name(stream->codecpar->codec_id));
        return nullptr;
    }
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) {
        reporter.Error(FailureText::OutOfMemory());
        return nullptr;
    }
    int result = avcodec_parameters_to_context(decoder.get(), stream->codecpar);
    if (result < 0) {
        reporter.Error(FailureText::Cannot("set up the " + decoderName, result));
        return nullptr;
    }
    // Tells the decoder the unit of the packets' timestamps; it has to be known before the decoder
    // is opened.
    decoder->pkt_timebase = stream->time_base;
    decoder->thread_count = options.threads;
    decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    if (decoder->codec_type == AVMEDIA_TYPE_VIDEO)
        decoder->framerate = av_guess_frame_rate(m_format.get(), stream, nullptr);
    // Applied after the defaults above, so that the caller's settings can replace them, and before
    // opening, when many decoder options are read for the only time.
    CodecSettings::Apply(decoder.get(), options.decoder, "decoder", reporter);
    result = avcodec_open2(decoder.get(), codec, nullptr);
    if (result < 0) {
        reporter.Error(FailureText::Cannot("open the " + decoderName + " " + codec->name, result));
        return nullptr;
    }
    return decoder;
}

void InputMedia::SeekTo(double seconds, ProgressReporter& reporter)
{
    if (seconds <= 0)
        return;
    // The asked time counts from the source's start: with a start time of 1.4 s, seeking to 10 s
    // aims at 11.4 s.
    const int64_t target = StartTime() + MicrosecondsOf(seconds);
    // Land on a key frame at or before the start; frames before it are decoded and dropped.
    // Streams without an index (MPEG program and transport streams) land on any packet near
    // the time, and the pictures up to the next key frame would be lost: step back until the
    // video begins with a key frame.
    constexpr int64_t kLongestStepBack = 32 * kMicrosecondsPerSecond;
    const char* const cannotSeek = "the source cannot seek; it is read from its beginning up to the start";
    // The steps back are 0, 0.5, 1, 2, 4, 8, 16 and 32 s before the target. For a target 10 s
    // after the start, 8 s is the last one tried, as 16 s would pass the start and the source is
    // read from its beginning instead.
    int64_t back = 0;
    for (;;) {
        const int64_t at = target - back;
        if (at <= StartTime()) {
            if (avformat_seek_file(m_format.get(), -1, INT64_MIN, StartTime(), StartTime(), 0) < 0)
                reporter.Warning(cannotSeek);
            return;
        }
        if (avformat_seek_file(m_format.get(), -1, INT64_MIN, at, at, 0) < 0) {
            reporter.Warning(cannotSeek);
            return;
        }
        // Sound alone needs no key frame, and the position 32 s back is accepted without a look.
        if (!Has(StreamKind::Video) || back >= kLongestStepBack)
            return;
        const bool keyFirst = VideoStartsWithKeyFrameBefore(target);
        // The look ahead has consumed packets, so the same position is sought again before it is
        // used.
        if (avformat_seek_file(m_format.get(), -1, INT64_MIN, at, at, 0) < 0 || keyFirst)
            return;
        back = back == 0 ? kMicrosecondsPerSecond / 2 : back * 2;
    }
}

// Reads on from the current position to the first video packet, so the caller has to seek again
// afterwards. True also stands for cases where stepping further back is not worth trying: no
// memory, a read that fails or ends, or no video packet among those read.
bool InputMedia::VideoStartsWithKeyFrameBefore(int64_t target)
{
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    if (!packet)
        return true;
    const int videoIndex = StreamIndex(StreamKind::Video);
    // Enough packets to pass a few seconds of sound in a badly interleaved file.
    for (int read = 0; read < 2000; ++read) {
        if (av_read_frame(m_format.get(), packet.get()) < 0)
            return true;
        const bool video = packet->stream_index == videoIndex;
        const bool key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        // The facts are copied out before the unref, which resets the packet's fields.
        const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        av_packet_unref(packet.get());
        if (!video)
            continue;
        if (!key)
            return false;
        // A key frame later than the target does not count, as the pictures between the two would
        // be missing. One without a timestamp is accepted.
        return timestamp == AV_NOPTS_VALUE || av_rescale_q(timestamp, TimeBaseOf(videoIndex), AV_TIME_BASE_Q) <= target;
    }
    return true;
}

int InputMedia::ReadPacket(AVPacket* packet)
{
    if (!m_closeTimeJumps)
        return ReadWanted(packet);
    // Built at the first read, so that a stream dropped after Open is passed as null.
    if (!m_clock)
        m_clock.emplace(Stream(StreamKind::Video), Stream(StreamKind::Audio));
    // The clock may keep a packet back or release several at once, so reading goes on until at
    // least one is ready.
    while (m_mended.empty()) {
        ffmpeg::PacketPtr read = ffmpeg::MakePacket();
        if (!read)
            return AVERROR(ENOMEM);
        const int result = ReadWanted(read.get());
        // At the end the clock gives out what it still holds. Those packets are returned first,
        // one per call; the end is reported once the queue stays empty after Finish.
        if (result == AVERROR_EOF)
            m_clock->Finish(m_mended);
        if (result < 0 && m_mended.empty())
            return result;
        if (result >= 0)
            m_clock->Take(std::move(read), m_mended);
    }
    av_packet_move_ref(packet, m_mended.front().get());
    m_mended.pop_front();
    return 0;
}

int InputMedia::ReadWanted(AVPacket* packet)
{
    for (;;) {
        const int result = av_read_frame(m_format.get(), packet);
        if (result < 0)
            return result;
        if (packet->stream_index == StreamIndex(StreamKind::Video) || packet->stream_index == StreamIndex(StreamKind::Audio))
            return 0;
        // The packet must be released before it is used for the next read, or its data would leak.
        av_packet_unref(packet);
    }
}

int64_t InputMedia::StartTime() const
{
    // A source that does not state its start time counts as starting at 0.
    return m_format && m_format->start_time != AV_NOPTS_VALUE ? m_format->start_time : 0;
}

double InputMedia::Duration() const
{
    return m_format && m_format->duration > 0 ? SecondsOfMicroseconds(m_format->duration) : 0.0;
}

} // namespace tezo
