#pragma once
// The player's offscreen picture: 24 bits per pixel, each pixel lying in memory as blue, green,
// red, rows `pitch` bytes apart (the width times 3 rounded up to a multiple of 4). A playback
// draws every picture into its surface; a copy of it goes to the playback's picture sink
// (PictureSink.h) each time a new picture is on show.
//
// Each playback has one surface slot, a PlayerScreen: the surface its owner makes (Playback::Init,
// the `screen` of avp_init) and releases (Playback::Deinit), and the lock that guards it: ScreenLock
// below, or Playback::Lock/Unlock (avp_lock/avp_unlock), which take the same lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace fw {

struct PlayerSurface {
    PlayerSurface(int width, int height);

    int w = 0;
    int h = 0;
    int pitch = 0;
    std::vector<uint8_t> pixels;   // pitch * h bytes, black when made

    // The bytes of a row of `width` pixels: width * 3 rounded up to a multiple of 4.
    static int PitchFor(int width) { return (width * 3 + 3) / 4 * 4; }
};

// One playback's surface and the lock that guards it and its pixels.
class PlayerScreen {
public:
    PlayerScreen() = default;
    PlayerScreen(const PlayerScreen&) = delete;
    PlayerScreen& operator=(const PlayerScreen&) = delete;

    // The lock itself, for Playback::Lock and Unlock, which hold it across two calls.
    std::mutex& Mutex() { return m_lock; }
    // The surface; only while the caller holds Mutex().
    PlayerSurface* SurfaceWhileLocked() const { return m_surface.get(); }

private:
    friend class ScreenLock;
    std::mutex m_lock;
    std::unique_ptr<PlayerSurface> m_surface;   // guarded by m_lock
};

// Holds a screen's lock for its lifetime and gives its surface (null when there is none). While
// it is held the surface is neither drawn into by another thread nor released.
class ScreenLock {
public:
    explicit ScreenLock(PlayerScreen& screen);
    ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    PlayerSurface* Surface() const;
    // Replaces the surface (null releases it). Only Playback::Init and Deinit do this.
    void Replace(std::unique_ptr<PlayerSurface> surface);

private:
    PlayerScreen& m_screen;
    std::lock_guard<std::mutex> m_hold;
};

} // namespace fw
