#pragma once
// The title's own clock. A DVD title's packets carry MPEG timestamps (90 kHz) that may restart at
// every cell; title time counts from the title's start over the lengths of its cells. A cell's
// clock is known from its first VOBU: the start presentation time in its navigation packet.

#include "dvd/DvdTitleSet.h"

#include <cstdint>
#include <climits>
#include <vector>

namespace fw {

class DvdTimeline {
public:
    static constexpr int64_t kTicksPerSecond = 90000;
    static constexpr int64_t kUnknown = INT64_MIN; // FFmpeg's AV_NOPTS_VALUE

    explicit DvdTimeline(const DvdTitle& title);

    // Cell `cell` shows the picture stamped `firstPts` at its start.
    void SetCellOrigin(size_t cell, int64_t firstPts);
    bool HasCellOrigin(size_t cell) const { return m_origins[cell] != kUnknown; }
    // Packets read from here on belong to `cell`; `afterSeek` forgets the cell read before.
    void Enter(size_t cell, bool afterSeek = false);

    // The title time of MPEG timestamp `pts`, in ticks from the title's start (kUnknown stays
    // kUnknown). Packets of the cell before the current one, which the demuxer hands out a little
    // late, keep that cell's clock: of the two cells' times, the one nearer `near` (the time of the
    // stream's packet before, if known) is taken.
    int64_t TitleTicks(int64_t pts, int64_t near = kUnknown);
    // The title time in cell `cell` of MPEG timestamp `pts`, given the cell's origin.
    int64_t TicksInCell(size_t cell, int64_t pts) const;

    int64_t CellStartTicks(size_t cell) const { return m_starts[cell]; }
    int64_t EndTicks() const { return m_starts.back(); }
    size_t CurrentCell() const { return m_current; }

private:

    std::vector<int64_t> m_starts;  // per cell, plus the title's end
    std::vector<int64_t> m_origins; // MPEG timestamp at each cell's start, or kUnknown
    size_t m_current = 0;
    size_t m_previous = SIZE_MAX;
};

} // namespace fw
