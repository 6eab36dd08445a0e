#pragma once
// DVD title sets made with the ffmpeg tool and dvdauthor: a few seconds of test pictures and a
// tone, PAL or NTSC, 4:3 or 16:9, in as many cells as asked; and damaged copies of them.

#include <string>
#include <vector>

namespace fwtest {

struct DvdTitleRecipe {
    bool pal = true;
    bool wide = false;                  // 16:9, else 4:3
    double seconds = 3.0;
    std::vector<double> cells = {0.0};  // where each cell (chapter) starts, in seconds
    std::string sound = "ac3";          // "ac3", "mp2", "pcm_dvd", or "" for none
    double secondTitleSeconds = 0.0;    // a second title (program chain) of this length, if not 0
    std::string videoBitRate = "2M";    // the MPEG-2 video's bit rate
    std::string pictureFilter;          // filters after the test pattern (",noise=alls=20:allf=t")
};

// A recipe of the shape most tests need.
DvdTitleRecipe Recipe(bool pal, bool wide, double seconds, std::vector<double> cells, std::string sound,
                      double secondTitleSeconds = 0.0);

// Makes the title set in `dir`/`name` (once: an existing one is kept) and returns the path of its
// VIDEO_TS/VTS_01_0.IFO; empty when the tools failed.
std::string MakeDvdTitle(const std::string& dir, const std::string& name, const DvdTitleRecipe& recipe);

// A title set of one title whose cells are separate clips, each with its own clock starting
// again from the same time (as on discs assembled from several recordings): `clips` gives each
// clip's seconds; the pictures alternate between two test patterns. PAL, 4:3, AC-3 sound.
std::string MakeDvdTitleOfClips(const std::string& dir, const std::string& name, const std::vector<double>& clips);

// Copies the title set's information file and VOB data into `folder`, its VOB data split into
// `parts` files VTS_01_1.VOB... at sector boundaries; returns the new information file's path.
std::string CopySplitTitle(const std::string& ifoPath, const std::string& folder, int parts);

// The title set's VOB data (all VTS_01_n.VOB files joined), and the sector size.
std::string ReadTitleVobs(const std::string& ifoPath);
constexpr size_t kDvdSector = 2048;

// Marks the packets of every sector in [first, first + count) of the title's first VOB file as
// scrambled, as an encrypted disc's are.
void ScrambleSectors(const std::string& ifoPath, size_t first, size_t count);

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace fwtest
