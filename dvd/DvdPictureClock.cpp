/*
 * Turns slot numbers into due times measured from one start, so the rounding of one slot never
 * carries into the next; Restart resets the count that FillUntil advances.
 */
#include "dvd/DvdPictureClock.h"

#include "dvd/DvdTimeline.h"

namespace fw {

DvdPictureClock::DvdPictureClock(AVRational rate)
    : m_rate(rate), m_halfSlot(av_rescale(DvdTimeline::kTicksPerSecond, rate.den, 2 * int64_t(rate.num)))
{
}

void DvdPictureClock::Restart(int64_t startTicks)
{
    m_start = startTicks;
    m_next = 0;
}

int64_t DvdPictureClock::SlotTicks(int64_t index) const
{
    return m_start + av_rescale(index, DvdTimeline::kTicksPerSecond * m_rate.den, m_rate.num);
}

void DvdPictureClock::FillUntil(int64_t ticks, const std::function<void(int64_t)>& slot)
{
    // At 25 pictures a second half a slot is 1800 ticks, so slot 0 goes out once `ticks` passes
    // start + 1800.
    while (NextSlotTicks() + m_halfSlot < ticks) {
        slot(NextSlotTicks());
        ++m_next;
    }
}

} // namespace fw
