#include "engine/ConversionPass.h"

#include "engine/EncoderChooser.h"
#include "engine/EncoderOpener.h"
#include "engine/FailureText.h"
#include "engine/MediaTime.h"
#include "engine/ProgressReporter.h"
#include "engine/SoundPastPicture.h"
#include "engine/StageThreads.h"
#include "engine/StopRequest.h"
#include "engine/TextFormat.h"
#include "media/FileStatus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <system_error>

namespace tezo {

ConversionPass::ConversionPass(const EngineOptions& options, ProgressReporter& reporter,
    const StopFlag* stopRequest, PassRole role, std::string statsIn, std::string statsFile)
    : m_options(options)
    , m_reporter(reporter)
    , m_stopRequest(stopRequest)
    , m_role(role)
    , m_statsIn(std::move(statsIn))
    , m_statsFile(std::move(statsFile))
    , m_encoded(kPacketQueueLength, Wake())
{
}

bool ConversionPass::Run()
{
    if (!m_input.Open(m_options, m_reporter))
        return false;
    const AVOutputFormat* muxer = OutputMedia::ChooseMuxer(m_options, m_reporter);
    if (!muxer)
        return false;

    m_startSeconds = StartFor();
    const PassTiming timing = Timing();
    m_expectedSeconds = m_options.durationSeconds > 0 ? m_options.durationSeconds
                                                      : std::max(0.0, m_input.Duration() - m_startSeconds);

    PerKind<const AVCodec*> codecs;
    if (!ChooseEncoders(muxer, codecs))
        return false;
    if (!codecs[StreamKind::Video] && !codecs[StreamKind::Audio]) {
        if (m_role == PassRole::First)
            return true; // no video to measure: the second pass does all
        m_reporter.Error(std::string("the source has no stream that the format ") + muxer->name + " can take");
        return false;
    }
    if (Writes() && !ProvideStreamsTheFormatNeeds(muxer, codecs))
        return false;
    if (!OpenDecoders(codecs, timing))
        return false;
    if (Writes() && !OpenTarget(muxer))
        return false;
    for (Lane& lane : m_lanes)
        if (!SetUpLane(lane, muxer, timing.trim))
            return false;
    if (m_output && !m_output->WriteHeader(m_options, m_reporter))
        return false;

    m_input.SeekTo(m_startSeconds, m_reporter);
    if (!ConvertPackets(timing.sourceStart))
        return false;
    if (!Writes())
        return true;
    if (!m_output->Finish(m_reporter))
        return false;
    m_reporter.StopTicking();
    ReportProgress(true);
    return true;
}

double ConversionPass::StartFor() const
{
    // A picture job (the thumbnail of a conversion) asked for a moment near or after the end of
    // a short clip takes a picture from the start of the clip's last second rather than none.
    const double length = m_input.Duration();
    const double lastSecond = std::max(0.0, length - 1.0);
    if (m_options.maxVideoFrames <= 0 || !m_input.Has(StreamKind::Video) || length <= 0 ||
        m_options.startSeconds <= lastSecond)
        return m_options.startSeconds;
    // Within the last second the last picture may already lie before the asked moment.
    if (m_options.startSeconds >= length)
        m_reporter.Warning(TextFormat::Printf(
            "the source ends after %.2f seconds, before %.2f: the picture is taken from its end", length,
            m_options.startSeconds));
    return lastSecond;
}

ConversionPass::PassTiming ConversionPass::Timing() const
{
    // Timestamps are taken relative to the start position, so the target begins at 0.
    PassTiming timing;
    timing.sourceStart = SecondsOfMicroseconds(m_input.StartTime());
    const double startAt = timing.sourceStart + m_startSeconds;
    timing.shiftSeconds = m_options.copyTimestamps ? 0.0 : startAt;
    timing.trim.start = m_startSeconds > 0 ? startAt - timing.shiftSeconds : -1.0;
    timing.trim.end = m_options.durationSeconds > 0 ? startAt - timing.shiftSeconds + m_options.durationSeconds : 0.0;
    return timing;
}

bool ConversionPass::ChooseEncoders(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs)
{
    for (StreamKind kind : kStreamKinds) {
        // A first pass measures the video only.
        if (!m_input.Has(kind) || (kind == StreamKind::Audio && !Writes()))
            continue;
        const EncoderChoice choice = EncoderChooser::Choose(m_options, muxer, kind, m_reporter);
        if (choice.Failed())
            return false;
        codecs[kind] = choice.Codec();
    }
    return true;
}

bool ConversionPass::ProvideStreamsTheFormatNeeds(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs)
{
    // The PSP player's format takes exactly one picture and one sound stream (the muxer would
    // only say "Invalid argument"), and the device plays nothing without sound: a picture without
    // sound gets a silent track in the profile's sound format.
    const bool hasVideo = codecs[StreamKind::Video] != nullptr;
    if (std::strcmp(muxer->name, "psp") != 0 || (hasVideo && codecs[StreamKind::Audio]))
        return true;
    if (!hasVideo) {
        m_reporter.Error("the PSP format needs a picture stream, and this conversion has none");
        return false;
    }
    EngineOptions withSound = m_options;
    withSound.noAudio = false;
    const EncoderChoice choice = EncoderChooser::Choose(withSound, muxer, StreamKind::Audio, m_reporter);
    if (choice.Failed())
        return false;
    if (!choice.Codec()) {
        m_reporter.Error("the PSP format needs a sound stream, and it has no sound encoder");
        return false;
    }
    m_reporter.Warning(std::string(m_options.noAudio ? "the sound is switched off" : "the source has no sound") +
        ", and the PSP plays nothing without: the target gets a silent sound track");
    codecs[StreamKind::Audio] = choice.Codec();
    m_silentSound = true;
    return true;
}

bool ConversionPass::OpenDecoders(const PerKind<const AVCodec*>& codecs, const PassTiming& timing)
{
    for (StreamKind kind : kStreamKinds)
        if (!codecs[kind])
            m_input.DropStream(kind);
    for (StreamKind kind : kStreamKinds) {
        if (!codecs[kind])
            continue;
        if (kind == StreamKind::Audio && m_silentSound) {
            if (!AddSilentLane(codecs[kind]))
                return false;
            continue;
        }
        Lane& lane = m_lanes.emplace_back(kind, Wake());
        lane.sourceIndex = m_input.StreamIndex(kind);
        lane.sourceTimeBase = m_input.TimeBaseOf(lane.sourceIndex);
        lane.shift = av_rescale_q(MicrosecondsOf(timing.shiftSeconds), AV_TIME_BASE_Q, lane.sourceTimeBase);
        lane.encoderCodec = codecs[kind];
        lane.alignToVideo = kind == StreamKind::Audio && codecs[StreamKind::Video] != nullptr;
        lane.decoder = m_input.OpenDecoder(kind, m_options, m_reporter);
        if (!lane.decoder)
            return false;
    }
    return true;
}

bool ConversionPass::AddSilentLane(const AVCodec* encoder)
{
    // The silence has the profile's rate and channels where it names them; the filters then
    // bring it to what the encoder takes, as they would a source's sound.
    constexpr int kDefaultRate = 48000;
    constexpr int kDefaultChannels = 2;
    Lane& lane = m_lanes.emplace_back(StreamKind::Audio, Wake());
    lane.silent = true;
    lane.encoderCodec = encoder;
    lane.decoder.reset(avcodec_alloc_context3(nullptr));
    if (!lane.decoder) {
        m_reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    AVCodecContext* shape = lane.decoder.get();
    shape->codec_type = AVMEDIA_TYPE_AUDIO;
    shape->sample_rate = m_options.sampleRate > 0 ? m_options.sampleRate : kDefaultRate;
    shape->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_uninit(&shape->ch_layout);
    av_channel_layout_default(&shape->ch_layout, m_options.channels > 0 ? m_options.channels : kDefaultChannels);
    lane.sourceTimeBase = AVRational { 1, shape->sample_rate };
    return true;
}

bool ConversionPass::OpenTarget(const AVOutputFormat* muxer)
{
    if (fw::IsSameFile(m_options.sourcePath, m_options.targetPath)) {
        m_reporter.Error(FailureText::Target(m_options.targetPath, "is the source itself"));
        return false;
    }
    m_output.emplace();
    return m_output->Open(m_options, muxer, m_input.Metadata(), m_reporter);
}

bool ConversionPass::SetUpLane(Lane& lane, const AVOutputFormat* muxer, TrimRange trim)
{
    const AVCodecContext* decoder = lane.decoder.get();
    const bool video = lane.kind == StreamKind::Video;
    if (lane.silent)
        trim = TrimRange {}; // made to the picture's measure, which is cut already
    const std::optional<std::string> chain = video
        ? FilterChain::Video(m_options, decoder, m_input.VideoRotation(), lane.encoderCodec, trim, m_reporter)
        : FilterChain::Audio(m_options, decoder, lane.encoderCodec, trim, lane.alignToVideo, m_reporter);
    if (!chain || !lane.filter.Build(lane.kind, decoder, lane.sourceTimeBase, *chain, m_reporter))
        return false;
    lane.encoder = video
        ? EncoderOpener::OpenVideo(m_options, lane.encoderCodec, lane.filter.Sink(), muxer, m_role, m_statsIn,
              m_statsFile, m_reporter)
        : EncoderOpener::OpenAudio(m_options, lane.encoderCodec, lane.filter.Sink(), muxer, m_reporter);
    if (!lane.encoder)
        return false;
    if (m_output) {
        lane.outputIndex = m_output->AddStream(lane.encoder.get(), m_reporter);
        if (lane.outputIndex < 0)
            return false;
    }
    return true;
}

bool ConversionPass::ConvertPackets(double sourceStart)
{
    m_realTimeStart = av_gettime_relative();
    ReportProgress(true);
    m_reporter.StartTicking();
    {
        StageThreads steps;
        try {
            StartSteps(steps, sourceStart);
        } catch (const std::system_error& error) {
            // The steps that did start end at once.
            m_reporter.Error(std::string("the conversion's threads cannot be started (") + error.what() + ")");
            AbortPipeline(true);
        }
        // A signal handler can only set the flag: a request to abandon is looked for here, so
        // that it ends even steps that wait for one another or flush their encoders.
        constexpr auto kStopLookInterval = std::chrono::milliseconds(50);
        steps.Wait(kStopLookInterval, [this] {
            if (ReadStopRequest(m_stopRequest) == StopRequest::Abandon)
                AbortPipeline(false);
        });
    }
    if (m_failed)
        return false;
    return CheckConverted();
}

void ConversionPass::StartSteps(StageThreads& steps, double sourceStart)
{
    m_encodingSteps = static_cast<int>(
        std::count_if(m_lanes.begin(), m_lanes.end(), [](const Lane& lane) { return !lane.silent; }));
    steps.Start([this, sourceStart] {
        if (!ReadPackets(sourceStart))
            AbortPipeline(true);
        for (Lane& lane : m_lanes)
            lane.packets.Close();
    });
    for (Lane& lane : m_lanes) {
        if (lane.silent)
            continue;
        steps.Start([this, &lane] { RunStep(&ConversionPass::DecodeLane, lane); });
        steps.Start([this, &lane] { RunStep(&ConversionPass::FilterLane, lane); });
        steps.Start([this, &lane] { RunStep(&ConversionPass::EncodeLane, lane); });
    }
    steps.Start([this] {
        if (!WritePackets())
            AbortPipeline(true);
    });
}

void ConversionPass::RunStep(bool (ConversionPass::*step)(Lane&), Lane& lane)
{
    if (!(this->*step)(lane))
        AbortPipeline(true);
}

void ConversionPass::AbortPipeline(bool failed)
{
    // Only the first abort says why: the others are steps that found the queues aborted.
    if (!m_aborted.exchange(true) && failed)
        m_failed = true;
    for (Lane& lane : m_lanes) {
        lane.packets.Abort();
        lane.decoded.Abort();
        lane.filtered.Abort();
    }
    m_encoded.Abort();
}

bool ConversionPass::CheckConverted()
{
    if (Abandoned() || m_aborted)
        return false;
    int64_t frames = 0;
    for (const Lane& lane : m_lanes)
        frames += lane.framesEncoded;
    if (frames == 0) {
        m_reporter.Error(m_stopped ? "the conversion was stopped before anything was converted"
                                   : "nothing was converted: the source holds no pictures or sound in the chosen range");
        return false;
    }
    return true;
}

bool ConversionPass::ReadPackets(double sourceStart)
{
    std::optional<SoundPastPicture> soundPastPicture = MakeSoundPastPicture();
    std::deque<ffmpeg::PacketPtr> ready;
    // What was read goes on; at the end of reading, the sound held back too.
    const auto handOn = [&](bool ended) {
        if (ended && soundPastPicture)
            soundPastPicture->Finish(ready);
        for (; !ready.empty(); ready.pop_front())
            if (!HandOn(std::move(ready.front())))
                return false;
        return true;
    };
    for (;;) {
        if (StopRequested())
            return m_aborted || handOn(true);
        const bool allDone = std::all_of(m_lanes.begin(), m_lanes.end(), [](const Lane& lane) { return lane.done.load(); });
        if (allDone)
            return true;
        ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
        if (!packet) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        const int result = m_input.ReadPacket(packet.get());
        if (result == AVERROR_EOF)
            return handOn(true) && SourceEndedWhole(sourceStart);
        if (result < 0) {
            m_reporter.Error(FailureText::Failed("reading the source", result));
            return false;
        }
        NoteSourceReach(packet.get(), sourceStart);
        // An empty packet (some muxers write them, to carry a time) gives a decoder nothing.
        if (packet->size == 0)
            continue;
        if (soundPastPicture)
            soundPastPicture->Take(std::move(packet), ready);
        else
            ready.push_back(std::move(packet));
        if (!handOn(false))
            return false;
    }
}

std::optional<SoundPastPicture> ConversionPass::MakeSoundPastPicture() const
{
    for (const Lane& lane : m_lanes)
        if (lane.kind == StreamKind::Audio && !lane.silent && FilterChain::SoundFollowsPicture(m_options, lane.alignToVideo))
            return SoundPastPicture(m_input.Stream(StreamKind::Video), m_input.Stream(StreamKind::Audio),
                m_input.StartTime() + MicrosecondsOf(m_startSeconds));
    return std::nullopt;
}

bool ConversionPass::HandOn(ffmpeg::PacketPtr packet)
{
    Lane* lane = LaneFor(packet->stream_index);
    if (!lane || lane->done)
        return true;
    if (m_options.realTime)
        WaitForRealTime(packet.get());
    return lane->packets.Push(std::move(packet));
}

bool ConversionPass::DecodeLane(Lane& lane)
{
    ffmpeg::PacketPtr packet;
    while (lane.packets.Pop(packet)) {
        // Once the filters have ended, the rest is only taken off the queue.
        if (!lane.done && !DecodePacket(lane, packet.get()))
            return false;
        packet.reset();
    }
    if (m_aborted)
        return false;
    // The frames the decoder still holds.
    const bool flushed = lane.done || DecodePacket(lane, nullptr);
    lane.decoded.Close();
    return flushed;
}

bool ConversionPass::FilterLane(Lane& lane)
{
    ffmpeg::FramePtr frame;
    while (lane.decoded.Pop(frame)) {
        if (!lane.done && !FilterFrame(lane, frame.get()))
            return false;
        frame.reset();
    }
    if (m_aborted)
        return false;
    const bool flushed = lane.done || FilterFrame(lane, nullptr);
    lane.filtered.Close();
    return flushed;
}

bool ConversionPass::EncodeLane(Lane& lane)
{
    // The silence lasts as long as the picture, which is encoded here.
    Lane* silent = lane.kind == StreamKind::Video ? SilentLane() : nullptr;
    bool ok = true;
    ffmpeg::FramePtr frame;
    while (ok && lane.filtered.Pop(frame)) {
        ok = EncodeFrame(lane, frame.get());
        frame.reset();
        if (ok && silent)
            ok = FillSilence(*silent, lane.position);
    }
    // The encoder's last packets; the filter's end may have come before the stream's.
    ok = ok && !m_aborted && EncodeFrame(lane, nullptr);
    if (ok) {
        CollectStats(lane.encoder.get());
        if (silent)
            ok = FillSilence(*silent, lane.position) && FlushSilence(*silent);
    }
    if (--m_encodingSteps == 0)
        m_encoded.Close();
    return ok;
}

bool ConversionPass::WritePackets()
{
    EncodedPacket encoded;
    while (m_encoded.Pop(encoded)) {
        m_writtenPosition = std::max(m_writtenPosition, encoded.position);
        if (encoded.video)
            m_writtenFrames = encoded.framesEncoded;
        if (m_output && encoded.outputIndex >= 0 &&
            !m_output->WritePacket(encoded.packet.get(), encoded.outputIndex, encoded.timeBase, m_reporter))
            return false;
        encoded.packet.reset();
        ReportProgress(false);
    }
    return !m_aborted;
}

ConversionPass::Lane* ConversionPass::LaneFor(int sourceIndex)
{
    for (Lane& lane : m_lanes)
        if (!lane.silent && lane.sourceIndex == sourceIndex)
            return &lane;
    return nullptr;
}

ConversionPass::Lane* ConversionPass::SilentLane()
{
    for (Lane& lane : m_lanes)
        if (lane.silent)
            return &lane;
    return nullptr;
}

const ConversionPass::Lane* ConversionPass::VideoLane() const
{
    for (const Lane& lane : m_lanes)
        if (lane.kind == StreamKind::Video)
            return &lane;
    return nullptr;
}

bool ConversionPass::FillSilence(Lane& lane, double seconds)
{
    const AVCodecContext* shape = lane.decoder.get();
    const int rate = shape->sample_rate;
    if (!lane.silenceStarted) {
        // The sound begins with the picture.
        const Lane* video = VideoLane();
        if (!video || video->firstTime < 0)
            return true;
        lane.silenceNext = std::llround(video->firstTime * rate);
        lane.silenceStarted = true;
    }
    constexpr int64_t kSamplesPerFrame = 1024;
    const int64_t end = std::llround(seconds * rate);
    if (!m_silence)
        m_silence = ffmpeg::MakeFrame();
    AVFrame* frame = m_silence.get();
    while (lane.silenceNext < end && !lane.done) {
        int result = frame ? 0 : AVERROR(ENOMEM);
        if (result >= 0) {
            frame->nb_samples = static_cast<int>(std::min(kSamplesPerFrame, end - lane.silenceNext));
            frame->format = shape->sample_fmt;
            frame->sample_rate = rate;
            result = av_channel_layout_copy(&frame->ch_layout, &shape->ch_layout);
        }
        if (result >= 0)
            result = av_frame_get_buffer(frame, 0);
        if (result < 0) {
            if (frame)
                av_frame_unref(frame);
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, shape->ch_layout.nb_channels,
            shape->sample_fmt);
        frame->pts = lane.silenceNext;
        lane.silenceNext += frame->nb_samples;
        const bool ok = FilterFrame(lane, frame);
        av_frame_unref(frame);
        if (!ok)
            return false;
    }
    return true;
}

bool ConversionPass::DecodePacket(Lane& lane, const AVPacket* packet)
{
    AVCodecContext* decoder = lane.decoder.get();
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF && result != AVERROR(EAGAIN)) {
        // A damaged packet: the ffmpeg tool goes on as well, and so do we.
        NoteDamagedData(result);
        return true;
    }
    for (;;) {
        ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
        if (!frame) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = avcodec_receive_frame(decoder, frame.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            NoteDamagedData(result);
            return true;
        }
        frame->pts = frame->best_effort_timestamp;
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts -= lane.shift;
        if (!lane.done && !lane.decoded.Push(std::move(frame)))
            return false;
    }
}

bool ConversionPass::FilterFrame(Lane& lane, AVFrame* frame)
{
    int result = lane.filter.Push(frame);
    if (result < 0 && result != AVERROR_EOF)
        return FilteringFailed(lane, result);
    while (!lane.done) {
        ffmpeg::FramePtr filtered = ffmpeg::MakeFrame();
        if (!filtered) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = lane.filter.Pull(filtered.get());
        if (result == AVERROR(EAGAIN))
            return true;
        if (result == AVERROR_EOF) {
            lane.done = true;
            return true;
        }
        if (result < 0)
            return FilteringFailed(lane, result);
        ++lane.framesFiltered;
        const bool handedOn = lane.silent ? EncodeFrame(lane, filtered.get()) : lane.filtered.Push(std::move(filtered));
        if (!handedOn)
            return false;
        if (lane.kind == StreamKind::Video && m_options.maxVideoFrames >= 0 && lane.framesFiltered >= m_options.maxVideoFrames)
            lane.done = true;
    }
    return true;
}

bool ConversionPass::EncodeFrame(Lane& lane, AVFrame* frame)
{
    AVCodecContext* encoder = lane.encoder.get();
    if (frame) {
        const AVRational filterBase = av_buffersink_get_time_base(lane.filter.Sink());
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(frame->pts, filterBase, encoder->time_base);
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        ++lane.framesEncoded;
        if (frame->pts != AV_NOPTS_VALUE && lane.firstTime < 0)
            lane.firstTime = SecondsOf(frame->pts, encoder->time_base);
        if (frame->pts != AV_NOPTS_VALUE) {
            // A picture lasts until the next one: the last picture's time ends the conversion.
            const double length = lane.kind == StreamKind::Video
                ? (encoder->framerate.num > 0 && encoder->framerate.den > 0 ? av_q2d(av_inv_q(encoder->framerate)) : 0.0)
                : frame->nb_samples / static_cast<double>(encoder->sample_rate);
            lane.position = std::max(lane.position, SecondsOf(frame->pts, encoder->time_base) + length);
        }
    }
    int result = avcodec_send_frame(encoder, frame);
    if (result < 0 && result != AVERROR_EOF)
        return EncodingFailed(lane, result);
    for (;;) {
        EncodedPacket encoded;
        encoded.packet = ffmpeg::MakePacket();
        if (!encoded.packet) {
            m_reporter.Error(FailureText::OutOfMemory());
            return false;
        }
        result = avcodec_receive_packet(encoder, encoded.packet.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return EncodingFailed(lane, result);
        CollectStats(encoder);
        encoded.outputIndex = lane.outputIndex;
        encoded.timeBase = encoder->time_base;
        encoded.video = lane.kind == StreamKind::Video;
        encoded.position = lane.position;
        encoded.framesEncoded = lane.framesEncoded;
        if (!m_encoded.Push(std::move(encoded)))
            return false;
    }
}

bool ConversionPass::FlushSilence(Lane& lane)
{
    if (!lane.done && !FilterFrame(lane, nullptr))
        return false;
    if (!EncodeFrame(lane, nullptr))
        return false;
    CollectStats(lane.encoder.get());
    return true;
}

void ConversionPass::CollectStats(const AVCodecContext* encoder)
{
    if (encoder->stats_out && (encoder->flags & AV_CODEC_FLAG_PASS1))
        m_statsOut += encoder->stats_out;
}

void ConversionPass::NoteDamagedData(int errorCode)
{
    if (!m_decodeErrorReported.exchange(true))
        m_reporter.Warning("the source has damaged data (" + FailureText::Reason(errorCode) + "); it is skipped");
}

bool ConversionPass::FilteringFailed(const Lane& lane, int errorCode)
{
    m_reporter.Error(FailureText::Failed(std::string("filtering the ") + KindName(lane.kind), errorCode));
    return false;
}

bool ConversionPass::EncodingFailed(const Lane& lane, int errorCode)
{
    m_reporter.Error(FailureText::Failed(
        std::string("encoding the ") + KindName(lane.kind) + " with " + lane.encoderCodec->name, errorCode));
    return false;
}

void ConversionPass::NoteSourceReach(const AVPacket* packet, double sourceStart)
{
    const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (timestamp == AV_NOPTS_VALUE)
        return;
    const AVRational timeBase = m_input.TimeBaseOf(packet->stream_index);
    m_sourceReach = std::max(m_sourceReach, SecondsOf(timestamp + packet->duration, timeBase) - sourceStart);
}

bool ConversionPass::SourceEndedWhole(double sourceStart)
{
    // A file cut short keeps its headers' length: it ends long before its streams say they do.
    // (Lengths merely guessed from the bit rate are no evidence.)
    if (m_input.DurationGuessed() || m_input.TimeJumped())
        return true;
    double declaredEnd = 0.0;
    for (const Lane& lane : m_lanes) {
        if (lane.silent)
            continue;
        const AVStream* stream = m_input.Stream(lane.kind);
        const int64_t first = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            declaredEnd = std::max(declaredEnd, SecondsOf(first + stream->duration, stream->time_base) - sourceStart);
        // Some demuxers measure what is there; the header's frame count still tells the length.
        const double rate = av_q2d(stream->avg_frame_rate);
        if (lane.kind == StreamKind::Video && stream->nb_frames > 0 && rate > 0)
            declaredEnd = std::max(declaredEnd, stream->nb_frames / rate);
    }
    double wantedEnd = declaredEnd;
    if (m_options.durationSeconds > 0)
        wantedEnd = std::min(wantedEnd, m_startSeconds + m_options.durationSeconds);
    if (wantedEnd <= 0 || m_sourceReach >= wantedEnd - std::max(1.0, wantedEnd * 0.1))
        return true;
    m_reporter.Error(TextFormat::Printf("the source ends after %.1f of its %.1f seconds: the file seems cut short",
        m_sourceReach, declaredEnd));
    return false;
}

void ConversionPass::WaitForRealTime(const AVPacket* packet)
{
    if (packet->dts == AV_NOPTS_VALUE)
        return;
    const int64_t due = av_rescale_q(packet->dts, m_input.TimeBaseOf(packet->stream_index), AV_TIME_BASE_Q) -
        m_input.StartTime() - MicrosecondsOf(m_startSeconds);
    const int64_t elapsed = av_gettime_relative() - m_realTimeStart;
    // At most a second at a time, so that a stop request is seen soon.
    if (due > elapsed)
        av_usleep(static_cast<unsigned>(std::min<int64_t>(due - elapsed, kMicrosecondsPerSecond)));
}

bool ConversionPass::StopRequested()
{
    switch (ReadStopRequest(m_stopRequest)) {
    case StopRequest::None:
        return false;
    case StopRequest::FinishTarget:
        if (!m_stopped && Writes())
            m_reporter.Warning("the conversion was asked to stop: what was converted so far is finished and kept");
        m_stopped = true;
        return true;
    case StopRequest::Abandon:
        AbortPipeline(false);
        break;
    }
    return true;
}

bool ConversionPass::Abandoned()
{
    if (ReadStopRequest(m_stopRequest) != StopRequest::Abandon)
        return false;
    m_reporter.Error("the conversion was stopped");
    return true;
}

void ConversionPass::ReportProgress(bool force)
{
    m_reporter.Progress(m_writtenPosition, m_writtenFrames, m_output ? m_output->BytesWritten() : 0, force);
}

} // namespace tezo
