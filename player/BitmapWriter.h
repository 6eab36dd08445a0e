#pragma once
// Snapshot pictures: a decoded picture written as an uncompressed 24-bit BMP file.

#include "ffmpeg/FFmpeg.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes `picture` (width x height in pixel format `format`) as a BMP file at `path`, replacing
// a file of that name, in the shape it is shown in: `aspect` is the sample aspect ratio of its
// pixels (0 when unknown), and a picture whose pixels are not square is first stretched to the
// width its shown shape gives it (ShownShape, SnapshotWidth). With the DVD-title flag
// (ifo_enable) set, `aspect` is the picture's shown shape itself.
// With `rotation` (degrees clockwise: 90, 180 or 270) the picture is written turned, as it is
// shown. Results: 1 written; -1 no path; -2 a path of 3 characters or fewer; -3 the file could
// not be written. On -3 nothing is left at the path (an older file of that name stays as it
// was); the path is checked before any other work.
int write_bitmap_file(const char* path, const AVFrame* picture, float aspect, int width, int height,
                      AVPixelFormat format, int rotation = 0);

namespace fw {

// The width a snapshot of a width x height picture gets: its own, or with `dvdTitle` the height
// times `aspect`, rounded up to a multiple of 4.
int SnapshotWidth(int width, int height, float aspect, bool dvdTitle);

// The shape (width / height) a width x height picture whose pixels have the sample aspect ratio
// `sampleAspect` is shown in; 0 when its pixels are square or their shape is unknown
// (`sampleAspect` 1, 0 or below).
float ShownShape(int width, int height, float sampleAspect);

// The bytes of a 24-bit BMP file of a picture whose rows (top row first) lie `rowPitch` bytes
// apart in `bgr`, each pixel as blue, green, red: the 54 bytes of headers, then the rows bottom
// row first, each padded with zero bytes to a multiple of 4.
std::vector<uint8_t> EncodeBmp(const uint8_t* bgr, int rowPitch, int width, int height);

// Copies a blue-green-red picture of width x height (rows `pitch` bytes apart) to `target`
// (rows `targetPitch` apart) turned clockwise by `rotation` degrees (90, 180, 270): turned a
// quarter, it is height pixels wide there.
void TurnPicture(const uint8_t* picture, int width, int height, int pitch, uint8_t* target, int targetPitch, int rotation);

// Writes `bytes` to `path` through a temporary file in the same folder that takes the name only
// when everything was written; false (and nothing left behind) otherwise.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);

} // namespace fw
