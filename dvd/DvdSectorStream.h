#pragma once
// The sectors a DVD title plays, one cell after the other, as one stream of bytes that the
// "mpeg" demuxer reads through an I/O context of its own.

#include "dvd/DvdTitleSet.h"
#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <vector>

namespace fw {

class DvdSectorStream {
public:
    static constexpr int kSectorSize = 2048;

    // Streams the cells of `title` out of `set`, which must outlive the stream. `interrupt` (may
    // be null) is asked before every read; when it answers non-zero reading stops.
    DvdSectorStream(DvdTitleSet& set, const DvdTitle& title, const AVIOInterruptCB* interrupt);
    DvdSectorStream(const DvdSectorStream&) = delete;
    DvdSectorStream& operator=(const DvdSectorStream&) = delete;

    // The I/O context to read from; null when it could not be made (out of memory).
    AVIOContext* Io() const { return m_io.get(); }

    // Sectors of the stream ("title sectors") and where each cell begins among them.
    int64_t SectorCount() const { return m_cellStarts.back(); }
    int64_t CellStartSector(size_t cell) const { return m_cellStarts[cell]; }
    // The cell title sector `sector` lies in (the last cell for sectors past the end).
    size_t CellAt(int64_t sector) const;

    // True when the last read stopped at a sector with scrambled packets: the title is encrypted.
    bool MetScrambledSector() const { return m_scrambled; }
    // Reading goes on elsewhere: what stopped it before no longer counts.
    void ForgetFailure() { m_scrambled = false; }
    // Whether the packets of one sector are scrambled (CSS-encrypted discs mark them so).
    static bool IsScrambled(const uint8_t* sector);

private:
    static int ReadThunk(void* self, uint8_t* buffer, int size);
    static int64_t SeekThunk(void* self, int64_t offset, int whence);
    int Read(uint8_t* buffer, int size);
    int64_t Seek(int64_t offset, int whence);
    // Reads whole sectors from title sector `sector` on, stopping at the end of its cell.
    int ReadRun(int64_t sector, int count, uint8_t* buffer);

    DvdTitleSet& m_set;
    std::vector<DvdCell> m_cells;
    std::vector<int64_t> m_cellStarts; // one more than cells: the last is the sector count
    AVIOInterruptCB m_interrupt {};
    int64_t m_position = 0;            // bytes
    bool m_scrambled = false;
    std::vector<uint8_t> m_sector;     // for reads that do not cover whole sectors
    ffmpeg::IOContextPtr m_io;
};

} // namespace fw
