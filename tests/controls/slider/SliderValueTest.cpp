// The slider's ranges, position/value conversions and decibel values, without windows (a slider
// without an owner has no tip and never paints).
#include "controls/LWSlider.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// A slider 102 pixels wide without a thumb picture: width 101, track from 0 to 100, length 100.
LWSlider Track(float minValue, float maxValue, float step, bool shiftFine = false, int width = 102)
{
    return LWSlider(nullptr, wxPoint(0, 0), wxSize(width, 20), "Test", "", "", "", "", minValue, maxValue, step,
                    shiftFine, LWSlider::STYLE_FRACTION, false);
}

} // namespace

TEST(SliderValues, ShortFormTakesRangeAndStepFromTheStyle)
{
    struct Case { int style; float minValue, maxValue, step; };
    const Case cases[] = {
        {LWSlider::STYLE_PLAIN, 0, 1, 0},      {LWSlider::STYLE_FRACTION, 0, 1, 0},
        {LWSlider::STYLE_DB, -36, 36, 3},      {LWSlider::STYLE_PAN, -1, 1, 0.1f},
        {7, 0, 1, 0},
    };
    for (const Case& c : cases) {
        LWSlider slider(nullptr, wxPoint(40, 50), wxSize(102, 20), "Test", c.style, false);
        float minValue = 99, maxValue = 99;
        slider.GetRange(minValue, maxValue);
        EXPECT_EQ(minValue, c.minValue) << c.style;
        EXPECT_EQ(maxValue, c.maxValue) << c.style;
        EXPECT_FLOAT_EQ(slider.GetStep(), c.step) << c.style;
        EXPECT_EQ(slider.GetStoredValue(), 0) << c.style;
        EXPECT_EQ(slider.GetId(), -1);
        EXPECT_FALSE(slider.IsDragging());
        EXPECT_FALSE(slider.HasPictures());
        EXPECT_EQ(slider.GetTip(), nullptr);   // no owner, no top-level window for a tip
        // The position argument of the short form is not used: the track starts at x 0.
        EXPECT_EQ(slider.PositionToValue(0, false), c.minValue) << c.style;
        EXPECT_EQ(slider.PositionToValue(100, false), c.maxValue) << c.style;
    }
}

TEST(SliderValues, TrackGeometryWithoutThumb)
{
    LWSlider slider = Track(0, 1, 0);
    EXPECT_EQ(slider.GetTrackLeft(), 0);
    EXPECT_EQ(slider.GetTrackRight(), 100);
    EXPECT_EQ(slider.GetTrackLength(), 100);
    EXPECT_EQ(slider.GetLineY(), 11);
}

TEST(SliderValues, PositionToValue)
{
    struct Case { int x; bool shift; float expected; };
    // Decibel range -36..36 in steps of 3, Shift for fine steps allowed.
    const Case cases[] = {
        {0, false, -36}, {-5, false, -36}, {100, false, 36}, {150, false, 36},
        {50, false, 0}, {52, false, 0}, {53, false, 3}, {48, false, 0}, {47, false, -3},
        {25, false, -18}, {27, false, -18}, {28, false, -15}, {99, false, 36}, {1, false, -36},
        {52, true, 1.44f}, {25, true, -18}, {99, true, 35.28f}, {0, true, -36}, {100, true, 36},
    };
    LWSlider slider = Track(-36, 36, 3, true);
    for (const Case& c : cases)
        EXPECT_NEAR(slider.PositionToValue(c.x, c.shift), c.expected, 1e-4) << c.x << " shift " << c.shift;

    // A value rounded to zero from below is zero, not minus zero.
    EXPECT_FALSE(std::signbit(slider.PositionToValue(48, false)));

    // Without Shift-for-fine-steps Shift changes nothing.
    LWSlider coarse = Track(-36, 36, 3, false);
    EXPECT_EQ(coarse.PositionToValue(52, true), 0);
    EXPECT_EQ(coarse.PositionToValue(53, true), 3);

    // Step 0: unrounded.
    LWSlider plain = Track(0, 1, 0);
    EXPECT_NEAR(plain.PositionToValue(37, false), 0.37f, 1e-6);

    // The origin moves the track.
    slider.Move(wxPoint(20, 5));
    EXPECT_EQ(slider.PositionToValue(70, false), 0);
    EXPECT_EQ(slider.PositionToValue(20, false), -36);
    EXPECT_EQ(slider.PositionToValue(120, false), 36);
}

TEST(SliderValues, RoundingNeverLeavesTheRange)
{
    // 0..10 in steps of 6: 9.5 rounds to 12, which the slider keeps at 10.
    LWSlider slider = Track(0, 10, 6);
    EXPECT_EQ(slider.PositionToValue(95, false), 10);
    EXPECT_EQ(slider.PositionToValue(20, false), 0);
    EXPECT_EQ(slider.PositionToValue(40, false), 6);
    LWSlider negative = Track(-10, 0, 6);
    EXPECT_EQ(negative.PositionToValue(5, false), -10);
}

