#pragma once
// The snapshot's shutter sound: a short AIFF file (16-bit PCM) played through SDL's sound
// output without waiting for it.

#include "player/AudioDevice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fw {

class ShutterSound {
public:
    ShutterSound() = default;
    ShutterSound(const ShutterSound&) = delete;
    ShutterSound& operator=(const ShutterSound&) = delete;

    // Reads the AIFF file at `path` (the bytes the kernel takes); false, with no sound, when
    // it is missing or is no 16-bit PCM AIFF.
    bool Load(const std::string& path);
    bool IsOk() const { return !m_samples.empty(); }
    // Starts the sound and returns at once; a sound still playing starts again. Nothing without
    // a loaded sound or any sound output.
    void Play();

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    // The samples in the machine's byte order, channels interleaved.
    const std::vector<int16_t>& Samples() const { return m_samples; }

    // The AIFF reading on its own: the 16-bit samples of an AIFF file's bytes; false when they
    // are none.
    static bool ParseAiff(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& channels, int& sampleRate);

private:
    std::vector<int16_t> m_samples;
    int m_channels = 0;
    int m_sampleRate = 0;
    AudioDevice m_device;
};

} // namespace fw
