// The image builders: backgrounds, stripes, recolouring and blending through a mask, including
// offsets that put the foreground partly or wholly off the background.
#include "controls/ImageBuilders.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

wxImage Filled(int width, int height, unsigned char level)
{
    wxImage image(width, height, false);
    memset(image.GetData(), level, 3 * width * height);
    return image;
}

// A foreground whose every pixel tells where it came from: red = 10 * x + y + 50, green and
// blue fixed.
wxImage Numbered(int width, int height)
{
    wxImage image(width, height, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(10 * x + y + 50), 7, 9);
    return image;
}

std::vector<int> RowLevels(const wxImage& image)
{
    std::vector<int> levels;
    for (int y = 0; y < image.GetHeight(); ++y)
        levels.push_back(image.GetRed(0, y));
    return levels;
}

} // namespace

TEST(ImageBuilders, BackgroundsAndStripes)
{
    const wxImage plain = CreateBackground(3, 2, wxColour(12, 34, 56));
    ASSERT_TRUE(plain.IsOk());
    EXPECT_EQ(plain.GetSize(), wxSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(wxColour(plain.GetRed(x, y), plain.GetGreen(x, y), plain.GetBlue(x, y)), wxColour(12, 34, 56));

    struct Case { int offset; std::vector<int> levels; };
    const Case cases[] = {
        {0, {231, 239, 255, 239, 231}},
        {1, {239, 255, 239, 231, 239}},
        {2, {255, 239, 231, 239, 255}},
        {4, {231, 239, 255, 239, 231}},
        {-1, {239, 231, 239, 255, 239}},
        {-6, {255, 239, 231, 239, 255}},
    };
    for (const Case& c : cases) {
        const wxImage stripes = CreateAquaBackground(1, 5, c.offset);
        ASSERT_TRUE(stripes.IsOk()) << c.offset;
        EXPECT_EQ(RowLevels(stripes), c.levels) << "offset " << c.offset;
    }

    // Every pixel of a row, every channel, has the row's level; the system background is the
    // same stripes whatever its colour.
    const wxImage wide = CreateAquaBackground(4, 3, 0);
    const wxImage system = CreateSysBackground(4, 3, 0, wxColour(1, 2, 3));
    ASSERT_TRUE(system.IsOk());
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(wide.GetGreen(x, y), wide.GetRed(0, y));
            EXPECT_EQ(wide.GetBlue(x, y), wide.GetRed(0, y));
            EXPECT_EQ(system.GetRed(x, y), wide.GetRed(x, y));
        }
    }

    // No pixels to make: an empty result rather than a toolkit error.
    EXPECT_FALSE(CreateBackground(0, 5, *wxRED).IsOk());
    EXPECT_FALSE(CreateAquaBackground(5, -1, 0).IsOk());
    EXPECT_FALSE(CreateSysBackground(0, 0, 0, *wxRED).IsOk());
}

TEST(ImageBuilders, ChangeChannelMapsFromToToAndKeepsTheEnds)
{
    struct Case { int value, from, to, expected; };
    const Case cases[] = {
        {100, 100, 200, 200}, {0, 100, 200, 0}, {255, 100, 200, 255},
        {50, 100, 200, 100}, {200, 100, 200, 235},
        {0, 0, 77, 77}, {10, 0, 77, 83}, {255, 0, 77, 255},
        {255, 255, 10, 10}, {128, 255, 10, 5}, {0, 255, 10, 0},
        {220, 220, 180, 180}, {230, 220, 180, 180 + 10 * 75 / 35},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(ChangeChannel(static_cast<unsigned char>(c.value), static_cast<unsigned char>(c.from),
                                    static_cast<unsigned char>(c.to))),
                  c.expected)
            << c.value << " " << c.from << "->" << c.to;
    }
}

TEST(ImageBuilders, ChangeImageColour)
{
    wxImage image(3, 1, false);
    image.SetRGB(0, 0, 100, 150, 200);
    image.SetRGB(1, 0, 0, 255, 50);
    image.SetRGB(2, 0, 200, 75, 250);
    image.InitAlpha();
    image.SetAlpha(1, 0, 99);

    // From equal to to: an unchanged copy.
    const wxImage same = ChangeImageColour(image, wxColour(100, 150, 200), wxColour(100, 150, 200));
    ASSERT_TRUE(same.IsOk());
    EXPECT_EQ(0, memcmp(same.GetData(), image.GetData(), 9));
    EXPECT_NE(same.GetData(), image.GetData());

    // From taken from the top-left pixel; every channel on its own.
    const wxImage changed = ChangeImageColour(image, wxColour(220, 220, 220));
    ASSERT_TRUE(changed.IsOk());
    EXPECT_EQ(wxColour(changed.GetRed(0, 0), changed.GetGreen(0, 0), changed.GetBlue(0, 0)), wxColour(220, 220, 220));
    EXPECT_EQ(int(changed.GetRed(1, 0)), 0);
    EXPECT_EQ(int(changed.GetGreen(1, 0)), 255);
    EXPECT_EQ(int(changed.GetBlue(1, 0)), 50 * 220 / 200);
    EXPECT_EQ(int(changed.GetRed(2, 0)), 220 + 100 * 35 / 155);
    EXPECT_EQ(int(changed.GetGreen(2, 0)), 75 * 220 / 150);
    EXPECT_EQ(int(changed.GetBlue(2, 0)), 220 + 50 * 35 / 55);
    ASSERT_TRUE(changed.HasAlpha());
    EXPECT_EQ(int(changed.GetAlpha(1, 0)), 99);
    // The source is left alone.
    EXPECT_EQ(int(image.GetRed(0, 0)), 100);

    EXPECT_FALSE(ChangeImageColour(wxImage(), *wxRED).IsOk());
    EXPECT_FALSE(ChangeImageColour(wxImage(), *wxRED, *wxBLUE).IsOk());
}

