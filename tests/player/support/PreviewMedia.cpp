/*
 * Makes the media files that the player tests play, and reads back which picture is on display.
 * IndexedPictures draws each picture's number as ten upright bands, one bit a band, white for 1;
 * the index readers sample the middle of every band and put the number together again. Band
 * layout, bit order and sampling positions therefore have to change together. The readers of the
 * current screen hold the player's lock while they look at the pixels, and give -1 when there is
 * none to look at.
 */
#include "player/support/PreviewMedia.h"
#include "player/PlayerInterface.h"
#include "support/TestEnv.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace fwtest {

std::string IndexedPictures(int seconds, int width, int height)
{
    char arguments[512];
    // N is the picture's number and X*10/W the band, the lowest bit at the left: picture 5 has its
    // first and third bands white. Ten bits count up to 1023, after which the numbers repeat. The
    // commas inside the expression are escaped, or the filter parser would split there. The
    // closing space lets callers append further options.
    std::snprintf(arguments, sizeof arguments,
                  "-f lavfi -t %d -i \"color=c=black:s=%dx%d:r=%d,format=yuv420p,"
                  "geq=lum='if(bitand(N\\,pow(2\\,floor(X*10/W)))\\,235\\,16)':cb=128:cr=128\" ",
                  seconds, width, height, kIndexedRate);
    return arguments;
}

std::string Tone(int seconds, int sampleRate)
{
    return "-f lavfi -t " + std::to_string(seconds) + " -i sine=frequency=440:sample_rate=" + std::to_string(sampleRate) + " ";
}

namespace {
const std::string kPictureCoding = "-c:v mpeg4 -q:v 2 -g " + std::to_string(kIndexedGop) + " ";
}

std::string PreviewMedia::Clip(int seconds) const
{
    return MakeMedia(dir, "clip" + std::to_string(seconds) + ".mp4",
                     IndexedPictures(seconds) + Tone(seconds) + kPictureCoding + "-c:a aac");
}

std::string PreviewMedia::OneKeyPicture(int seconds) const
{
    // With 600 pictures between key pictures and a threshold that no scene change reaches, a clip
    // of up to 600 pictures has its one key picture at the start.
    return MakeMedia(dir, "onekey" + std::to_string(seconds) + ".mp4",
                     IndexedPictures(seconds) + Tone(seconds) + "-c:v mpeg4 -q:v 2 -g 600 -sc_threshold 1000000000 -c:a aac");
}

std::string PreviewMedia::PicturesOnly(int seconds) const
{
    return MakeMedia(dir, "pictures" + std::to_string(seconds) + ".mp4", IndexedPictures(seconds) + kPictureCoding);
}

std::string PreviewMedia::SoundOnly(int seconds) const
{
    return MakeMedia(dir, "sound" + std::to_string(seconds) + ".wav", Tone(seconds) + "-c:a pcm_s16le");
}

std::string PreviewMedia::Mp3(int seconds) const
{
    return MakeMedia(dir, "sound" + std::to_string(seconds) + ".mp3", Tone(seconds) + "-c:a libmp3lame -b:a 64k");
}

std::string PreviewMedia::LateStart(int seconds) const
{
    // The offset makes the file's timestamps begin about 30 seconds in instead of near zero.
    return MakeMedia(dir, "late" + std::to_string(seconds) + ".ts",
                     IndexedPictures(seconds) + Tone(seconds) + kPictureCoding + "-c:a mp2 -output_ts_offset 30 -f mpegts");
}

std::string PreviewMedia::UnknownLength(int seconds) const
{
    // A bare H.264 stream has no container around it that could state a duration.
    return MakeMedia(dir, "raw" + std::to_string(seconds) + ".h264",
                     IndexedPictures(seconds) + "-c:v libx264 -preset ultrafast -g 10 -f h264");
}

std::string PreviewMedia::SoundStartsLater() const
{
    // -itsoffset acts on the input that follows it, here the tone; PicturesStartLater puts it
    // before the pictures. The later -t 4 belongs to the output and cuts the delayed stream, which
    // would run to 5.5 seconds.
    return MakeMedia(dir, "latesound.mkv", IndexedPictures(4) + "-itsoffset 1.5 " + Tone(4) + "-t 4 " + kPictureCoding + "-c:a aac");
}

std::string PreviewMedia::PicturesStartLater() const
{
    return MakeMedia(dir, "latepictures.mkv", "-itsoffset 1.5 " + IndexedPictures(4) + Tone(4) + "-t 4 " + kPictureCoding + "-c:a aac");
}

std::string PreviewMedia::SizeChange() const
{
    const std::string small = MakeMedia(dir, "small.ts", IndexedPictures(1) + "-c:v mpeg2video -q:v 2 -g 5 -f mpegts");
    const std::string large = MakeMedia(dir, "large.ts", IndexedPictures(1, 320, 240) + "-c:v mpeg2video -q:v 2 -g 5 -f mpegts");
    const std::string joined = dir + "/sizechange.ts";
    // MPEG transport streams can be joined byte after byte, so the picture size changes in the
    // middle of one file.
    RunShell("cat '" + small + "' '" + large + "' > '" + joined + "'");
    return joined;
}

