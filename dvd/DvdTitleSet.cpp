/*
 * Opens a DVD title set through libdvdread and answers questions about it from the tables of its
 * information file. Open builds the object and lets Read fill it: the file name gives the title
 * set number, then the folder, the information file and the VOB files are opened in that order,
 * each needed by what follows. The other methods rely on a successful Read and use the handles it
 * left without opening anything again. Title turns a program chain into a list of sector ranges,
 * and ReadSectors fetches sectors by the same numbering, counted over the VOB files together.
 */
#include "dvd/DvdTitleSet.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <mutex>

namespace fw {

namespace {

constexpr int kMostVobParts = 9; // VTS_nn_1.VOB to VTS_nn_9.VOB

// libdvdread's notices (no decryption library, no device name...) say nothing a user of a
// folder of title files needs; failures are reported in our own words.
void IgnoreLibraryNotice(void*, dvd_logger_level_t, const char*, va_list) {}

// Each half of the byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int FromBcd(uint8_t value) { return (value >> 4) * 10 + (value & 0x0f); }

// A DVD time is a count of frames: 25 a second, or 30 nominal ones of 1001/30000 s each.
double Seconds(const dvd_time_t& time)
{
    const int64_t wholeSeconds = (FromBcd(time.hour) * 60 + FromBcd(time.minute)) * 60 + FromBcd(time.second);
    const int frames = FromBcd(time.frame_u & 0x3f);
    // The top two bits of frame_u tell the rate and the low six hold the frames in BCD. With 10
    // whole seconds and frame_u 0xd2, the rate bits are 3 and the frames 12, so the time is (300 +
    // 12) * 1001 / 30000 = 10.4104 s.
    if ((time.frame_u >> 6) == 3)
        return (wholeSeconds * 30 + frames) * 1001.0 / 30000.0;
    return wholeSeconds + frames / 25.0;
}

std::string FileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A bare file name lies in the current folder, "."; a file directly under the root keeps "/",
// where cutting at the slash would leave an empty path.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The title set number of an information file named "VTS_nn_0.IFO" (any letter case), else 0.
int TitleSetNumber(const std::string& name)
{
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The length is tested first, so that the fixed positions read after it exist. "vts_02_0.ifo"
    // gives 2; "VTS_00_0.IFO" gives 0 and is therefore refused like a name of another form.
    if (upper.size() != 12 || upper.compare(0, 4, "VTS_") != 0 || upper.compare(6, 6, "_0.IFO") != 0 ||
        !std::isdigit(static_cast<unsigned char>(upper[4])) || !std::isdigit(static_cast<unsigned char>(upper[5])))
        return 0;
    return (upper[4] - '0') * 10 + (upper[5] - '0');
}

bool FileExists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

double DvdTitle::Seconds() const { return CellStart(cells.size()); }

// An index past the last cell gives the whole length, which is how Seconds gets its result.
double DvdTitle::CellStart(size_t index) const
{
    double seconds = 0.0;
    for (size_t i = 0; i < index && i < cells.size(); ++i)
        seconds += cells[i].seconds;
    return seconds;
}

// Owns what Read opened. Read may stop after any step, so each handle is closed only if it is set,
// and the reader goes last because the other two were opened from it.
struct DvdTitleSet::Handles {
    dvd_reader_t* reader = nullptr;
    ifo_handle_t* info = nullptr;
    dvd_file_t* vobs = nullptr;

