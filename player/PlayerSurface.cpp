/*
 * Makes the zero-filled pixel buffer and the scoped lock through which a screen's surface is
 * reached or replaced.
 */
#include "player/PlayerSurface.h"

#include <memory>

namespace fw {

// Negative sizes count as 0. Width 5 gives a pitch of 16: 15 bytes of pixels, 1 of padding.
PlayerSurface::PlayerSurface(int width, int height)
    : w(width > 0 ? width : 0), h(height > 0 ? height : 0), pitch(PitchFor(w)),
      pixels(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0)
{
}

ScreenLock::ScreenLock(PlayerScreen& screen) : m_screen(screen), m_hold(screen.m_lock) {}

ScreenLock::~ScreenLock() = default;

PlayerSurface* ScreenLock::Surface() const { return m_screen.m_surface.get(); }

void ScreenLock::Replace(std::unique_ptr<PlayerSurface> surface) { m_screen.m_surface = std::move(surface); }

} // namespace fw
