#pragma once
// The player's offscreen picture: 24 bits per pixel, each pixel lying in memory as blue, green,
// red, rows `pitch` bytes apart (the width times 3 rounded up to a multiple of 4). The player
// draws every picture into it; the video panels copy it onto the screen.
//
// There is one such surface per process, the `screen` that avp_init makes and avp_deinit
// releases. It and its pixels are guarded by the surface lock: ScreenLock below, or
// avp_lock/avp_unlock, which take the same lock.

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

// Holds the surface lock for its lifetime and gives the current surface (null when there is
// none). While it is held the surface is neither drawn into by another thread nor released.
class ScreenLock {
public:
    ScreenLock();
    ~ScreenLock();
    ScreenLock(const ScreenLock&) = delete;
    ScreenLock& operator=(const ScreenLock&) = delete;

    PlayerSurface* Surface() const;
    // Replaces the surface (null releases it). Only avp_init and avp_deinit do this.
    void Replace(std::unique_ptr<PlayerSurface> surface);

    // The lock itself, for avp_lock and avp_unlock, which hold it across two calls.
    static std::mutex& Mutex();
    // The surface; only while the caller holds Mutex().
    static PlayerSurface* SurfaceWhileLocked();

private:
    std::lock_guard<std::mutex> m_hold;
};

} // namespace fw