std::string PreviewMedia::TurnedQuarter() const
{
    const std::string upright = PicturesOnly(2);
    // The coded pictures are copied as they are; only the rotation tag is added, and turning is
    // left to the player.
    return MakeMedia(dir, "turned.mp4", "-i '" + upright + "' -c copy -metadata:s:v:0 rotate=90");
}

std::string PreviewMedia::Red(int width, int height) const
{
    return MakeMedia(dir, "red" + std::to_string(width) + "x" + std::to_string(height) + ".mp4",
                     "-f lavfi -t 1 -i color=c=red:s=" + std::to_string(width) + "x" + std::to_string(height) +
                         ":r=25 -c:v mpeg4 -q:v 1 -pix_fmt yuv420p");
}

std::string PreviewMedia::Corrupt() const
{
    const std::string path = dir + "/corrupt.mp4";
    // The fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 200000; ++i)
        out.put(static_cast<char>(random() & 0xff));
    return path;
}

std::string PreviewMedia::TextFile() const
{
    const std::string path = dir + "/notes.avi";
    std::ofstream(path) << "These are not moving pictures.\n";
    return path;
}

int IndexOn(const fw::PlayerSurface& surface)
{
    if (surface.w <= 0 || surface.h <= 0)
        return -1;
    // Where the player puts a 4:3 picture: as high as the surface, or as wide when that is too
    // wide, centred.
    const float aspect = static_cast<float>(kIndexedWidth) / kIndexedHeight;
    int height = surface.h;
    // Clears the bit worth 2, so 214 becomes 212 while 160 stays. The sampling below relies on
    // this matching the player's own placing.
    int width = static_cast<int>(static_cast<float>(height) * aspect) & ~2;
    if (width > surface.w) {
        width = surface.w;
        height = static_cast<int>(static_cast<float>(width) / aspect) & ~2;
    }
    const int left = (surface.w - width) / 2;
    const int middle = (surface.h - height) / 2 + height / 2;
    const unsigned char* row = surface.pixels.data() + static_cast<size_t>(middle) * surface.pitch;
    int index = 0;
    for (int bit = 0; bit < 10; ++bit) {
        // The middle of the band: at a width of 160 the bands are 16 wide and are sampled at 8, 24
        // and so on up to 152, well away from edges blurred by coding or scaling.
        const int x = left + (2 * bit + 1) * width / 20;
        if (row[x * 3 + 1] > 128)
            index |= 1 << bit;
    }
    return index;
}

int ShownIndex()
{
    const unsigned char* pixels = avp_lock();
    const fw::PlayerSurface* surface = fw::LockedScreen();
    const int index = pixels && surface ? IndexOn(*surface) : -1;
    avp_unlock();
    return index;
}

int ShownIndexTurned()
{
    const unsigned char* pixels = avp_lock();
    const fw::PlayerSurface* surface = fw::LockedScreen();
    int index = -1;
    if (pixels && surface && surface->w > 0 && surface->h > 0) {
        // Turned, the picture is 3:4.
        const float aspect = static_cast<float>(kIndexedHeight) / kIndexedWidth;
        int height = surface->h;
        int width = static_cast<int>(static_cast<float>(height) * aspect) & ~2;
        if (width > surface->w) {
            width = surface->w;
            height = static_cast<int>(static_cast<float>(width) / aspect) & ~2;
        }
        const int centre = (surface->w - width) / 2 + width / 2;
        const int top = (surface->h - height) / 2;
        index = 0;
        for (int bit = 0; bit < 10; ++bit) {
            // The bands now lie across the picture with the lowest bit at the bottom. At a height
            // of 120 and top 0, bit 0 is read at row 119 - 6 = 113 and bit 9 at row 119 - 114 = 5.
            const int y = top + height - 1 - (2 * bit + 1) * height / 20;
            if (pixels[static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(centre) * 3 + 1] > 128)
                index |= 1 << bit;
        }
    }
    avp_unlock();
    return index;
}

double SurfaceBrightness()
{
    const unsigned char* pixels = avp_lock();
    const fw::PlayerSurface* surface = fw::LockedScreen();
    // Stays -1 without a surface, which no real mean can be, as a black one gives 0. The mean
    // takes in every byte of the surface, bars beside the picture included.
    double mean = -1;
    if (pixels && surface && !surface->pixels.empty()) {
        double sum = 0;
        for (unsigned char value : surface->pixels)
            sum += value;
        mean = sum / static_cast<double>(surface->pixels.size());
    }
    avp_unlock();
    return mean;
}

int BmpIndex(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M')
        return -1;
    const int width = bmp[18] | bmp[19] << 8;
    const int height = bmp[22] | bmp[23] << 8;
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Checked before a row is touched, so a file cut short gives -1 instead of a read past its
    // end.
    if (bmp.size() < 54 + stride * height)
        return -1;
    const unsigned char* row = bmp.data() + 54 + stride * static_cast<size_t>(height / 2);
    int index = 0;
    for (int bit = 0; bit < 10; ++bit) {
        // The division comes before the * 3, so the offset falls on a whole pixel: at width 160,
        // bit 1 is column 24 and its green byte is at 73.
        if (row[(2 * bit + 1) * width / 20 * 3 + 1] > 128)
            index |= 1 << bit;
    }
    return index;
}

} // namespace fwtest