    ~Handles()
    {
        if (vobs)
            DVDCloseFile(vobs);
        if (info)
            ifoClose(info);
        if (reader)
            DVDClose(reader);
    }
    // Null for an index past the table or a set without one; Title and SoundStreamId both test for
    // it and report it as an error.
    const pgc_t* Pgc(size_t index) const
    {
        if (!info->vts_pgcit || index >= info->vts_pgcit->nr_of_pgci_srp)
            return nullptr;
        return info->vts_pgcit->pgci_srp[index].pgc;
    }
};

DvdTitleSet::DvdTitleSet() : m_handles(std::make_unique<Handles>()) {}

DvdTitleSet::~DvdTitleSet() = default;

std::unique_ptr<DvdTitleSet> DvdTitleSet::Open(const std::string& ifoPath, std::string& error, DvdOpenFault* fault)
{
    std::unique_ptr<DvdTitleSet> set(new DvdTitleSet());
    DvdOpenFault kind = DvdOpenFault::None;
    if (!set->Read(ifoPath, error, kind)) {
        if (fault)
            *fault = kind;
        return nullptr;
    }
    return set;
}

// Returns at the first step that fails, with `error` and `fault` set; handles opened up to then
// are released with the object.
bool DvdTitleSet::Read(const std::string& ifoPath, std::string& error, DvdOpenFault& fault)
{
    m_ifoName = FileName(ifoPath);
    m_folder = FolderOf(ifoPath);
    m_number = TitleSetNumber(m_ifoName);
    if (m_number == 0) {
        error = "\"" + m_ifoName + "\" is not the information file of a DVD title set (VTS_nn_0.IFO)";
        fault = DvdOpenFault::NotTitleSetInfo;
        return false;
    }
    {
        // libdvdread sets up its process-wide reading functions when a reader opens.
        static std::mutex openLock;
        const std::lock_guard<std::mutex> lock(openLock);
        static const dvd_logger_cb quiet = {IgnoreLibraryNotice};
        m_handles->reader = DVDOpen2(nullptr, &quiet, m_folder.c_str());
    }
    if (!m_handles->reader) {
        error = "the folder \"" + m_folder + "\" cannot be read as a DVD";
        fault = DvdOpenFault::InfoUnreadable;
        return false;
    }
    m_handles->info = ifoOpen(m_handles->reader, m_number);
    // Width, Height, IsPal, Ratio and SoundStreamId use vtsi_mat without testing it, so a set
    // without one must be refused here.
    if (!m_handles->info || !m_handles->info->vtsi_mat || TitleCount() == 0) {
        error = "\"" + m_ifoName + "\" is not a DVD title set's information file, or it is damaged";
        fault = DvdOpenFault::InfoUnreadable;
        return false;
    }
    m_handles->vobs = DVDOpenFile(m_handles->reader, m_number, DVD_READ_TITLE_VOBS);
    if (!m_handles->vobs) {
        error = "the title set has no video files: " + VobName(1) + " is missing";
        fault = DvdOpenFault::VideoFilesMissing;
        return false;
    }
    // A negative size, the library's sign of failure, becomes 0 sectors, and ReadSectors then
    // reports the end at once.
    m_sectorCount = std::max<int64_t>(DVDFileSize(m_handles->vobs), 0);
    dvd_stat_t parts {};
    m_vobParts = DVDFileStat(m_handles->reader, m_number, DVD_READ_TITLE_VOBS, &parts) == 0 ? parts.nr_parts : 1;
    return true;
}

size_t DvdTitleSet::TitleCount() const
{
    const ifo_handle_t* info = m_handles->info;
    return info && info->vts_pgcit ? info->vts_pgcit->nr_of_pgci_srp : 0;
}

bool DvdTitleSet::Title(size_t index, int angle, DvdTitle& title, std::string& error) const
{
    title.cells.clear();
    const pgc_t* pgc = m_handles->Pgc(index);
    if (!pgc) {
        error = "the title set has " + std::to_string(TitleCount()) + " title(s); title " +
            std::to_string(index + 1) + " does not exist";
        return false;
    }
    if (angle < 1) {
        error = "angle " + std::to_string(angle) + " does not exist";
        return false;
    }
    // A title without angle blocks has one angle, so asking it for angle 2 fails below.
    int anglesSeen = 1;
    for (int i = 0; i < pgc->nr_of_cells && pgc->cell_playback; ++i) {
        const cell_playback_t& cell = pgc->cell_playback[i];
        int angleOfCell = 1;
        if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK) {
            // The cells of an angle block follow each other, one per angle.
            int first = i;
            // Walks back to the block's first cell; its mark also separates two blocks that touch.
            // If cells 4 to 6 form a block, cell 6 stops at 4 and is angle 6 - 4 + 1 = 3.
            while (first > 0 && pgc->cell_playback[first].block_mode != BLOCK_MODE_FIRST_CELL &&
                   pgc->cell_playback[first - 1].block_type == BLOCK_TYPE_ANGLE_BLOCK)
                --first;
            angleOfCell = i - first + 1;
            anglesSeen = std::max(anglesSeen, angleOfCell);
        }
        // Cells outside angle blocks pass here and are played whatever the angle.
        if (cell.block_type == BLOCK_TYPE_ANGLE_BLOCK && angleOfCell != angle)
            continue;
        // SectorCount subtracts unsigned numbers, so a range that ends before it starts could wrap
        // to a huge count.
        if (cell.last_sector < cell.first_sector)
            continue;
        title.cells.push_back(DvdCell {cell.first_sector, cell.last_sector, Seconds(cell.playback_time)});
    }
    if (angle > anglesSeen) {
        error = "title " + std::to_string(index + 1) + " has " + std::to_string(anglesSeen) + " angle(s); angle " +
            std::to_string(angle) + " does not exist";
        title.cells.clear();
        return false;
    }
    if (title.cells.empty()) {
        error = "title " + std::to_string(index + 1) + " has no video to play";
        return false;
    }
    return true;
}

// True with kNoSound means the title plays silently, which is no error. A set without sound tracks
// answers so for whatever track is asked, before the track number is checked.
bool DvdTitleSet::SoundStreamId(size_t index, int track, int& streamId, std::string& error) const
{
    streamId = kNoSound;
    const vtsi_mat_t& attributes = *m_handles->info->vtsi_mat;
    // The library's attribute and control arrays have 8 entries, so a larger count in the file
    // must not widen the range accepted for `track`.
    const int tracks = std::min<int>(attributes.nr_of_vts_audio_streams, 8);
    if (tracks == 0)
        return true;
    const pgc_t* pgc = m_handles->Pgc(index);
    if (track < 0 || track >= tracks || !pgc) {
        error = "the title has " + std::to_string(tracks) + " sound track(s); track " + std::to_string(track + 1) +
            " does not exist";
        return false;
    }
    const uint16_t control = pgc->audio_control[track];
    // A track the title does not play (bit 15 clear) leaves the title silent.
    if (!(control & 0x8000))
        return true;
    // The stream number comes from bits 8 to 10 and need not equal `track`: a control word of
    // 0x8100 on an AC-3 track gives stream 1 and id 0x81.
    const int stream = (control >> 8) & 0x07;
    switch (attributes.vts_audio_attr[track].audio_format) {
    case 0: streamId = 0x80 + stream; break;   // AC-3
    case 2:
    case 3: streamId = 0x1c0 + stream; break;  // MPEG audio
    case 4: streamId = 0xa0 + stream; break;   // linear PCM
    case 6: streamId = 0x88 + stream; break;   // DTS
    default: break;
    }
    return true;
}

int DvdTitleSet::Width() const
{
    switch (m_handles->info->vtsi_mat->vts_video_attr.picture_size) {
    case 0: return 720;
    case 1: return 704;
    default: return 352;
    }
}

int DvdTitleSet::Height() const
{
    const int full = IsPal() ? 576 : 480;
    // Size 3 has half the lines, 288 or 240; Width gives 352 for it as for size 2.
    return m_handles->info->vtsi_mat->vts_video_attr.picture_size == 3 ? full / 2 : full;
}

bool DvdTitleSet::IsPal() const { return m_handles->info->vtsi_mat->vts_video_attr.video_format == 1; }

int DvdTitleSet::Ratio() const { return m_handles->info->vtsi_mat->vts_video_attr.display_aspect_ratio == 3 ? 2 : 1; }

uint32_t DvdTitleSet::VobuStartOf(uint32_t sector) const
{
    const vobu_admap_t* map = m_handles->info->vts_vobu_admap;
    if (!map || !map->vobu_start_sectors || map->last_byte + 1 < VOBU_ADMAP_SIZE)
        return sector;
    // last_byte is the offset of the table's last byte, so one more is its length; what remains
    // after the header is four bytes an entry.
    const size_t count = (map->last_byte + 1 - VOBU_ADMAP_SIZE) / 4;
    const uint32_t* begin = map->vobu_start_sectors;
    // Finds the first start beyond `sector` and steps back one, which needs the map in ascending
    // order. With starts 0, 200 and 450, sector 300 finds 450 and gives 200; sector 200 gives
    // itself.
    const uint32_t* after = std::upper_bound(begin, begin + count, sector);
    return after == begin ? sector : *(after - 1);
}

std::string DvdTitleSet::ShortfallText(int64_t needed) const
{
    // A file beyond the next part shows a gap rather than a short end: with 2 parts counted and
    // part 4 present, part 3 is named as missing.
    for (int part = m_vobParts + 2; part <= kMostVobParts; ++part) {
        if (FileExists(m_folder + "/" + VobName(part)))
            return VobName(m_vobParts + 1) + " is missing";
    }
    return "the title's video files end early: they hold " + std::to_string(m_sectorCount) + " of the " +
        std::to_string(needed) + " sectors it needs (" + VobName(m_vobParts) + " is cut short, or " +
        VobName(m_vobParts + 1) + " is missing)";
}

int DvdTitleSet::ReadSectors(uint32_t first, int count, uint8_t* buffer)
{
    if (count <= 0 || first >= m_sectorCount)
        return 0;
    // The test above keeps this difference positive; a request reaching past the end is shortened
    // to what is there.
    count = static_cast<int>(std::min<int64_t>(count, m_sectorCount - first));
    const ssize_t read = DVDReadBlocks(m_handles->vobs, static_cast<int>(first), static_cast<size_t>(count), buffer);
    return read < 0 ? -1 : static_cast<int>(read);
}

std::string DvdTitleSet::VobName(int part) const
{
    // The last letter of the information file's name decides: "vts_01_0.ifo" leads to
    // "vts_01_1.vob".
    const bool lowerCase = std::islower(static_cast<unsigned char>(m_ifoName.back()));
    return m_ifoName.substr(0, 7) + std::to_string(part) + (lowerCase ? ".vob" : ".VOB");
}

} // namespace fw
