#pragma once
// A title's decoded sound as 16-bit stereo at one sample rate, laid on the title's clock: it starts
// exactly at the time it is given, a gap in the sound becomes silence and sound that overlaps
// what was delivered is dropped, so that sample n always plays at start + n / rate.

#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <functional>

namespace fw {

class DvdSoundTrack {
public:
    // A block of interleaved samples (left first; the buffer is padded for decoders), how many
    // samples it holds over both channels, and its title time in 90 kHz ticks.
    using Emit = std::function<void(ffmpeg::BufferRefPtr samples, int sampleCount, int64_t ticks)>;

    explicit DvdSoundTrack(int sampleRate);
    ~DvdSoundTrack();
    DvdSoundTrack(const DvdSoundTrack&) = delete;
    DvdSoundTrack& operator=(const DvdSoundTrack&) = delete;

    // The next sample is due at `startTicks`; sound buffered before is dropped.
    void Restart(int64_t startTicks);
    // Decoded sound whose first sample is due at `ticks` (unknown: right after the last).
    // False when the sound cannot be converted (out of memory, a layout the converter refuses).
    bool Add(const AVFrame& frame, int64_t ticks, const Emit& emit);
    // Silence up to `ticks`, when the sound delivered so far ends before it.
    void FillSilenceTo(int64_t ticks, const Emit& emit);
    // Delivers what the converter still holds.
    void Finish(const Emit& emit);

    int64_t NextTicks() const;
    int SampleRate() const { return m_rate; }

private:
    bool Configure(const AVFrame& frame);
    void Deliver(const uint8_t* const* input, int inputSamples, const Emit& emit);

    int m_rate;
    int64_t m_start = 0;
    int64_t m_written = 0;   // samples per channel since the start
    bool m_started = false;  // whether the first sound since the start was laid down
    ffmpeg::ResamplerPtr m_resampler;
    // What the converter was set up for.
    int m_inputRate = 0;
    int m_inputFormat = -1;
    AVChannelLayout m_inputLayout {};
};

} // namespace fw
