/*
 * Examines media files through the FFmpeg libraries at two depths. ProbeMedia reads the
 * container's description and walks the packets without decoding them, for stream properties, time
 * ranges and packet counts. DecodeMedia sends the video and sound packets through decoders;
 * TakeFrames gathers the frames' counts, shapes, end times and damage, and SoundLevelSums their
 * loudness. Both return before setting opened when the file cannot be opened or its streams not
 * found. DecodeMedia takes over the process-wide library log while it runs, so decodes in one
 * process have to follow one another.
 */
#include "engine/MediaProbe.h"

#include "ffmpeg/FFmpeg.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>

namespace fwtest {

std::string ProbedMedia::Tag(const std::string& key) const
{
    for (const auto& [name, value] : tags)
        if (name == key)
            return value;
    return {};
}

// The pointer leads into this object's own streams and must not outlive them.
const ProbedStream* ProbedMedia::Find(const std::string& kind) const
{
    for (const ProbedStream& stream : streams)
        if (stream.kind == kind)
            return &stream;
    return nullptr;
}

ProbedMedia ProbeMedia(const std::string& path)
{
    ProbedMedia media;
    AVFormatContext* raw = nullptr;
    // The "file:" prefix keeps a path with a colon in it from being taken for another protocol.
    if (avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, nullptr) < 0)
        return media;
    ffmpeg::InputFormatContextPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return media;
    media.opened = true;
    media.format = format->iformat->name;
    // The library counts in microseconds, so 10000000 becomes 10.0; an unknown length is negative
    // there and becomes 0.
    media.duration = format->duration > 0 ? format->duration / double(AV_TIME_BASE) : 0.0;
    const AVDictionaryEntry* tag = nullptr;
    while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX)))
        media.tags.emplace_back(tag->key, tag->value);
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        ProbedStream probed;
        probed.kind = parameters->codec_type == AVMEDIA_TYPE_VIDEO ? "video"
            : parameters->codec_type == AVMEDIA_TYPE_AUDIO         ? "audio"
                                                                   : "other";
        probed.codec = avcodec_get_name(parameters->codec_id);
        probed.width = parameters->width;
        probed.height = parameters->height;
        probed.frameRate = stream->avg_frame_rate.den ? av_q2d(stream->avg_frame_rate) : 0.0;
        probed.sampleRate = parameters->sample_rate;
        probed.channels = parameters->ch_layout.nb_channels;
        // A container need not give a length for each stream; the whole file's stands in then.
        probed.duration = stream->duration > 0 ? stream->duration * av_q2d(stream->time_base) : media.duration;
        const AVRational aspect = av_guess_sample_aspect_ratio(format.get(), format->streams[i], nullptr);
        if (aspect.num > 0 && aspect.den > 0)
            probed.pixelAspect = av_q2d(aspect);
        // Entries are added in the library's stream order, so that a packet's stream_index finds
        // its own entry below.
        media.streams.push_back(probed);
    }
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        ProbedStream& probed = media.streams[packet->stream_index];
        const int64_t timestamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (timestamp != AV_NOPTS_VALUE) {
            const double timeBase = av_q2d(format->streams[packet->stream_index]->time_base);
            const double first = timestamp * timeBase;
            const double end = (timestamp + packet->duration) * timeBase;
            // Packets come in decoding order, which is not display order where pictures are
            // reordered, hence the minimum and maximum. Times 0, 3, 1, 2 at 1/25 s, each one unit
            // long, end at 4/25 = 0.16 s, though the last packet read ends at 0.12 s.
            probed.firstTime = probed.frames == 0 ? first : std::min(probed.firstTime, first);
            probed.endTime = probed.frames == 0 ? end : std::max(probed.endTime, end);
        }
        ++probed.frames;
        av_packet_unref(packet.get());
    }
    return media;
}