TEST(SliderValues, ValueToPosition)
{
    LWSlider slider = Track(-36, 36, 3);
    struct Case { float value; int expected; };
    const Case cases[] = {{-36, 0}, {36, 100}, {0, 50}, {3, 54}, {-3, 46}, {35.9f, 100}, {-35.9f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(slider.ValueToPosition(c.value), c.expected) << c.value;
    // Every position of the track gives back a value that maps to a position near it.
    LWSlider plain = Track(0, 1, 0);
    for (int x = 0; x <= 100; ++x)
        EXPECT_EQ(plain.ValueToPosition(plain.PositionToValue(x, false)), x);
    // A value outside the range (after SetRange) keeps its thumb on the track.
    EXPECT_EQ(slider.ValueToPosition(100), 100);
    EXPECT_EQ(slider.ValueToPosition(-100), 0);
}

TEST(SliderValues, DegenerateRangesAndTracksDoNotDivideByZero)
{
    // Equal minimum and maximum.
    LWSlider flat = Track(5, 5, 0);
    EXPECT_EQ(flat.PositionToValue(50, false), 5);
    EXPECT_EQ(flat.ValueToPosition(5), 0);
    flat.SetValue(7);
    EXPECT_EQ(flat.GetStoredValue(), 5);
    EXPECT_EQ(flat.NotificationValue(), 0);

    // A slider one or two pixels wide: no track at all.
    for (const int width : {2, 1, 0, -5}) {
        LWSlider narrow = Track(0, 1, 0.1f, false, width);
        EXPECT_EQ(narrow.GetTrackLength(), 0) << width;
        EXPECT_EQ(narrow.PositionToValue(0, false), 0) << width;
        EXPECT_EQ(narrow.PositionToValue(1, false), 1) << width;
        EXPECT_EQ(narrow.ValueToPosition(0.5f), 0) << width;
    }
    // Three pixels: a track of one pixel.
    LWSlider tiny = Track(0, 1, 0, false, 3);
    EXPECT_EQ(tiny.GetTrackLength(), 1);
    EXPECT_EQ(tiny.PositionToValue(1, false), 1);
    EXPECT_EQ(tiny.ValueToPosition(1), 1);
}

TEST(SliderValues, NotificationValueSpansZeroToThousand)
{
    struct Case { float minValue, maxValue, value; int expected; };
    const Case cases[] = {
        {0, 1, 0, 0}, {0, 1, 1, 1000}, {0, 1, 0.5f, 500}, {-36, 36, -36, 0}, {-36, 36, 36, 1000},
        {-36, 36, 0, 500}, {-1, 1, 1, 1000}, {-1, 1, -1, 0}, {-1, 1, 0.25f, 625},
    };
    for (const Case& c : cases) {
        LWSlider slider = Track(c.minValue, c.maxValue, 0);
        slider.SetValue(c.value);
        EXPECT_EQ(slider.NotificationValue(), c.expected) << c.minValue << ".." << c.maxValue << " " << c.value;
    }
}

TEST(SliderValues, DecibelValuesAreAmplitudesOutside)
{
    LWSlider slider(nullptr, wxDefaultPosition, wxSize(102, 20), "Gain", LWSlider::STYLE_DB, false);
    EXPECT_FLOAT_EQ(slider.GetValue(), 1.0f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float amplitude; float decibels; };
    const Case cases[] = {
        {2.0f, 6.0206f}, {1000.0f, 36}, {1.0f, 0}, {0.5f, -6.0206f}, {0.001f, -36},
        {0.0f, -36}, {-1.0f, -36}, {nan, -36},
    };
    for (const Case& c : cases) {
        slider.SetValue(c.amplitude);
        EXPECT_NEAR(slider.GetStoredValue(), c.decibels, 1e-3) << c.amplitude;
        EXPECT_FALSE(std::isnan(slider.GetValue()));
    }
    slider.SetValue(2.0f);
    EXPECT_NEAR(slider.GetValue(), 2.0f, 1e-4);

    // Other styles store the value itself, kept in the range.
    LWSlider pan(nullptr, wxDefaultPosition, wxSize(102, 20), "Pan", LWSlider::STYLE_PAN, false);
    pan.SetValue(-3);
    EXPECT_EQ(pan.GetValue(), -1);
    pan.SetValue(0.25f);
    EXPECT_EQ(pan.GetValue(), 0.25f);
    pan.SetValue(nan);
    EXPECT_EQ(pan.GetValue(), -1);
}

TEST(SliderValues, RangeAndStepAreStored)
{
    LWSlider slider = Track(0, 1, 0);
    slider.SetStep(0.25f);
    EXPECT_EQ(slider.GetStep(), 0.25f);
    EXPECT_EQ(slider.PositionToValue(40, false), 0.5f);
    slider.SetRange(-2, 2, false);
    float minValue = 0, maxValue = 0;
    slider.GetRange(minValue, maxValue);
    EXPECT_EQ(minValue, -2);
    EXPECT_EQ(maxValue, 2);
    EXPECT_FALSE(slider.HasPictures());   // no redraw asked for
}
