#include "player/AudioDevice.h"

#include <cstring>
#include <mutex>

namespace fw {

namespace {

// Starting SDL and changing its output happen under this lock; SDL's own calls are safe from
// any thread otherwise.
std::mutex& SdlLock()
{
    static std::mutex lock;
    return lock;
}

// Under SdlLock(): starts SDL's audio part once; true when some output can be used.
bool StartLocked()
{
    static bool started = false;   // guarded by SdlLock()
    if (started)
        return true;
    // SDL would otherwise turn SIGINT and SIGTERM into its own quit event, and the application
    // would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without any output that starts, the dummy output keeps the player's sound clock running.
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 || SDL_AudioInit("dummy") == 0;
    return started;
}

bool IsDummy(const char* driver) { return driver && std::strcmp(driver, "dummy") == 0; }

} // namespace

bool AudioDevice::StartSdlAudio()
{
    std::lock_guard<std::mutex> hold(SdlLock());
    return StartLocked();
}

const char* AudioDevice::DriverName()
{
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

bool AudioDevice::DriverHasNoDeviceBuffer()
{
    const char* name = DriverName();
    return std::strcmp(name, "dummy") == 0 || std::strcmp(name, "disk") == 0;
}

bool AudioDevice::Open(const SDL_AudioSpec& wanted, SDL_AudioSpec& granted, const char** error, bool fallBackToDummy)
{
    Close();
    std::lock_guard<std::mutex> hold(SdlLock());
    if (StartLocked()) {
        m_id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
        if (m_id == 0 && fallBackToDummy && !IsDummy(SDL_GetCurrentAudioDriver())) {
            // The desktop's output refused (no device, device busy): go on without sound
            // rather than without a clock. The switch is for the rest of the process.
            SDL_AudioQuit();
            if (SDL_AudioInit("dummy") == 0)
                m_id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, 0);
        }
    }
    if (m_id == 0 && error)
        *error = SDL_GetError();
    return m_id != 0;
}

void AudioDevice::Close()
{
    if (m_id == 0)
        return;
    SDL_CloseAudioDevice(m_id);
    m_id = 0;
}

bool AudioDevice::IsWorking() const
{
    return m_id != 0 && SDL_GetAudioDeviceStatus(m_id) != SDL_AUDIO_STOPPED;
}

void AudioDevice::Pause(bool pause)
{
    if (m_id != 0)
        SDL_PauseAudioDevice(m_id, pause ? 1 : 0);
}

} // namespace fw
