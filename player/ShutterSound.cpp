#include "player/ShutterSound.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fw {

namespace {

uint32_t Big32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The 80-bit extended float of AIFF's sample rate.
double Extended80(const uint8_t* p)
{
    const int exponent = ((p[0] & 0x7f) << 8) | p[1];
    uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa = (mantissa << 8) | p[2 + i];
    if (exponent == 0 && mantissa == 0)
        return 0;
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (p[0] & 0x80) ? -value : value;
}

} // namespace

bool ShutterSound::ParseAiff(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& channels, int& sampleRate)
{
    samples.clear();
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "FORM", 4) != 0 || std::memcmp(bytes.data() + 8, "AIFF", 4) != 0)
        return false;
    int bits = 0;
    uint32_t frames = 0;
    const uint8_t* sound = nullptr;
    size_t soundBytes = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const uint32_t size = Big32(chunk + 4);
        if (size > bytes.size() - at - 8)
            return false;
        if (std::memcmp(chunk, "COMM", 4) == 0 && size >= 18) {
            channels = Big16(chunk + 8);
            frames = Big32(chunk + 10);
            bits = Big16(chunk + 14);
            sampleRate = static_cast<int>(Extended80(chunk + 16) + 0.5);
        } else if (std::memcmp(chunk, "SSND", 4) == 0 && size >= 8) {
            const uint32_t offset = Big32(chunk + 8);
            if (offset > size - 8)
                return false;
            sound = chunk + 16 + offset;
            soundBytes = size - 8 - offset;
        }
        at += 8 + size + (size & 1);
    }
    if (!sound || bits != 16 || channels < 1 || channels > 2 || sampleRate < 1000 || sampleRate > 192000)
        return false;
    const size_t count = std::min<size_t>(soundBytes / 2, static_cast<size_t>(frames) * channels);
    samples.resize(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(Big16(sound + 2 * i));
    return !samples.empty();
}

bool ShutterSound::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ParseAiff(bytes, m_samples, m_channels, m_sampleRate)) {
        m_samples.clear();
        return false;
    }
    return true;
}

void ShutterSound::Play()
{
    if (!IsOk())
        return;
    // A sound still playing starts again, on an output of its own.
    Stop();
    SDL_AudioSpec wanted{};
    wanted.freq = m_sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(m_channels);
    wanted.samples = 1024;
    wanted.callback = nullptr;   // the sound is queued
    SDL_AudioSpec granted{};
    if (!m_device.Open(wanted, granted, nullptr, false))
        return;
    SDL_QueueAudio(m_device.Id(), m_samples.data(), static_cast<Uint32>(m_samples.size() * sizeof(int16_t)));
    m_device.Pause(false);
    // What the device still holds once the queue is empty plays after it.
    const double bufferSeconds = granted.freq > 0 ? static_cast<double>(granted.samples) / granted.freq : 0.1;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = false;
        m_sounding = true;
    }
    try {
        m_closer = std::thread(&ShutterSound::CloseWhenPlayedOut, this, bufferSeconds);
    } catch (const std::system_error&) {
        // Without a closer the sound is cut off rather than the output kept.
        m_device.Close();
        std::lock_guard<std::mutex> hold(m_lock);
        m_sounding = false;
    }
}

void ShutterSound::CloseWhenPlayedOut(double bufferSeconds)
{
    using namespace std::chrono;
    // A device that stops taking sound (lost, or an output that does not pull) still gives the
    // output back: after twice the sound's length and a second at the most.
    const double soundSeconds = static_cast<double>(m_samples.size()) / (m_channels * m_sampleRate);
    const auto latest = steady_clock::now() + duration<double>(2 * soundSeconds + 1.0);
    std::unique_lock<std::mutex> hold(m_lock);
    while (!m_stopAsked && SDL_GetQueuedAudioSize(m_device.Id()) > 0 && steady_clock::now() < latest)
        m_wake.wait_for(hold, milliseconds(10));
    if (!m_stopAsked)
        m_wake.wait_for(hold, duration<double>(bufferSeconds + 0.05), [this] { return m_stopAsked; });
    // Closing waits for SDL's thread; nothing else uses the device meanwhile.
    hold.unlock();
    m_device.Close();
    hold.lock();
    m_sounding = false;
}

void ShutterSound::Stop()
{
    if (!m_closer.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopAsked = true;
    }
    m_wake.notify_all();
    m_closer.join();
}

bool ShutterSound::IsSounding() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sounding;
}

} // namespace fw
