/*
 * Makes cells that may lie apart in the VOB files look like one run of bytes to FFmpeg. FFmpeg
 * calls the two thunks, which pass on to Read and Seek; both work on m_position, a byte offset
 * into the joined cells. Read cuts each request into ReadRun calls, which turn title sectors into
 * VOB sectors through m_cellStarts and check what they got for scrambling.
 */
#include "dvd/DvdSectorStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fw {

namespace {

// Large reads keep the number of calls into libdvdread small; a multiple of the sector size.
constexpr int kBufferSectors = 32;

} // namespace

DvdSectorStream::DvdSectorStream(DvdTitleSet& set, const DvdTitle& title, const AVIOInterruptCB* interrupt)
    : m_set(set), m_cells(title.cells), m_sector(kSectorSize)
{
    // Running totals: cells of 10 and 5 sectors give 0, 10, 15.
    m_cellStarts.push_back(0);
    for (const DvdCell& cell : m_cells)
        m_cellStarts.push_back(m_cellStarts.back() + cell.SectorCount());
    if (interrupt)
        m_interrupt = *interrupt;
    const int size = kBufferSectors * kSectorSize;
    auto* buffer = static_cast<uint8_t*>(av_malloc(size));
    if (!buffer)
        return;
    m_io.reset(avio_alloc_context(buffer, size, 0, this, &DvdSectorStream::ReadThunk, nullptr,
                                  &DvdSectorStream::SeekThunk));
    // The context takes the buffer over only when it is made; otherwise it is still ours to free.
    if (!m_io)
        av_free(buffer);
}

size_t DvdSectorStream::CellAt(int64_t sector) const
{
    // The closing total is left out of the search, so with starts 0, 10, 15 sector 10 gives cell
    // 1, and so does sector 15 or anything beyond.
    const auto after = std::upper_bound(m_cellStarts.begin(), m_cellStarts.end() - 1, sector);
    const ptrdiff_t cell = (after - m_cellStarts.begin()) - 1;
    return static_cast<size_t>(std::clamp<ptrdiff_t>(cell, 0, static_cast<ptrdiff_t>(m_cells.size()) - 1));
}

bool DvdSectorStream::IsScrambled(const uint8_t* sector)
{
    // A pack: header (14 bytes and stuffing), then PES packets; an MPEG-2 PES header's flags
    // byte carries the scrambling control bits.
    if (sector[0] != 0 || sector[1] != 0 || sector[2] != 1 || sector[3] != 0xba || (sector[4] & 0xc0) != 0x40)
        return false;
    int position = 14 + (sector[13] & 0x07);
    // Keeps packet[6], the flags byte read below, inside the sector.
    while (position + 6 < kSectorSize) {
        const uint8_t* packet = sector + position;
        if (packet[0] != 0 || packet[1] != 0 || packet[2] != 1)
            return false;
        const int streamId = packet[3];
        const int length = (packet[4] << 8) | packet[5];
        const bool media = streamId == 0xbd || (streamId >= 0xc0 && streamId <= 0xef);
        // The top bits 10 mark an MPEG-2 PES header; without them the next two bits are no
        // scrambling control.
        if (media && (packet[6] & 0xc0) == 0x80 && (packet[6] & 0x30) != 0)
            return true;
        // The length field doesn't count the six bytes up to and including itself.
        position += 6 + length;
    }
    return false;
}

int DvdSectorStream::ReadThunk(void* self, uint8_t* buffer, int size)
{
    return static_cast<DvdSectorStream*>(self)->Read(buffer, size);
}

int64_t DvdSectorStream::SeekThunk(void* self, int64_t offset, int whence)
{
    return static_cast<DvdSectorStream*>(self)->Seek(offset, whence);
}

int DvdSectorStream::ReadRun(int64_t sector, int count, uint8_t* buffer)
{
    const size_t cell = CellAt(sector);
    const int64_t leftInCell = m_cellStarts[cell + 1] - sector;
    // The next cell may start elsewhere in the VOBs, so a run never crosses over: 32 sectors asked
    // for at sector 8 of a 10-sector cell become 2.
    count = static_cast<int>(std::min<int64_t>(count, leftInCell));
    const uint32_t vobSector = m_cells[cell].firstSector + static_cast<uint32_t>(sector - m_cellStarts[cell]);
    const int read = m_set.ReadSectors(vobSector, count, buffer);
    for (int i = 0; i < read; ++i) {
        if (IsScrambled(buffer + i * kSectorSize)) {
            // The sectors before it are good; the next read starts at the scrambled one.
            if (i > 0)
                return i;
            m_scrambled = true;
            return AVERROR(EACCES);
        }
    }
    // The title set was checked to hold every sector of its cells: a short read is a fault.
    return read > 0 ? read : AVERROR(EIO);
}

int DvdSectorStream::Read(uint8_t* buffer, int size)
{
    if (m_interrupt.callback && m_interrupt.callback(m_interrupt.opaque))
        return AVERROR_EXIT;
    const int64_t end = SectorCount() * kSectorSize;
    int done = 0;
    while (done < size && m_position < end) {
        const int64_t sector = m_position / kSectorSize;
        const int offset = static_cast<int>(m_position % kSectorSize);
        int copied = 0;
        if (offset == 0 && size - done >= kSectorSize) {
            const int read = ReadRun(sector, (size - done) / kSectorSize, buffer + done);
            // Bytes already copied are handed over first; m_position then stands at the sector
            // that failed, so the next call tries it again and reports the error itself.
            if (read < 0)
                return done > 0 ? done : read;
            copied = read * kSectorSize;
        } else {
            const int read = ReadRun(sector, 1, m_sector.data());
            if (read < 0)
                return done > 0 ? done : read;
            // At position 2058 the offset is 10, so at most 2038 bytes come from this sector and
            // the next round starts on a boundary.
            copied = std::min(kSectorSize - offset, size - done);
            std::memcpy(buffer + done, m_sector.data() + offset, copied);
        }
        done += copied;
        m_position += copied;
    }
    return done > 0 ? done : AVERROR_EOF;
}

int64_t DvdSectorStream::Seek(int64_t offset, int whence)
{
    const int64_t end = SectorCount() * kSectorSize;
    // AVSEEK_FORCE is a flag added to `whence` and has to go before the comparison.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return end;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += m_position;
        break;
    case SEEK_END:
        offset += end;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    // A position past the end is accepted; Read then answers end of file.
    m_position = offset;
    return m_position;
}

} // namespace fw
