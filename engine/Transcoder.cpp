#include "engine/Transcoder.h"

#include "engine/EncoderSetup.h"
#include "engine/InputMedia.h"
#include "engine/OutputMedia.h"
#include "engine/ProgressReporter.h"
#include "engine/TargetFile.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tezo {

namespace {

double Seconds(int64_t timestamp, AVRational timeBase) { return timestamp * av_q2d(timeBase); }

// Whether two paths lead to one file (links and differently spelled paths included).
bool IsSameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    return stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

Transcoder::Transcoder(const EngineOptions& options, ProgressReporter& reporter, const volatile std::sig_atomic_t* stopRequest)
    : m_options(options)
    , m_reporter(reporter)
    , m_stopRequest(stopRequest)
    , m_decoded(ffmpeg::MakeFrame())
    , m_filtered(ffmpeg::MakeFrame())
    , m_encoded(ffmpeg::MakePacket())
{
}

bool Transcoder::Run()
{
    if (!m_decoded || !m_filtered || !m_encoded) {
        m_reporter.Error("out of memory");
        return false;
    }
    bool ok = false;
    if (m_options.pass == 2) {
        // Both passes in this run: the first only measures the video, the second writes.
        m_reporter.SetTimeScale(0.0, 0.5);
        ok = RunPass(1);
        if (ok) {
            m_reporter.SetTimeScale(m_expectedSeconds / 2.0, 0.5);
            ok = RunPass(2);
        }
    } else {
        ok = RunPass(0);
    }
    if (ok && m_options.reportCpuTime) {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        char line[128];
        std::snprintf(line, sizeof line, "bench: utime=%.3fs stime=%.3fs maxrss=%ldkB",
            usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6, usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6,
            usage.ru_maxrss);
        m_reporter.Status(line);
    }
    return ok;
}

bool Transcoder::RunPass(int pass)
{
    const bool writes = pass != 1;
    InputMedia input;
    if (!input.Open(m_options, m_reporter))
        return false;
    const AVOutputFormat* muxer = OutputMedia::ChooseMuxer(m_options, m_reporter);
    if (!muxer)
        return false;

    TargetFile target;
    OutputMedia output;
    // Lanes refer to the decoders of `input` and to `output`, and must go first.
    struct LaneReset {
        Transcoder* self;
        ~LaneReset()
        {
            for (Lane& lane : self->m_lanes)
                lane = Lane {};
            self->m_laneCount = 0;
            self->m_output = nullptr;
            self->m_target = nullptr;
        }
    } laneReset { this };

    m_startSeconds = StartFor(input);
    const PassTiming timing = TimingOf(input);
    m_sourceReach = 0.0;
    m_expectedSeconds = m_options.durationSeconds > 0 ? m_options.durationSeconds
                                                      : std::max(0.0, input.Duration() - m_startSeconds);

    const AVCodec* codecs[2] = {};
    if (!ChooseEncoders(input, muxer, writes, codecs))
        return false;
    if (!codecs[0] && !codecs[1]) {
        if (pass == 1)
            return true; // no video to measure: the second pass does all
        m_reporter.Error(std::string("the source has no stream that the format ") + muxer->name + " can take");
        return false;
    }
    if (writes && !HasStreamsTheFormatNeeds(muxer, codecs))
        return false;
    if (!codecs[0])
        input.DropStream(true);
    if (!codecs[1])
        input.DropStream(false);
    if (!input.OpenDecoders(m_options, m_reporter))
        return false;

    if (writes) {
        if (IsSameFile(m_options.sourcePath, m_options.targetPath)) {
            m_reporter.Error("the target \"" + m_options.targetPath + "\" is the source itself");
            return false;
        }
        if (!target.Create(m_options.targetPath, m_options.overwrite, m_reporter))
            return false;
        if (!output.Open(m_options, muxer, target.IO(), input.Format()->metadata, m_reporter))
            return false;
        m_target = &target;
        m_output = &output;
    }
    for (int kind = 0; kind < 2; ++kind) {
        if (!codecs[kind])
            continue;
        Lane& lane = m_lanes[m_laneCount++];
        InputStream& stream = kind == 0 ? input.Video() : input.Audio();
        lane.shift = av_rescale_q(static_cast<int64_t>(timing.shiftSeconds * AV_TIME_BASE), AV_TIME_BASE_Q,
            stream.stream->time_base);
        lane.encoderCodec = codecs[kind];
        lane.alignToVideo = kind == 1 && codecs[0] != nullptr;
        if (!SetUpLane(lane, stream, kind == 0, muxer, pass, timing.trimStart, timing.trimEnd))
            return false;
    }
    if (writes && !output.WriteHeader(m_options, m_reporter))
        return false;

    input.SeekTo(m_startSeconds, m_reporter);
    if (!ConvertPackets(input, timing.sourceStart) || !FlushLanes())
        return false;
    if (!writes) {
        if (!m_options.passLogFile.empty()) {
            std::ofstream log(m_options.passLogFile + "-0.log", std::ios::binary);
            log << m_passStats;
        }
        return true;
    }
    if (!output.WriteTrailer(m_reporter) || !target.Commit(m_reporter))
        return false;
    m_reporter.StopTicking();
    ReportProgress(true);
    return true;
}

double Transcoder::StartFor(InputMedia& input)
{
    // A picture job (the thumbnail of a conversion) asked for a moment near or after the end of
    // a short clip takes a picture from the start of the clip's last second rather than none.
    const double length = input.Duration();
    const double lastSecond = std::max(0.0, length - 1.0);
    if (m_options.maxVideoFrames <= 0 || input.Video().index < 0 || length <= 0 || m_options.startSeconds <= lastSecond)
        return m_options.startSeconds;
    // Within the last second the last picture may already lie before the asked moment.
    if (m_options.startSeconds >= length) {
        char text[160];
        std::snprintf(text, sizeof text, "the source ends after %.2f seconds, before %.2f: the picture is taken from its end",
            length, m_options.startSeconds);
        m_reporter.Warning(text);
    }
    return lastSecond;
}

Transcoder::PassTiming Transcoder::TimingOf(const InputMedia& input) const
{
    // Timestamps are taken relative to the start position, so the target begins at 0.
    PassTiming timing;
    timing.sourceStart = input.StartTime() / static_cast<double>(AV_TIME_BASE);
    const double startAt = timing.sourceStart + m_startSeconds;
    timing.shiftSeconds = m_options.copyTimestamps ? 0.0 : startAt;
    timing.trimStart = m_startSeconds > 0 ? startAt - timing.shiftSeconds : -1.0;
    timing.trimEnd = m_options.durationSeconds > 0 ? startAt - timing.shiftSeconds + m_options.durationSeconds : 0.0;
    return timing;
}

bool Transcoder::ChooseEncoders(InputMedia& input, const AVOutputFormat* muxer, bool writes, const AVCodec* codecs[2])
{
    bool failed = false;
    if (input.Video().index >= 0)
        codecs[0] = EncoderSetup::ChooseEncoder(m_options, muxer, true, m_options.targetPath, failed, m_reporter);
    // A first pass measures the video only.
    if (!failed && input.Audio().index >= 0 && writes)
        codecs[1] = EncoderSetup::ChooseEncoder(m_options, muxer, false, m_options.targetPath, failed, m_reporter);
    return !failed;
}

bool Transcoder::HasStreamsTheFormatNeeds(const AVOutputFormat* muxer, const AVCodec* const codecs[2])
{
    // The PSP player's format takes exactly one picture and one sound stream; the muxer would
    // only say "Invalid argument".
    if (std::strcmp(muxer->name, "psp") != 0 || (codecs[0] && codecs[1]))
        return true;
    m_reporter.Error(std::string("the PSP format needs both a picture and a sound stream, and this conversion has no ") +
        (codecs[0] ? "sound" : "picture"));
    return false;
}

bool Transcoder::ConvertPackets(InputMedia& input, double sourceStart)
{
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    if (!packet) {
        m_reporter.Error("out of memory");
        return false;
    }
    m_realTimeStart = av_gettime_relative();
    ReportProgress(true);
    m_reporter.StartTicking();
    for (;;) {
        if (StopRequested())
            return false;
        bool allDone = true;
        for (int i = 0; i < m_laneCount; ++i)
            allDone = allDone && m_lanes[i].done;
        if (allDone)
            return true;
        const int result = input.ReadPacket(packet.get());
        if (result == AVERROR_EOF)
            return SourceEndedWhole(input, sourceStart);
        if (result < 0) {
            m_reporter.Error("reading the source failed (" + ffmpeg::ErrorText(result) + ")");
            return false;
        }
        NoteSourceReach(packet.get(), input, sourceStart);
        Lane* lane = nullptr;
        for (int i = 0; i < m_laneCount; ++i)
            if (m_lanes[i].input->index == packet->stream_index)
                lane = &m_lanes[i];
        if (lane && !lane->done) {
            if (m_options.realTime)
                WaitForRealTime(packet.get(), input);
            if (!DecodePacket(*lane, packet.get()))
                return false;
        }
        av_packet_unref(packet.get());
        ReportProgress(false);
    }
}

bool Transcoder::FlushLanes()
{
    int64_t frames = 0;
    for (int i = 0; i < m_laneCount; ++i) {
        if (!Flush(m_lanes[i]))
            return false;
        frames += m_lanes[i].framesEncoded;
    }
    if (StopRequested())
        return false;
    if (frames == 0) {
        m_reporter.Error("nothing was converted: the source holds no pictures or sound in the chosen range");
        return false;
    }
    return true;
}

bool Transcoder::SetUpLane(Lane& lane, InputStream& input, bool video, const AVOutputFormat* muxer, int pass, double trimStart,
    double trimEnd)
{
    lane.video = video;
    lane.input = &input;
    std::string description;
    const bool described = video
        ? EncoderSetup::VideoFilters(m_options, input.decoder.get(), input.rotation, lane.encoderCodec, trimStart, trimEnd,
              description, m_reporter)
        : EncoderSetup::AudioFilters(m_options, input.decoder.get(), lane.encoderCodec, trimStart, trimEnd, lane.alignToVideo,
              description, m_reporter);
    if (!described || !lane.filter.Build(input.decoder.get(), input.stream->time_base, description, m_reporter))
        return false;
    lane.encoder = video
        ? EncoderSetup::OpenVideoEncoder(m_options, lane.encoderCodec, lane.filter.Sink(), muxer, pass, m_passStats, m_reporter)
        : EncoderSetup::OpenAudioEncoder(m_options, lane.encoderCodec, lane.filter.Sink(), muxer, m_reporter);
    if (!lane.encoder)
        return false;
    if (m_output) {
        lane.output = m_output->AddStream(lane.encoder.get(), m_reporter);
        if (!lane.output)
            return false;
    }
    if (pass == 1)
        m_passStats.clear();
    return true;
}

bool Transcoder::DecodePacket(Lane& lane, const AVPacket* packet)
{
    AVCodecContext* decoder = lane.input->decoder.get();
    int result = avcodec_send_packet(decoder, packet);
    if (result < 0 && result != AVERROR_EOF && result != AVERROR(EAGAIN)) {
        // A damaged packet: the ffmpeg tool goes on as well, and so do we.
        if (!m_decodeErrorReported)
            m_reporter.Warning("the source has damaged data (" + ffmpeg::ErrorText(result) + "); it is skipped");
        m_decodeErrorReported = true;
        return true;
    }
    for (;;) {
        result = avcodec_receive_frame(decoder, m_decoded.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            if (!m_decodeErrorReported)
                m_reporter.Warning("the source has damaged data (" + ffmpeg::ErrorText(result) + "); it is skipped");
            m_decodeErrorReported = true;
            return true;
        }
        AVFrame* frame = m_decoded.get();
        frame->pts = frame->best_effort_timestamp;
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts -= lane.shift;
        const bool ok = lane.done || FilterFrame(lane, frame);
        av_frame_unref(frame);
        if (!ok)
            return false;
    }
}

bool Transcoder::FilterFrame(Lane& lane, AVFrame* frame)
{
    int result = lane.filter.Push(frame);
    if (result < 0 && result != AVERROR_EOF) {
        m_reporter.Error(std::string("filtering the ") + (lane.video ? "video" : "audio") + " failed (" +
            ffmpeg::ErrorText(result) + ")");
        return false;
    }
    while (!lane.done) {
        result = lane.filter.Pull(m_filtered.get());
        if (result == AVERROR(EAGAIN))
            return true;
        if (result == AVERROR_EOF) {
            lane.done = true;
            return true;
        }
        if (result < 0) {
            m_reporter.Error(std::string("filtering the ") + (lane.video ? "video" : "audio") + " failed (" +
                ffmpeg::ErrorText(result) + ")");
            return false;
        }
        const bool ok = EncodeFrame(lane, m_filtered.get());
        av_frame_unref(m_filtered.get());
        if (!ok)
            return false;
        if (lane.video && m_options.maxVideoFrames >= 0 && lane.framesEncoded >= m_options.maxVideoFrames)
            lane.done = true;
    }
    return true;
}

bool Transcoder::EncodeFrame(Lane& lane, AVFrame* frame)
{
    AVCodecContext* encoder = lane.encoder.get();
    if (frame) {
        const AVRational filterBase = av_buffersink_get_time_base(lane.filter.Sink());
        if (frame->pts != AV_NOPTS_VALUE)
            frame->pts = av_rescale_q(frame->pts, filterBase, encoder->time_base);
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        ++lane.framesEncoded;
        if (frame->pts != AV_NOPTS_VALUE) {
            // A picture lasts until the next one: the last picture's time ends the conversion.
            const double length = lane.video
                ? (encoder->framerate.num > 0 && encoder->framerate.den > 0 ? av_q2d(av_inv_q(encoder->framerate)) : 0.0)
                : frame->nb_samples / static_cast<double>(encoder->sample_rate);
            lane.position = std::max(lane.position, Seconds(frame->pts, encoder->time_base) + length);
        }
    }
    int result = avcodec_send_frame(encoder, frame);
    if (result < 0 && result != AVERROR_EOF) {
        m_reporter.Error(std::string("encoding the ") + (lane.video ? "video" : "audio") + " with " +
            lane.encoderCodec->name + " failed (" + ffmpeg::ErrorText(result) + ")");
        return false;
    }
    for (;;) {
        result = avcodec_receive_packet(encoder, m_encoded.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0) {
            m_reporter.Error(std::string("encoding the ") + (lane.video ? "video" : "audio") + " with " +
                lane.encoderCodec->name + " failed (" + ffmpeg::ErrorText(result) + ")");
            return false;
        }
        if (encoder->stats_out && (encoder->flags & AV_CODEC_FLAG_PASS1))
            m_passStats += encoder->stats_out;
        ReportProgress(false);
        bool ok = true;
        if (m_output && lane.output)
            ok = m_output->WritePacket(m_encoded.get(), lane.output, encoder->time_base, m_reporter);
        av_packet_unref(m_encoded.get());
        if (!ok)
            return false;
    }
}

bool Transcoder::Flush(Lane& lane)
{
    if (!lane.done) {
        // Frames the decoder still holds, then the end of the filters.
        if (!DecodePacket(lane, nullptr))
            return false;
        if (!lane.done && !FilterFrame(lane, nullptr))
            return false;
    }
    // The encoder's last packets; the filter's end may have come before the stream's.
    if (!EncodeFrame(lane, nullptr))
        return false;
    if (lane.encoder->stats_out && (lane.encoder->flags & AV_CODEC_FLAG_PASS1))
        m_passStats += lane.encoder->stats_out;
    return true;
}

void Transcoder::NoteSourceReach(const AVPacket* packet, const InputMedia& input, double sourceStart)
{
    const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (timestamp == AV_NOPTS_VALUE)
        return;
    const AVRational timeBase = input.Format()->streams[packet->stream_index]->time_base;
    m_sourceReach = std::max(m_sourceReach, Seconds(timestamp + packet->duration, timeBase) - sourceStart);
}

bool Transcoder::SourceEndedWhole(const InputMedia& input, double sourceStart)
{
    // A file cut short keeps its headers' length: it ends long before its streams say they do.
    // (Lengths merely guessed from the bit rate are no evidence.)
    const AVFormatContext* format = input.Format();
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE || input.TimeJumped())
        return true;
    double declaredEnd = 0.0;
    for (int i = 0; i < m_laneCount; ++i) {
        const AVStream* stream = m_lanes[i].input->stream;
        const int64_t first = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            declaredEnd = std::max(declaredEnd, Seconds(first + stream->duration, stream->time_base) - sourceStart);
        // Some demuxers measure what is there; the header's frame count still tells the length.
        const double rate = av_q2d(stream->avg_frame_rate);
        if (m_lanes[i].video && stream->nb_frames > 0 && rate > 0)
            declaredEnd = std::max(declaredEnd, stream->nb_frames / rate);
    }
    double wantedEnd = declaredEnd;
    if (m_options.durationSeconds > 0)
        wantedEnd = std::min(wantedEnd, m_startSeconds + m_options.durationSeconds);
    if (wantedEnd <= 0 || m_sourceReach >= wantedEnd - std::max(1.0, wantedEnd * 0.1))
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "the source ends after %.1f of its %.1f seconds: the file seems cut short",
        m_sourceReach, declaredEnd);
    m_reporter.Error(text);
    return false;
}