TEST(ImageBuilders, OverlayBlendsThroughTheMask)
{
    const wxImage background = Filled(4, 3, 100);
    const wxImage foreground = Filled(2, 2, 200);
    struct Case { int mask; int blended; };
    const Case cases[] = {{0, 100}, {255, 200}, {128, (100 * 127 + 200 * 128) / 255}, {1, (100 * 254 + 200) / 255}};
    for (const Case& c : cases) {
        const wxImage result = OverlayImage(background, foreground, Filled(2, 2, static_cast<unsigned char>(c.mask)), 1, 1);
        ASSERT_TRUE(result.IsOk());
        ASSERT_EQ(result.GetSize(), wxSize(4, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                const bool inside = x >= 1 && x <= 2 && y >= 1 && y <= 2;
                EXPECT_EQ(int(result.GetRed(x, y)), inside ? c.blended : 100) << "mask " << c.mask << " at " << x << "," << y;
                EXPECT_EQ(int(result.GetBlue(x, y)), inside ? c.blended : 100);
            }
        }
    }
    // Only the mask's red byte counts.
    wxImage mask = Filled(2, 2, 0);
    mask.SetRGB(wxRect(0, 0, 2, 2), 255, 0, 0);
    EXPECT_EQ(int(OverlayImage(background, foreground, mask, 0, 0).GetGreen(1, 1)), 200);
}

TEST(ImageBuilders, OverlayClipsToBackgroundForegroundAndMask)
{
    // Background 5 x 4 of level 100; a numbered foreground through an all-255 mask, so every
    // covered pixel shows exactly which foreground pixel landed on it.
    const wxImage background = Filled(5, 4, 100);
    struct Case { int x, y, foreWidth, foreHeight, maskWidth, maskHeight; };
    const Case cases[] = {
        {0, 0, 2, 2, 2, 2},     // inside
        {3, 2, 3, 3, 3, 3},     // past the right and bottom edges
        {-1, -1, 3, 3, 3, 3},   // past the left and top edges
        {-2, 1, 4, 2, 4, 2},    // negative x only
        {1, -3, 2, 5, 2, 5},    // negative y only
        {5, 0, 2, 2, 2, 2},     // just right of the background
        {0, 4, 2, 2, 2, 2},     // just below it
        {-3, -3, 2, 2, 2, 2},   // wholly above-left
        {-1, -1, 8, 8, 8, 8},   // larger than the background on every side
        {1, 1, 3, 3, 1, 2},     // the mask is smaller than the foreground
        {1, 1, 1, 2, 3, 3},     // the foreground is smaller than the mask
        {1000, -1000, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        const wxImage foreground = Numbered(c.foreWidth, c.foreHeight);
        const wxImage result = OverlayImage(background, foreground, Filled(c.maskWidth, c.maskHeight, 255), c.x, c.y);
        ASSERT_EQ(result.GetSize(), wxSize(5, 4));
        const int width = std::min(c.foreWidth, c.maskWidth), height = std::min(c.foreHeight, c.maskHeight);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 5; ++x) {
                const int i = x - c.x, j = y - c.y;
                const bool covered = i >= 0 && i < width && j >= 0 && j < height;
                const int expected = covered ? 10 * i + j + 50 : 100;
                EXPECT_EQ(int(result.GetRed(x, y)), expected)
                    << "offset " << c.x << "," << c.y << " size " << c.foreWidth << "x" << c.foreHeight
                    << " mask " << c.maskWidth << "x" << c.maskHeight << " at " << x << "," << y;
            }
        }
    }
}

TEST(ImageBuilders, OverlayWithMissingImages)
{
    const wxImage background = Filled(3, 3, 40);
    const wxImage copy = OverlayImage(background, wxImage(), Filled(3, 3, 255), 0, 0);
    ASSERT_TRUE(copy.IsOk());
    EXPECT_EQ(int(copy.GetRed(1, 1)), 40);
    EXPECT_TRUE(OverlayImage(background, Filled(3, 3, 9), wxImage(), 0, 0).IsOk());
    EXPECT_FALSE(OverlayImage(wxImage(), Filled(3, 3, 9), Filled(3, 3, 255), 0, 0).IsOk());
    // The result is a copy: the background is left alone.
    const wxImage blended = OverlayImage(background, Filled(3, 3, 9), Filled(3, 3, 255), 0, 0);
    EXPECT_EQ(int(blended.GetRed(0, 0)), 9);
    EXPECT_EQ(int(background.GetRed(0, 0)), 40);
}
