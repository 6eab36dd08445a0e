#pragma once
// Pictures at a steady rate out of a stream whose pictures come at their own: output slot k is
// due at start + k / rate, and each slot shows the newest picture due no later than the slot's
// middle, so pictures repeat or drop to keep the rate.

#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <functional>

namespace fw {

class DvdPictureClock {
public:
    // `rate` in pictures per second; times in 90 kHz ticks.
    explicit DvdPictureClock(AVRational rate);

    // The first slot is due at `startTicks`.
    void Restart(int64_t startTicks);
    // Hands `slot` every slot, in order, whose middle lies before `ticks`.
    void FillUntil(int64_t ticks, const std::function<void(int64_t slotTicks)>& slot);

    int64_t NextSlotTicks() const { return SlotTicks(m_next); }
    int64_t HalfSlot() const { return m_halfSlot; }
    AVRational Rate() const { return m_rate; }

private:
    int64_t SlotTicks(int64_t index) const;

    AVRational m_rate;
    int64_t m_halfSlot;
    int64_t m_start = 0;
    int64_t m_next = 0;
};

} // namespace fw
