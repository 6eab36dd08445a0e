/*
 * Works directly on the raw RGB bytes of wxImage, three per pixel, row after row with no padding.
 * The recolouring and overlay functions write into a deep copy, while the background builders fill
 * a fresh image. Sizes and offsets are checked or clipped before a byte is touched, and both
 * ChangeImageColour forms end in ChangeChannel, which does the arithmetic for one byte.
 */
#include "controls/ImageBuilders.h"
#include <algorithm>

namespace {

bool HasPixels(const wxImage& image)
{
    return image.IsOk() && image.GetData() != nullptr;
}

} // namespace

wxImage OverlayImage(const wxImage& background, const wxImage& foreground, const wxImage& mask,
                     int x, int y)
{
    if (!HasPixels(background))
        return wxImage();
    // wxImage shares its data between plain assignments, so only Copy keeps the writes below out
    // of the caller's background.
    wxImage result = background.Copy();
    if (!HasPixels(foreground) || !HasPixels(mask))
        return result;

    const int backWidth = background.GetWidth(), backHeight = background.GetHeight();
    // Foreground and mask may differ in size; only the area they share is blended.
    const int foreWidth = std::min(foreground.GetWidth(), mask.GetWidth());
    const int foreHeight = std::min(foreground.GetHeight(), mask.GetHeight());
    // The part of the foreground (in its own coordinates) that lands on the background.
    const int firstColumn = std::max(0, -x), lastColumn = std::min(foreWidth, backWidth - x);
    // With y = -3 and 10 shared rows on a tall background, rows 3..9 land on background rows 0..6.
    // An offset past the background gives last <= first, and the loops do nothing.
    const int firstRow = std::max(0, -y), lastRow = std::min(foreHeight, backHeight - y);

    const unsigned char* back = background.GetData();
    const unsigned char* fore = foreground.GetData();
    const unsigned char* maskData = mask.GetData();
    unsigned char* out = result.GetData();
    for (int j = firstRow; j < lastRow; ++j) {
        for (int i = firstColumn; i < lastColumn; ++i) {
            // The mask is indexed with its own width, as its rows may be longer or shorter than
            // the foreground's.
            const int m = maskData[3 * (j * mask.GetWidth() + i)];
            const size_t fi = 3 * (static_cast<size_t>(j) * foreground.GetWidth() + i);
            const size_t bi = 3 * (static_cast<size_t>(y + j) * backWidth + (x + i));
            for (int c = 0; c < 3; ++c)
                out[bi + c] = static_cast<unsigned char>((back[bi + c] * (255 - m) + fore[fi + c] * m) / 255);
        }
    }
    return result;
}

wxImage CreateBackground(int width, int height, const wxColour& colour)
{
    if (width < 1 || height < 1)
        return wxImage();
    // Passing false skips clearing the pixels, since each of them is set next.
    wxImage image(width, height, false);
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

wxImage CreateAquaBackground(int width, int height, int offset)
{
    if (width < 1 || height < 1)
        return wxImage();
    static const unsigned char levels[4] = {231, 239, 255, 239};
    wxImage image(width, height, false);
    unsigned char* row = image.GetData();
    const size_t rowBytes = 3 * static_cast<size_t>(width);
    for (int r = 0; r < height; ++r, row += rowBytes) {
        // Offset plus row may be negative: keep the index in 0..3.
        const int index = ((offset % 4) + r % 4 + 4) % 4;
        // An offset of -5 in row 2 gives (-1 + 2 + 4) % 4 = 1, level 239.
        std::fill(row, row + rowBytes, levels[index]);
    }
    return image;
}

wxImage CreateSysBackground(int width, int height, int offset, const wxColour& /*colour*/)
{
    return CreateAquaBackground(width, height, offset);
}

unsigned char ChangeChannel(unsigned char value, unsigned char from, unsigned char to)
{
    const int v = value, f = from, t = to;
    // v > f means f is below 255, so the divisor is at least 1. With 100 becoming 200, a value of
    // 150 gives 200 + 50 * 55 / 155 = 217.
    if (v > f)
        return static_cast<unsigned char>(t + (v - f) * (255 - t) / (255 - f));
    if (f == 0)
        return to;   // v is 0 here
    // Scales 0..f onto 0..t: with 100 becoming 200, a value of 50 gives 100.
    return static_cast<unsigned char>(v * t / f);
}

wxImage ChangeImageColour(const wxImage& image, const wxColour& from, const wxColour& to)
{
    if (!HasPixels(image))
        return wxImage();
    wxImage result = image.Copy();
    const unsigned char fromLevels[3] = {from.Red(), from.Green(), from.Blue()};
    const unsigned char toLevels[3] = {to.Red(), to.Green(), to.Blue()};
    unsigned char* data = result.GetData();
    const size_t bytes = 3 * static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    // i % 3 picks red, green or blue, as the bytes run in that order.
    for (size_t i = 0; i < bytes; ++i)
        data[i] = ChangeChannel(data[i], fromLevels[i % 3], toLevels[i % 3]);
    return result;
}

wxImage ChangeImageColour(const wxImage& image, const wxColour& to)
{
    if (!HasPixels(image))
        return wxImage();
    const wxColour from(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
    return ChangeImageColour(image, from, to);
}
