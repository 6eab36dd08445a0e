/*
 * Turns a decoded picture into a BMP file. write_bitmap_file checks its arguments, picks the
 * output width, lets ConvertToBgr scale the picture, turns it when asked, and passes the rows
 * through EncodeBmp to WriteFileWhole. The stretch comes before the turn because the aspect
 * describes the unturned picture. Rows are padded to BmpStride until TurnPicture packs them tight;
 * EncodeBmp takes either layout through its row pitch.
 */
#include "player/BitmapWriter.h"
#include "media/PathName.h"
#include "player/PlayerFlags.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace {

// The 14-byte file header plus the info header; the pixels start right behind, so this is also the
// data offset stored at byte 10.
constexpr int kHeaderBytes = 54;
constexpr int kInfoHeaderBytes = 40;

// Stores byte by byte, so the file is the same whatever the machine's byte order; `out` must
// already reach past `at`.
void PutLittle16(std::vector<uint8_t>& out, size_t at, uint16_t value)
{
    out[at] = static_cast<uint8_t>(value & 0xff);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLittle32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>((value >> (8 * i)) & 0xff);
}

// Integer division rounds the row up to a multiple of 4: width 5 needs 15 bytes and gets 16, width
// 4 stays at 12.
int BmpStride(int width) { return (width * 3 + 3) / 4 * 4; }

// The picture as blue, green, red rows of BmpStride(outWidth) bytes (padding zero).
bool ConvertToBgr(const AVFrame* picture, int width, int height, AVPixelFormat format, int outWidth,
                  std::vector<uint8_t>& bgr)
{
    ffmpeg::ScalerPtr scaler(sws_getContext(width, height, format, outWidth, height, AV_PIX_FMT_BGR24,
                                            SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler)
        return false;
    const int stride = BmpStride(outWidth);
    bgr.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    uint8_t* target[4] = {bgr.data(), nullptr, nullptr, nullptr};
    const int targetStride[4] = {stride, 0, 0, 0};
    // sws_scale returns the number of rows it produced; fewer than `height` counts as a failure.
    return sws_scale(scaler.get(), picture->data, picture->linesize, 0, height, target, targetStride) == height;
}

bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        // A write may take only part of the data, so the loop goes on from where it stopped; a
        // signal before any byte was written just repeats the call.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// A name for a temporary file beside `path`: hidden, in the same folder, so that renaming it
// over the path is one step of the file system.
std::string TemporaryNameBeside(const std::string& path, unsigned int salt)
{
    const std::string name = fw::FileNameOf(path);
    // For "/a/x.bmp" and salt 0x1f the result is "/a/.x.bmp.0000001f"; a bare name gives an empty
    // folder and stays relative.
    const std::string folder = path.substr(0, path.size() - name.size());   // with its last '/'
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x", salt);
    return folder + "." + name + suffix;
}

} // namespace

