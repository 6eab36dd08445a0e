#pragma once
// One DVD title set as libdvdread reads it from a folder: its titles (program chains) with their
// cells, its picture and sound attributes, where its VOBUs start, and its title VOB sectors.

#include "dvd/DvdOpenFault.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

// A stretch of a title: sectors of the title set's VOB files (counted over all of them) and
// how long it plays.
struct DvdCell {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0; // included
    double seconds = 0.0;
    uint32_t SectorCount() const { return lastSector - firstSector + 1; }
};

// The cells a title plays, in playing order, and when each starts.
struct DvdTitle {
    std::vector<DvdCell> cells;
    double Seconds() const;
    // Seconds of the title before cell `index`.
    double CellStart(size_t index) const;
};

class DvdTitleSet {
public:
    // The MPEG stream id of a sound track as the "mpeg" demuxer numbers it, or kNoSound.
    static constexpr int kNoSound = -1;

    ~DvdTitleSet();
    DvdTitleSet(const DvdTitleSet&) = delete;
    DvdTitleSet& operator=(const DvdTitleSet&) = delete;

    // Reads the title set whose information file is `ifoPath` (a "VTS_nn_0.IFO", in any letter
    // case, with its VOB files "VTS_nn_1.VOB"... beside it). Null when it cannot be read, with
    // `error` saying why in words for the user and `fault` (when given) its kind.
    static std::unique_ptr<DvdTitleSet> Open(const std::string& ifoPath, std::string& error,
                                             DvdOpenFault* fault = nullptr);

    int Number() const { return m_number; }
    size_t TitleCount() const;
    // The cells title `index` (0 = first) plays from angle `angle` (1 = first). False, with
    // `error`, when there is no such title or angle or the title has no cells.
    bool Title(size_t index, int angle, DvdTitle& title, std::string& error) const;
    // The MPEG stream id of sound track `track` (0 = first) of title `index`: kNoSound when the
    // title set has no sound at all; false, with `error`, when the track does not exist.
    bool SoundStreamId(size_t index, int track, int& streamId, std::string& error) const;

    int Width() const;
    int Height() const;
    bool IsPal() const;
    // 1 for 4:3 pictures, 2 for 16:9.
    int Ratio() const;

    // The first sector of the VOBU that holds `sector` (the sector itself when the title set
    // keeps no map of its VOBUs).
    uint32_t VobuStartOf(uint32_t sector) const;

    // How many sectors the title VOB files hold, counted over all of them.
    int64_t SectorCount() const { return m_sectorCount; }
    // Why the title VOB files hold fewer sectors than `needed`, in words for the user.
    std::string ShortfallText(int64_t needed) const;
    // Reads `count` sectors from `first` into `buffer`; the number read (0 at the end), -1 when
    // reading fails.
    int ReadSectors(uint32_t first, int count, uint8_t* buffer);

private:
    struct Handles;

    DvdTitleSet();
    bool Read(const std::string& ifoPath, std::string& error, DvdOpenFault& fault);
    // The VOB file name of part `part` (1 = first), in the letter case of the information file.
    std::string VobName(int part) const;

    std::string m_folder;
    std::string m_ifoName;
    int m_number = 0;
    int64_t m_sectorCount = 0;
    int m_vobParts = 0;
    std::unique_ptr<Handles> m_handles; // libdvdread's reader, information and VOB files
};

} // namespace fw