namespace {

// The library's error messages while a file is decoded (the log callback is process-wide).
std::mutex g_logLock;
// Borrowed from the living LibraryErrorCollector, null without one; read and set under g_logLock.
std::vector<std::string>* g_logErrors = nullptr;

// Lower levels are graver, so warnings and chatter are dropped. Decoders may log from threads of
// their own, hence the lock around the shared list.
void CollectLibraryErrors(void*, int level, const char* format, va_list arguments)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::lock_guard<std::mutex> hold(g_logLock);
    if (g_logErrors)
        g_logErrors->push_back(line);
}

// Sends the library's error lines to a list for as long as it lives; the list must outlive it. The
// default callback is put back first, and a call still under way then finds either the list or
// null under the lock, not a list that is gone.
class LibraryErrorCollector {
public:
    explicit LibraryErrorCollector(std::vector<std::string>& errors)
    {
        std::lock_guard<std::mutex> hold(g_logLock);
        g_logErrors = &errors;
        av_log_set_callback(CollectLibraryErrors);
    }
    ~LibraryErrorCollector()
    {
        av_log_set_callback(av_log_default_callback);
        std::lock_guard<std::mutex> hold(g_logLock);
        g_logErrors = nullptr;
    }
};

// The sound's samples summed by tenths of a second, for DecodedMedia::soundLevels.
struct SoundLevelSums {
    static constexpr int kSlicesPerSecond = 10;
    std::vector<double> sums;
    std::vector<long long> counts;

    // Sorts each sample by its own time, so a frame may be shared between slices: at 48000 Hz, in
    // a frame starting at 0.95 s, sample 0 falls in slice 9 and sample 4800 (1.05 s) in slice 10.
    void Add(const AVFrame* frame, double start)
    {
        const AVSampleFormat format = static_cast<AVSampleFormat>(frame->format);
        const int channels = frame->ch_layout.nb_channels;
        const bool planar = av_sample_fmt_is_planar(format);
        for (int i = 0; i < frame->nb_samples; ++i) {
            // Rounded down, not towards zero: a sample at -0.05 s gives -0.5, so slice -1, and is
            // skipped instead of being added to slice 0.
            const long slice = std::lround(std::floor((start + double(i) / frame->sample_rate) * kSlicesPerSecond));
            if (slice < 0)
                continue;
            if (static_cast<size_t>(slice) >= sums.size()) {
                sums.resize(slice + 1, 0.0);
                counts.resize(slice + 1, 0);
            }
            for (int c = 0; c < channels; ++c) {
                const uint8_t* data = planar ? frame->extended_data[c] : frame->extended_data[0];
                // Planar sound has one plane per channel; otherwise the channels alternate in one
                // plane, where sample 3 of the second of two channels is at 3 * 2 + 1 = 7.
                const int at = planar ? i : i * channels + c;
                sums[slice] += std::fabs(SampleAt(format, data, at));
                ++counts[slice];
            }
        }
    }

    // Brings integer samples to the range -1 to 1: a 16-bit -16384 gives -0.5, and an 8-bit 192,
    // whose silence lies at 128, gives 0.5. Looking up the packed format lets planar and
    // interleaved sound share the cases.
    static double SampleAt(AVSampleFormat format, const uint8_t* data, int at)
    {
        switch (av_get_packed_sample_fmt(format)) {
        case AV_SAMPLE_FMT_FLT:
            return reinterpret_cast<const float*>(data)[at];
        case AV_SAMPLE_FMT_DBL:
            return reinterpret_cast<const double*>(data)[at];
        case AV_SAMPLE_FMT_S16:
            return reinterpret_cast<const int16_t*>(data)[at] / 32768.0;
        case AV_SAMPLE_FMT_S32:
            return reinterpret_cast<const int32_t*>(data)[at] / 2147483648.0;
        case AV_SAMPLE_FMT_U8:
            return (data[at] - 128) / 128.0;
        default:
            return 0.0;
        }
    }

