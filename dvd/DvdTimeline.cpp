/*
 * Turns MPEG timestamps into title time by adding a timestamp's distance from its cell's origin to
 * that cell's start. Enter moves the current cell on and remembers the one before, so that
 * TitleTicks can weigh both clocks. TicksInCell needs the cell's origin to be set first.
 */
#include "dvd/DvdTimeline.h"

#include "ffmpeg/FFmpeg.h"

#include <cmath>
#include <cstdlib>

namespace fw {

static_assert(DvdTimeline::kUnknown == AV_NOPTS_VALUE, "an unknown time is FFmpeg's");

namespace {

// MPEG timestamps have 33 bits and wrap; a difference is taken the short way round.
int64_t TimestampDifference(int64_t later, int64_t earlier)
{
    constexpr int64_t kWrap = int64_t(1) << 33;
    int64_t difference = (later - earlier) % kWrap;
    // Timestamp 1000 with origin 2^33 - 500 differs by 1500 - 2^33, which becomes 1500.
    if (difference >= kWrap / 2)
        difference -= kWrap;
    else if (difference < -kWrap / 2)
        difference += kWrap;
    return difference;
}

} // namespace

DvdTimeline::DvdTimeline(const DvdTitle& title) : m_origins(title.cells.size(), kUnknown)
{
    for (size_t i = 0; i <= title.cells.size(); ++i)
        m_starts.push_back(std::llround(title.CellStart(i) * kTicksPerSecond));
}

void DvdTimeline::SetCellOrigin(size_t cell, int64_t firstPts) { m_origins[cell] = firstPts; }

// Entering the same cell again leaves m_previous alone, so late packets of the cell before still
// find their clock.
void DvdTimeline::Enter(size_t cell, bool afterSeek)
{
    if (afterSeek)
        m_previous = SIZE_MAX;
    else if (cell != m_current)
        m_previous = m_current;
    m_current = cell;
}

int64_t DvdTimeline::TicksInCell(size_t cell, int64_t pts) const
{
    return m_starts[cell] + TimestampDifference(pts, m_origins[cell]);
}

int64_t DvdTimeline::TitleTicks(int64_t pts, int64_t near)
{
    if (pts == kUnknown)
        return kUnknown;
    // A cell whose first navigation packet was never seen takes its clock from its first packet.
    if (!HasCellOrigin(m_current))
        m_origins[m_current] = pts;
    const int64_t ticks = TicksInCell(m_current, pts);
    if (near == kUnknown || m_previous == SIZE_MAX || !HasCellOrigin(m_previous))
        return ticks;
    const int64_t before = TicksInCell(m_previous, pts);
    // With `near` 892000, times of 895000 (previous) and 1795000 (current) give 895000; a tie goes
    // to the current cell.
    return std::abs(before - near) < std::abs(ticks - near) ? before : ticks;
}

} // namespace fw
