#include "preview/PlayerSurface.h"

#include <memory>

namespace fw {

namespace {

// The surface lock, and the process's one surface (`screen`), which it guards.
struct Screen {
    std::mutex lock;
    std::unique_ptr<PlayerSurface> surface;   // guarded by lock
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

} // namespace

PlayerSurface::PlayerSurface(int width, int height)
    : w(width > 0 ? width : 0), h(height > 0 ? height : 0), pitch(PitchFor(w)),
      pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0)
{
}

ScreenLock::ScreenLock() : m_hold(TheScreen().lock) {}

ScreenLock::~ScreenLock() = default;

PlayerSurface* ScreenLock::Surface() const { return TheScreen().surface.get(); }

void ScreenLock::Replace(std::unique_ptr<PlayerSurface> surface) { TheScreen().surface = std::move(surface); }

std::mutex& ScreenLock::Mutex() { return TheScreen().lock; }

PlayerSurface* ScreenLock::SurfaceWhileLocked() { return TheScreen().surface.get(); }

} // namespace fw