namespace fw {

int SnapshotWidth(int width, int height, float aspect, bool dvdTitle)
{
    if (!dvdTitle)
        return width;
    const int stretched = static_cast<int>(static_cast<float>(height) * aspect);
    // The product is cut to a whole number before rounding up: height 480 at 1.7778 gives 853,
    // then 856.
    return (stretched + 3) / 4 * 4;
}

float ShownShape(int width, int height, float sampleAspect)
{
    // The small tolerance treats a ratio that is 1 but for float rounding as square, which spares
    // the picture a needless rescale.
    if (width <= 0 || height <= 0 || sampleAspect <= 0.0f || std::fabs(sampleAspect - 1.0f) < 1e-4f)
        return 0.0f;
    // For example, 720 x 576 with a sample aspect of 16/15 is shown at about 1.333.
    return sampleAspect * static_cast<float>(width) / static_cast<float>(height);
}

std::vector<uint8_t> EncodeBmp(const uint8_t* bgr, int rowPitch, int width, int height)
{
    const int stride = BmpStride(width);
    const size_t pixelBytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    std::vector<uint8_t> out(kHeaderBytes + pixelBytes, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutLittle32(out, 2, static_cast<uint32_t>(kHeaderBytes + pixelBytes));
    PutLittle32(out, 10, kHeaderBytes);
    PutLittle32(out, 14, kInfoHeaderBytes);
    PutLittle32(out, 18, static_cast<uint32_t>(width));
    PutLittle32(out, 22, static_cast<uint32_t>(height));
    // One colour plane, then 24 bits for each pixel.
    PutLittle16(out, 26, 1);
    PutLittle16(out, 28, 24);
    // Compression, image size, resolutions and colour counts stay 0.
    for (int row = 0; row < height; ++row) {
        // A positive height in the header means bottom row first, so file row 0 comes from source
        // row height - 1.
        const uint8_t* source = bgr + static_cast<size_t>(height - 1 - row) * static_cast<size_t>(rowPitch);
        // Only the pixels are copied; the padding keeps the zeros `out` was filled with.
        std::memcpy(out.data() + kHeaderBytes + static_cast<size_t>(row) * stride, source, static_cast<size_t>(width) * 3);
    }
    return out;
}

// Walks the target and looks up the source pixel for each position, so no target pixel is left
// unset. The two buffers must not overlap.
void TurnPicture(const uint8_t* picture, int width, int height, int pitch, uint8_t* target, int targetPitch, int rotation)
{
    const bool sideways = rotation == 90 || rotation == 270;
    const int turnedW = sideways ? height : width;
    const int turnedH = sideways ? width : height;
    for (int y = 0; y < turnedH; ++y) {
        uint8_t* to = target + static_cast<size_t>(y) * targetPitch;
        for (int x = 0; x < turnedW; ++x, to += 3) {
            int fromX = x;
            int fromY = y;
            if (rotation == 90) {
                // With a 4 x 3 source, target (0, 0) comes from (0, 2): the bottom left corner
                // moves to the top left.
                fromX = y;
                fromY = height - 1 - x;
            } else if (rotation == 180) {
                fromX = width - 1 - x;
                fromY = height - 1 - y;
            } else if (rotation == 270) {
                // Here target (0, 0) comes from (width - 1, 0), the top right corner.
                fromX = width - 1 - y;
                fromY = x;
            }
            std::memcpy(to, picture + static_cast<size_t>(fromY) * pitch + static_cast<size_t>(fromX) * 3, 3);
        }
    }
}

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::random_device seed;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = TemporaryNameBeside(path, seed());
        // O_EXCL refuses a name that exists, so another file is never overwritten; only that clash
        // leads to a new try with a new number.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = WriteAll(fd, bytes.data(), bytes.size());
        // Closing can report a delayed write error, so its result is needed before the rename
        // replaces the older file.
        const bool closed = ::close(fd) == 0;
        if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0)
            return true;
        ::unlink(temporary.c_str());
        return false;
    }
    return false;
}

} // namespace fw

int write_bitmap_file(const char* path, const AVFrame* picture, float aspect, int width, int height,
                      AVPixelFormat format, int rotation)
{
    if (!path || !*path)
        return -1;
    if (std::strlen(path) <= 3)
        return -2;
    if (!picture || width <= 0 || height <= 0)
        return -3;
    const bool dvdTitle = ifo_enable != 0;
    const float shown = dvdTitle ? aspect : fw::ShownShape(width, height, aspect);
    // ShownShape's 0 keeps the width as it is; non-square pixels take the same stretch as a DVD
    // title.
    const int outWidth = fw::SnapshotWidth(width, height, shown, dvdTitle || shown > 0.0f);
    // A DVD title with an aspect of 0 ends here, as its width comes out as 0.
    if (outWidth <= 0)
        return -3;
    std::vector<uint8_t> bgr;
    if (!ConvertToBgr(picture, width, height, format, outWidth, bgr))
        return -3;
    // Any other value, 0 included, is written unturned.
    if (rotation != 90 && rotation != 180 && rotation != 270) {
        const std::vector<uint8_t> file = fw::EncodeBmp(bgr.data(), BmpStride(outWidth), outWidth, height);
        return fw::WriteFileWhole(path, file) ? 1 : -3;
    }
    const bool sideways = rotation != 180;
    const int turnedW = sideways ? height : outWidth;
    const int turnedH = sideways ? outWidth : height;
    std::vector<uint8_t> turned(static_cast<size_t>(turnedW) * 3 * turnedH);
    fw::TurnPicture(bgr.data(), outWidth, height, BmpStride(outWidth), turned.data(), turnedW * 3, rotation);
    const std::vector<uint8_t> file = fw::EncodeBmp(turned.data(), turnedW * 3, turnedW, turnedH);
    return fw::WriteFileWhole(path, file) ? 1 : -3;
}
