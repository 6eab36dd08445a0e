#include "dvd/DvdSoundTrack.h"

#include "dvd/DvdTimeline.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace fw {

namespace {

constexpr int kBytesPerSample = 2 * 2; // 16-bit stereo
// Sound drifting further than about a sound frame from its due time is set right (a gap filled,
// an overlap dropped); closer is left alone, as the frames' own timestamps are rounded.
constexpr int64_t kLargestDrift = DvdTimeline::kTicksPerSecond * 40 / 1000;
// Silence is handed out in blocks of at most this many samples per channel.
constexpr int kSilenceBlock = 4096;

ffmpeg::BufferRefPtr AllocateSamples(int samplesPerChannel)
{
    const int size = samplesPerChannel * kBytesPerSample;
    ffmpeg::BufferRefPtr buffer(av_buffer_alloc(size + AV_INPUT_BUFFER_PADDING_SIZE));
    if (buffer)
        std::memset(buffer->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return buffer;
}

} // namespace

DvdSoundTrack::DvdSoundTrack(int sampleRate) : m_rate(sampleRate) {}

DvdSoundTrack::~DvdSoundTrack() { av_channel_layout_uninit(&m_inputLayout); }

void DvdSoundTrack::Restart(int64_t startTicks)
{
    m_start = startTicks;
    m_written = 0;
    m_started = false;
    // Whatever the converter buffered belongs to the old position.
    m_resampler.reset();
    m_inputFormat = -1;
}

int64_t DvdSoundTrack::NextTicks() const
{
    return m_start + av_rescale(m_written, DvdTimeline::kTicksPerSecond, m_rate);
}

bool DvdSoundTrack::Configure(const AVFrame& frame)
{
    if (m_resampler && frame.format == m_inputFormat && frame.sample_rate == m_inputRate &&
        av_channel_layout_compare(&frame.ch_layout, &m_inputLayout) == 0)
        return true;
    SwrContext* resampler = nullptr;
    // The library's declaration asks for layouts it may change; it only reads them.
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout input = frame.ch_layout;
    if (swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, m_rate, &input,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0)
        return false;
    m_resampler.reset(resampler);
    if (swr_init(resampler) < 0) {
        m_resampler.reset();
        return false;
    }
    m_inputFormat = frame.format;
    m_inputRate = frame.sample_rate;
    av_channel_layout_uninit(&m_inputLayout);
    av_channel_layout_copy(&m_inputLayout, &frame.ch_layout);
    return true;
}

bool DvdSoundTrack::Add(const AVFrame& frame, int64_t ticks, const Emit& emit)
{
    if (frame.nb_samples <= 0)
        return true;
    if (!Configure(frame))
        return false;
    int skip = 0;
    if (ticks != DvdTimeline::kUnknown) {
        // The first sound after a start is laid exactly; later only a real gap or overlap counts.
        const int64_t drift = ticks - NextTicks();
        const int64_t tolerance = m_started ? kLargestDrift : 0;
        if (drift > tolerance) {
            FillSilenceTo(ticks, emit);
        } else if (drift < -tolerance) {
            const int64_t overlap = av_rescale(-drift, frame.sample_rate, DvdTimeline::kTicksPerSecond);
            if (overlap >= frame.nb_samples)
                return true;
            skip = static_cast<int>(overlap);
        }
    }
    m_started = true;
    // The frame's samples from `skip` on, plane by plane.
    const AVSampleFormat format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format) != 0;
    const int channels = frame.ch_layout.nb_channels;
    const int step = av_get_bytes_per_sample(format) * (planar ? 1 : channels);
    std::vector<const uint8_t*> input(planar ? channels : 1);
    for (size_t plane = 0; plane < input.size(); ++plane)
        input[plane] = frame.extended_data[plane] + size_t(skip) * step;
    Deliver(input.data(), frame.nb_samples - skip, emit);
    return true;
}

void DvdSoundTrack::Deliver(const uint8_t* const* input, int inputSamples, const Emit& emit)
{
    const int room = swr_get_out_samples(m_resampler.get(), inputSamples);
    if (room <= 0)
        return;
    ffmpeg::BufferRefPtr samples = AllocateSamples(room);
    if (!samples)
        return;
    uint8_t* output = samples->data;
    const int converted =
        swr_convert(m_resampler.get(), &output, room, const_cast<const uint8_t**>(input), inputSamples);
    if (converted <= 0)
        return;
    const int64_t ticks = NextTicks();
    m_written += converted;
    emit(std::move(samples), converted * 2, ticks);
}

void DvdSoundTrack::FillSilenceTo(int64_t ticks, const Emit& emit)
{
    int64_t missing = av_rescale(ticks - m_start, m_rate, DvdTimeline::kTicksPerSecond) - m_written;
    if (missing > 0)
        m_started = true;
    while (missing > 0) {
        const int count = static_cast<int>(std::min<int64_t>(missing, kSilenceBlock));
        ffmpeg::BufferRefPtr samples = AllocateSamples(count);
        if (!samples)
            return;
        std::memset(samples->data, 0, count * kBytesPerSample);
        const int64_t at = NextTicks();
        m_written += count;
        missing -= count;
        emit(std::move(samples), count * 2, at);
    }
}

void DvdSoundTrack::Finish(const Emit& emit)
{
    if (m_resampler)
        Deliver(nullptr, 0, emit);
}

} // namespace fw
