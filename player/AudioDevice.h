#pragma once
// Sound output through SDL. SDL's audio part is started once per process, with no signal
// handlers of its own (the application keeps its usual answer to SIGINT and SIGTERM) and no
// video part. When the desktop gives no sound device, the player must still run: opening falls
// back to SDL's "dummy" output, which takes sound at the pace of a real device and plays
// nothing.

#include <SDL2/SDL.h>

namespace fw {

// One open SDL output device; closed when the object goes. Closing waits until the device's
// callback (if any) has returned, so whatever the callback reads may be freed afterwards.
class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default output for `wanted` exactly as asked (SDL converts to what the device
    // takes). On success `granted` holds what was opened, the device is paused (silent, its
    // callback not yet called) and the result is true. Without a usable device, and with
    // `fallBackToDummy`, the "dummy" output is taken for the rest of the process (which closes
    // other open devices); false when that fails too, with SDL's reason in `error`.
    bool Open(const SDL_AudioSpec& wanted, SDL_AudioSpec& granted, const char** error, bool fallBackToDummy = true);
    // The device is open and still playing or paused (SDL may have lost it).
    bool IsWorking() const;
    void Close();
    bool IsOpen() const { return m_id != 0; }
    SDL_AudioDeviceID Id() const { return m_id; }
    // Starts (false) or pauses (true) the callback.
    void Pause(bool pause);

    // Starts SDL's audio part unless that has happened; false when no output at all can be used.
    static bool StartSdlAudio();
    // The name of the output in use ("alsa", "pulseaudio", "dummy", "disk"...), or "" before
    // StartSdlAudio.
    static const char* DriverName();
    // True for outputs that take sound without playing it in real time through a device
    // buffer ("dummy", "disk"): the sound handed over is the sound being played.
    static bool DriverHasNoDeviceBuffer();

private:
    SDL_AudioDeviceID m_id = 0;
};

} // namespace fw