void Transcoder::WaitForRealTime(const AVPacket* packet, const InputMedia& input)
{
    if (packet->dts == AV_NOPTS_VALUE)
        return;
    AVStream* stream = input.Format()->streams[packet->stream_index];
    const int64_t due = av_rescale_q(packet->dts, stream->time_base, AV_TIME_BASE_Q) - input.StartTime() -
        static_cast<int64_t>(m_startSeconds * AV_TIME_BASE);
    const int64_t elapsed = av_gettime_relative() - m_realTimeStart;
    if (due > elapsed)
        av_usleep(static_cast<unsigned>(std::min<int64_t>(due - elapsed, 1000000)));
}

bool Transcoder::StopRequested()
{
    if (m_stopRequest && *m_stopRequest) {
        m_reporter.Error("the conversion was stopped");
        return true;
    }
    return false;
}

void Transcoder::ReportProgress(bool force)
{
    double position = 0.0;
    int64_t videoFrames = 0;
    for (int i = 0; i < m_laneCount; ++i) {
        position = std::max(position, m_lanes[i].position);
        if (m_lanes[i].video)
            videoFrames = m_lanes[i].framesEncoded;
    }
    m_reporter.Progress(position, videoFrames, m_target ? m_target->BytesWritten() : 0, force);
}

} // namespace tezo
