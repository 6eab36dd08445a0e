/*
 * Builds small DVD title sets by running ffmpeg and dvdauthor through the shell, and derives split
 * or scrambled variants from them. MakeDvdTitle and MakeDvdTitleOfClips first encode program
 * streams, then let dvdauthor write VIDEO_TS under dir/name, and return the path of its IFO file.
 * That IFO file also serves as the cache mark: once it exists, neither function runs a tool again.
 * The reading, splitting and scrambling functions take the IFO path and find the VOB files beside
 * it by their numbered names.
 */
#include "dvd/support/DvdTitles.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace fwtest {

namespace {

std::string Number(double value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal point a point. With a decimal comma, 1.5 would become
    // "1,5" and read as two entries in the cell list.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

std::string VobName(int part) { return "VTS_01_" + std::to_string(part) + ".VOB"; }

// One MPEG program stream for a DVD of the recipe's kind.
bool MakeProgramStream(const std::string& path, const DvdTitleRecipe& recipe, double seconds,
                       const std::string& pattern = "testsrc")
{
    const std::string size = recipe.pal ? "720x576" : "720x480";
    const std::string rate = recipe.pal ? "25" : "30000/1001";
    std::string command = "VIDEO_FORMAT=" + std::string(recipe.pal ? "PAL" : "NTSC") +
        " ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i '" + pattern + "=size=" + size + ":rate=" + rate +
        recipe.pictureFilter + "'";
    if (!recipe.sound.empty())
        command += " -f lavfi -i sine=frequency=440:sample_rate=48000";
    // Order matters here: -target presets bit rates and codecs, so the recipe's own -b:v and -c:a
    // have to follow it to win.
    command += " -t " + Number(seconds) + " -aspect " + (recipe.wide ? "16:9" : "4:3") + " -target " +
        (recipe.pal ? "pal-dvd" : "ntsc-dvd") + " -b:v " + recipe.videoBitRate;
    command += recipe.sound.empty() ? " -an" : " -ac 2 -c:a " + recipe.sound;
    // Only the compressed formats get a bit rate; that of PCM follows from its sample rate and
    // channels.
    if (recipe.sound == "mp2" || recipe.sound == "ac3")
        command += " -b:a 192k";
    return RunShell(command + " '" + path + "'") == 0;
}

} // namespace

DvdTitleRecipe Recipe(bool pal, bool wide, double seconds, std::vector<double> cells, std::string sound,
                      double secondTitleSeconds)
{
    DvdTitleRecipe recipe;
    recipe.pal = pal;
    recipe.wide = wide;
    recipe.seconds = seconds;
    recipe.cells = std::move(cells);
    recipe.sound = std::move(sound);
    recipe.secondTitleSeconds = secondTitleSeconds;
    return recipe;
}

std::string MakeDvdTitle(const std::string& dir, const std::string& name, const DvdTitleRecipe& recipe)
{
    const fs::path root = fs::path(dir) / name;
    const std::string ifo = (root / "VIDEO_TS" / "VTS_01_0.IFO").string();
    // The recipe is not compared with the existing title, so a name must stand for one recipe
    // within a directory.
    if (fs::exists(ifo))
        return ifo;
    fs::create_directories(root);
    const std::string first = (root / "title1.mpg").string();
    const std::string second = (root / "title2.mpg").string();
    if (!MakeProgramStream(first, recipe, recipe.seconds))
        return "";
    if (recipe.secondTitleSeconds > 0 && !MakeProgramStream(second, recipe, recipe.secondTitleSeconds))
        return "";
    std::string cells;
    // Cell starts {0.0, 1.5} become "0,1.5".
    for (double start : recipe.cells)
        cells += (cells.empty() ? "" : ",") + Number(start);
    const std::string environment = "VIDEO_FORMAT=" + std::string(recipe.pal ? "PAL" : "NTSC") + " ";
    const std::string log = " >> '" + (root / "dvdauthor.log").string() + "' 2>&1";
    // The chapter list belongs to the first title; the second -t opens another title without one.
    std::string titles = " -t -c " + cells + " '" + first + "'";
    if (recipe.secondTitleSeconds > 0)
        titles += " -t '" + second + "'";
    // The first run writes the title set, the second (-T) the disc's table of contents over it, so
    // they can't be swapped. A failure of the first skips the second.
    if (RunShell(environment + "dvdauthor -o '" + root.string() + "'" + titles + log) != 0 ||
        RunShell(environment + "dvdauthor -o '" + root.string() + "' -T" + log) != 0)
        return "";
    // The streams are only input for dvdauthor. Removing the second is harmless when it was never
    // made.
    fs::remove(first);
    fs::remove(second);
    return fs::exists(ifo) ? ifo : "";
}

std::string MakeDvdTitleOfClips(const std::string& dir, const std::string& name, const std::vector<double>& clips)
{
    const fs::path root = fs::path(dir) / name;
    const std::string ifo = (root / "VIDEO_TS" / "VTS_01_0.IFO").string();
    if (fs::exists(ifo))
        return ifo;
    fs::create_directories(root);
    std::string vobs;
    for (size_t i = 0; i < clips.size(); ++i) {
        const std::string clip = (root / ("clip" + std::to_string(i) + ".mpg")).string();
        // Each clip is encoded by a run of its own, which is what makes its timestamps start
        // again.
        if (!MakeProgramStream(clip, DvdTitleRecipe {}, clips[i], i % 2 == 0 ? "testsrc" : "testsrc2"))
            return "";
        vobs += "        <vob file=\"" + clip + "\" />\n";
    }
    const std::string xml = (root / "title.xml").string();
    // All clips go into one pgc, so they play as one title.
    WriteFileBytes(xml, "<dvdauthor dest=\"" + root.string() + "\">\n  <vmgm />\n  <titleset>\n    <titles>\n"
                        "      <pgc>\n" + vobs + "      </pgc>\n    </titles>\n  </titleset>\n</dvdauthor>\n");
    if (RunShell("VIDEO_FORMAT=PAL dvdauthor -x '" + xml + "' >> '" + (root / "dvdauthor.log").string() + "' 2>&1") != 0)
        return "";
    for (size_t i = 0; i < clips.size(); ++i)
        fs::remove(root / ("clip" + std::to_string(i) + ".mpg"));
    return fs::exists(ifo) ? ifo : "";
}

std::string ReadFileBytes(const std::string& path)
{
    // A file that can't be opened gives an empty string, the same as an empty file.
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of this statement, so a tool started next finds the
    // whole file.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadTitleVobs(const std::string& ifoPath)
{
    const fs::path folder = fs::path(ifoPath).parent_path();
    std::string bytes;
    // Counting starts at 1 because VTS_01_0.VOB is for menus, and ends at the first number without
    // a file.
    for (int part = 1; fs::exists(folder / VobName(part)); ++part)
        bytes += ReadFileBytes((folder / VobName(part)).string());
    return bytes;
}

std::string CopySplitTitle(const std::string& ifoPath, const std::string& folder, int parts)
{
    fs::create_directories(folder);
    const std::string copy = (fs::path(folder) / "VTS_01_0.IFO").string();
    fs::copy_file(ifoPath, copy, fs::copy_options::overwrite_existing);
    const std::string vobs = ReadTitleVobs(ifoPath);
    const size_t sectors = vobs.size() / kDvdSector;
    size_t start = 0;
    for (int part = 1; part <= parts; ++part) {
        // Multiplying before dividing spreads the remainder: 10 sectors in 3 parts end at 3, 6 and
        // 10, giving 3, 3 and 4 sectors.
        const size_t end = part == parts ? sectors : sectors * part / parts;
        WriteFileBytes((fs::path(folder) / VobName(part)).string(),
                       vobs.substr(start * kDvdSector, (end - start) * kDvdSector));
        start = end;
    }
    return copy;
}

void ScrambleSectors(const std::string& ifoPath, size_t first, size_t count)
{
    const std::string vob = (fs::path(ifoPath).parent_path() / VobName(1)).string();
    std::string bytes = ReadFileBytes(vob);
    // A range reaching past the end of the file stops at its last whole sector.
    for (size_t sector = first; sector < first + count && (sector + 1) * kDvdSector <= bytes.size(); ++sector) {
        unsigned char* data = reinterpret_cast<unsigned char*>(&bytes[sector * kDvdSector]);
        // After the pack header: PES packets; set the scrambling bits of those that carry media.
        size_t position = 14 + (data[13] & 0x07);
        // Position + 6 must stay inside the sector, as the flags byte there is read below. A
        // packet at 14 with length bytes 07 EC (2028) moves position to 14 + 6 + 2028 = 2048,
        // which ends the loop.
        while (position + 6 < kDvdSector && data[position] == 0 && data[position + 1] == 0 && data[position + 2] == 1) {
            const int id = data[position + 3];
            const size_t length = (size_t(data[position + 4]) << 8) | data[position + 5];
            // Private stream 1, audio and video packets qualify; navigation and padding packets
            // keep their bytes. The top bits 10 confirm an MPEG-2 header, so 0x81 becomes 0x91.
            // The payload itself is not changed.
            if ((id == 0xbd || (id >= 0xc0 && id <= 0xef)) && (data[position + 6] & 0xc0) == 0x80)
                data[position + 6] |= 0x10;
            position += 6 + length;
        }
    }
    // The file is changed in place, so scrambling a cached title would affect each later user of
    // it; work on a copy.
    WriteFileBytes(vob, bytes);
}

} // namespace fwtest
