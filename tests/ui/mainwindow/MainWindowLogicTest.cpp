// Layout numbers and column widths: plain functions, no display needed.
#include "ui/CMediaListWnd.h"
#include "ui/MainFrameLayout.h"
#include <gtest/gtest.h>

namespace {

// The same numbers as the defaults of SkinNumbers. The expected rectangles in kLayoutCases are
// worked out from them, so changing one here means working that table out again.
fw::MainFrameMetrics SampleMetrics()
{
    fw::MainFrameMetrics m;
    m.topSpace = 10;
    m.middleSpaceY = 6;
    m.middleSpaceX = 8;
    m.borderSpace = 12;
    m.bottomSpace = 5;
    m.statusHeight = 22;
    m.outputPanelHeight = 44;
    m.progressHeight = 24;
    m.playerWndHeight = 220;
    m.playerWndWidth = 300;
    m.width = 900;
    m.height = 640;
    return m;
}

// One client size with the rectangles expected for it. At 900x640 the output panel starts at 640 -
// 5 - 22 - 44 = 569, or at 545 with the gauge shown, and the list fills the space from 10 down to
// it. The gauge's rectangle is the same either way, so while hidden it lies within the output
// panel's area. The side bar's height is 640 - 10 - 6 - 220 - 5 = 399.
struct LayoutCase {
    int width, height, logWidth;
    bool gauge;
    wxRect list, output, gaugeRect, status;
    wxPoint logButton;
    wxRect sideBar, player;
};

// Expected rectangles worked out by hand from the formulas for the sample numbers:
// LW = W - 300 - 8 - 24, G = 24 with the gauge shown.
const LayoutCase kLayoutCases[] = {
    {900, 640, 37, false,
     {12, 10, 568, 559}, {12, 569, 568, 44}, {12, 595, 568, 18}, {12, 619, 520, 22},
     {543, 619}, {588, 10, 300, 399}, {588, 415, 300, 220}},
    {900, 640, 37, true,
     {12, 10, 568, 535}, {12, 545, 568, 44}, {12, 595, 568, 18}, {12, 619, 520, 22},
     {543, 619}, {588, 10, 300, 399}, {588, 415, 300, 220}},
    // A 30-pixel log picture: button at W - PW - B - MX - 30, status W - B - PW - MX - 53 wide.
    {1200, 800, 30, false,
     {12, 10, 868, 719}, {12, 729, 868, 44}, {12, 755, 868, 18}, {12, 779, 827, 22},
     {850, 779}, {888, 10, 300, 559}, {888, 575, 300, 220}},
};

TEST(MainFrameLayoutTest, ChildRectanglesFollowTheSkinNumbers)
{
    for (const LayoutCase& c : kLayoutCases) {
        // All cases share the same EXPECT lines, so the trace is what tells which one failed.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " gauge " << c.gauge);
        const fw::MainFrameLayout layout =
            fw::ComputeMainFrameLayout(SampleMetrics(), wxSize(c.width, c.height), c.logWidth, c.gauge);
        EXPECT_EQ(layout.titleBar, wxRect(0, 0, c.width, 10));
        EXPECT_EQ(layout.mediaList, c.list);
        EXPECT_EQ(layout.outputPanel, c.output);
        EXPECT_EQ(layout.gauge, c.gaugeRect);
        EXPECT_EQ(layout.statusBar, c.status);
        EXPECT_EQ(layout.logButton, c.logButton);
        EXPECT_EQ(layout.sideBar, c.sideBar);
        EXPECT_EQ(layout.playerWnd, c.player);
    }
}

TEST(MainFrameLayoutTest, ShowingTheGaugeMovesTheOutputPanelUpByTheProgressBand)
{
    const fw::MainFrameMetrics m = SampleMetrics();
    // The two calls differ in the gauge flag alone, so any difference between the layouts comes
    // from it: 569 - 545 = 24 for the panel's top, 559 - 535 = 24 for the list's height.
    const auto hidden = fw::ComputeMainFrameLayout(m, wxSize(900, 640), 37, false);
    const auto shown = fw::ComputeMainFrameLayout(m, wxSize(900, 640), 37, true);
    EXPECT_EQ(hidden.outputPanel.y - shown.outputPanel.y, m.progressHeight);
    EXPECT_EQ(hidden.mediaList.height - shown.mediaList.height, m.progressHeight);
    // GetBottom is the last row inside the rectangle, 10 + 559 - 1 = 568, so adding one gives the
    // panel's top, 569, with no gap or overlap.
    EXPECT_EQ(hidden.mediaList.GetBottom() + 1, hidden.outputPanel.y);
}

TEST(MainFrameLayoutTest, TinyWindowsAndEmptySkinsNeverGiveNegativeSizes)
{
    const fw::MainFrameMetrics zero;
    // With the sample numbers a 200-pixel client would leave the list 200 - 300 - 8 - 24 = -132
    // pixels, so the layout has to clamp. The default metrics go in both raw and through Usable(),
    // as the function must cope with either.
    for (const wxSize& client : {wxSize(0, 0), wxSize(10, 10), wxSize(200, 100), wxSize(-5, -5)}) {
        for (const fw::MainFrameMetrics& m : {SampleMetrics(), zero, zero.Usable()}) {
            const auto layout = fw::ComputeMainFrameLayout(m, client, 37, true);
            for (const wxRect& r : {layout.titleBar, layout.mediaList, layout.outputPanel,
                                    layout.gauge, layout.statusBar, layout.sideBar, layout.playerWnd}) {
                EXPECT_GE(r.width, 1);
                EXPECT_GE(r.height, 1);
            }
        }
    }
}

TEST(MainFrameLayoutTest, AnEmptySkinGetsTheBuiltInNumbersAndSize)
{
    const fw::MainFrameMetrics usable = fw::MainFrameMetrics().Usable();
    EXPECT_FALSE(usable.IsEmpty());
    EXPECT_GT(usable.width, 0);
    EXPECT_GT(usable.height, 0);
    EXPECT_GT(usable.outputPanelHeight, 0);
    EXPECT_GT(usable.playerWndWidth, 0);

    // One missing and one negative number among good ones: the negative space becomes 0, while
    // width and height are replaced as a pair, so the given height of 640 is not kept once the
    // width is 0.
    fw::MainFrameMetrics partial = SampleMetrics();
    partial.width = 0;
    partial.borderSpace = -4;
    const fw::MainFrameMetrics fixed = partial.Usable();
    EXPECT_EQ(fixed.borderSpace, 0);
    EXPECT_EQ(fixed.topSpace, 10);   // given numbers stay
    EXPECT_EQ(fixed.width, fw::MainFrameMetrics::BuiltIn().width);
    EXPECT_EQ(fixed.height, fw::MainFrameMetrics::BuiltIn().height);
}

TEST(MediaListColumnsTest, ColumnWidthsGrowAlikeAndNeverGoNegative)
{
    struct Case {
        int panelWidth;
        int widths[5];
    };
    // Each column takes a fifth of any change in panel width: from 500 to 540 every one grows by
    // 40 / 5 = 8. From 500 up the five add up to the panel width less 2. At width 0 the second
    // column would come to 92 - 120 = -28 and is held at 24, while the first, at 222 - 120 = 102,
    // still follows the line.
    const Case cases[] = {
        {600, {222, 92, 92, 92, 100}},
        {500, {202, 72, 72, 72, 80}},
        {540, {210, 80, 80, 80, 88}},
        {0, {102, 24, 24, 24, 24}},
        {-100, {82, 24, 24, 24, 24}},
    };
    for (const Case& c : cases) {
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(CMediaListWnd::ColumnWidthFor(c.panelWidth, column), c.widths[column])
                << "width " << c.panelWidth << " column " << column;
    }
}

} // namespace
