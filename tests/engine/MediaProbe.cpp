#include "engine/MediaProbe.h"

#include "media/FFmpeg.h"

#include <algorithm>

namespace fwtest {

std::string ProbedMedia::Tag(const std::string& key) const
{
    for (const auto& [name, value] : tags)
        if (name == key)
            return value;
    return {};
}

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
    if (avformat_open_input(&raw, ("file:" + path).c_str(), nullptr, nullptr) < 0)
        return media;
    ffmpeg::InputFormatContextPtr format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return media;
    media.opened = true;
    media.format = format->iformat->name;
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
        probed.duration = stream->duration > 0 ? stream->duration * av_q2d(stream->time_base) : media.duration;
        const AVRational aspect = av_guess_sample_aspect_ratio(format.get(), format->streams[i], nullptr);
        if (aspect.num > 0 && aspect.den > 0)
            probed.pixelAspect = av_q2d(aspect);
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
            probed.firstTime = probed.frames == 0 ? first : std::min(probed.firstTime, first);
            probed.endTime = probed.frames == 0 ? end : std::max(probed.endTime, end);
        }
        ++probed.frames;
        av_packet_unref(packet.get());
    }
    return media;
}

} // namespace fwtest
