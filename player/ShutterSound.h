#pragma once
// The snapshot's shutter sound: a short AIFF file (16-bit PCM) played through SDL's sound
// output without waiting for it. The output is held only while the sound plays: a thread of the
// sound's own closes it once the sound has played out, so that a playback that starts later has
// the output to itself (some outputs, SDL's "dummy" among them, take one device at a time).

#include "player/AudioDevice.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fw {

class ShutterSound {
public:
    ShutterSound() = default;
    // Cuts a sound still playing short, as Stop.
    ~ShutterSound() { Stop(); }
    ShutterSound(const ShutterSound&) = delete;
    ShutterSound& operator=(const ShutterSound&) = delete;

    // Reads the AIFF file at `path` (the bytes the kernel takes); false, with no sound, when
    // it is missing or is no 16-bit PCM AIFF.
    bool Load(const std::string& path);
    bool IsOk() const { return !m_samples.empty(); }
    // Starts the sound and returns at once; a sound still playing starts again. Nothing without
    // a loaded sound or any sound output (also when the output takes one device at a time and a
    // playback holds it).
    void Play();
    // Cuts a sound still playing short and closes the output at once; nothing when none plays.
    // A playback about to start calls it so that the output is free for it.
    void Stop();
    // The sound plays and holds the output.
    bool IsSounding() const;

    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    // The samples in the machine's byte order, channels interleaved.
    const std::vector<int16_t>& Samples() const { return m_samples; }

    // The AIFF reading on its own: the 16-bit samples of an AIFF file's bytes; false when they
    // are none.
    static bool ParseAiff(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& channels, int& sampleRate);

private:
    // The closer thread: waits until the queued sound has played out (or Stop asks), then closes
    // the output.
    void CloseWhenPlayedOut(double seconds);

    std::vector<int16_t> m_samples;
    int m_channels = 0;
    int m_sampleRate = 0;
    // Opened by Play on the calling thread before the closer starts, closed by the closer; Play
    // and Stop touch it again only after the closer has ended.
    AudioDevice m_device;
    std::thread m_closer;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stopAsked = false;   // guarded by m_lock: the closer closes at once
    bool m_sounding = false;    // guarded by m_lock: the output is open for the sound
};

} // namespace fw