    // The mean of the absolute values over all channels; a slice no sample fell in gives 0, as
    // silence does.
    std::vector<double> Levels() const
    {
        std::vector<double> levels(sums.size(), 0.0);
        for (size_t i = 0; i < sums.size(); ++i)
            levels[i] = counts[i] > 0 ? sums[i] / counts[i] : 0.0;
        return levels;
    }
};

// Empties the decoder of what it has ready, which may be no frame or several for one packet. The
// loop ends when the decoder wants more input, is drained or fails.
void TakeFrames(AVCodecContext* decoder, AVFrame* frame, AVRational timeBase, DecodedMedia& media, SoundLevelSums& levels)
{
    while (avcodec_receive_frame(decoder, frame) >= 0) {
        // A decoder may patch over damage and still deliver the frame, so success alone does not
        // show it whole.
        if (frame->decode_error_flags || (frame->flags & AV_FRAME_FLAG_CORRUPT))
            media.errors.push_back("a damaged frame");
        const int64_t start = frame->best_effort_timestamp;
        if (decoder->codec_type == AVMEDIA_TYPE_VIDEO) {
            ++media.pictures;
            media.pictureSizes.emplace(frame->width, frame->height);
            if (start != AV_NOPTS_VALUE)
                media.videoEnd = std::max(media.videoEnd, (start + std::max<int64_t>(frame->pkt_duration, 0)) * av_q2d(timeBase));
        } else {
            ++media.soundFrames;
            media.soundShapes.emplace(frame->sample_rate, frame->ch_layout.nb_channels);
            if (start != AV_NOPTS_VALUE && frame->sample_rate > 0) {
                media.audioEnd = std::max(media.audioEnd, start * av_q2d(timeBase) + frame->nb_samples / double(frame->sample_rate));
                levels.Add(frame, start * av_q2d(timeBase));
            }
        }
        av_frame_unref(frame);
    }
}

} // namespace

DecodedMedia DecodeMedia(const std::string& path)
{
    DecodedMedia media;
    // Declared after media, so that it lets go of media.errors before that list can be destroyed.
    LibraryErrorCollector collector(media.errors);
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, nullptr) < 0)
        return media;
    ffmpeg::InputFormatContextPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return media;
    std::map<int, ffmpeg::CodecContextPtr> decoders;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* parameters = format->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO)
            continue;
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
        if (!codec || !decoder || avcodec_parameters_to_context(decoder.get(), parameters) < 0 ||
            avcodec_open2(decoder.get(), codec, nullptr) < 0) {
            // The other streams are still decoded; this one's packets find no decoder below and
            // are passed over.
            media.errors.push_back("no decoder for stream " + std::to_string(i));
            continue;
        }
        decoder->pkt_timebase = format->streams[i]->time_base;
        decoders[static_cast<int>(i)] = std::move(decoder);
    }
    media.opened = true;
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    SoundLevelSums levels;
    int read = 0;
    while ((read = av_read_frame(format.get(), packet.get())) >= 0) {
        const auto found = decoders.find(packet->stream_index);
        if (found != decoders.end()) {
            if (avcodec_send_packet(found->second.get(), packet.get()) < 0)
                media.errors.push_back("a packet the decoder refused");
            // Taken after every packet, as a decoder with frames left waiting may refuse the next
            // one.
            TakeFrames(found->second.get(), frame.get(), format->streams[packet->stream_index]->time_base, media, levels);
        }
        av_packet_unref(packet.get());
    }
    // The loop ends on any negative result; only the end-of-file code means that the whole file
    // was read.
    if (read != AVERROR_EOF)
        media.errors.push_back("reading stopped before the end");
    for (auto& [index, decoder] : decoders) {
        // A null packet tells the decoder that no more will come, and it gives out the frames it
        // held back. Without this the last pictures could be missing from the counts and end
        // times. The levels are worked out only afterwards, to include the last sound.
        avcodec_send_packet(decoder.get(), nullptr);
        TakeFrames(decoder.get(), frame.get(), format->streams[index]->time_base, media, levels);
    }
    media.soundLevels = levels.Levels();
    return media;
}

} // namespace fwtest
