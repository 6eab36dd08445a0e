/*
 * Turns a skin's layout numbers into rectangles for the main frame's children. Usable cleans the
 * numbers first, and ComputeMainFrameLayout then does plain arithmetic on them without checking
 * for negatives. Box is the last guard, raising each width and height to at least 1.
 */
#include "ui/MainFrameLayout.h"
#include <algorithm>

namespace {

int AtLeastOne(int value) { return std::max(1, value); }

wxRect Box(int x, int y, int width, int height)
{
    return wxRect(x, y, AtLeastOne(width), AtLeastOne(height));
}

} // namespace

bool fw::MainFrameMetrics::IsEmpty() const
{
    return topSpace == 0 && middleSpaceY == 0 && middleSpaceX == 0 && borderSpace == 0 &&
           bottomSpace == 0 && statusHeight == 0 && outputPanelHeight == 0 &&
           progressHeight == 0 && playerWndHeight == 0 && playerWndWidth == 0;
}

fw::MainFrameMetrics fw::MainFrameMetrics::BuiltIn()
{
    fw::MainFrameMetrics m;
    m.topSpace = 8;
    m.middleSpaceY = 6;
    m.middleSpaceX = 8;
    m.borderSpace = 8;
    m.bottomSpace = 6;
    m.statusHeight = 22;
    m.outputPanelHeight = 44;
    m.progressHeight = 22;
    m.playerWndHeight = 300;
    m.playerWndWidth = 320;
    m.width = 960;
    m.height = 680;
    return m;
}

fw::MainFrameMetrics fw::MainFrameMetrics::Usable() const
{
    const fw::MainFrameMetrics builtIn = BuiltIn();
    // IsEmpty ignores width and height and runs before the clamping, so one nonzero number, even a
    // negative one, keeps the skin's set and leaves its other numbers at 0.
    fw::MainFrameMetrics m = IsEmpty() ? builtIn : *this;
    for (int* value : {&m.topSpace, &m.middleSpaceY, &m.middleSpaceX, &m.borderSpace,
                       &m.bottomSpace, &m.statusHeight, &m.outputPanelHeight, &m.progressHeight,
                       &m.playerWndHeight, &m.playerWndWidth})
        *value = std::max(0, *value);
    // The size is taken as a pair: 1200 x 0 gives 960 x 680, not 1200 x 680.
    if (width <= 0 || height <= 0) {
        m.width = builtIn.width;
        m.height = builtIn.height;
    } else {
        m.width = width;
        m.height = height;
    }
    return m;
}

fw::MainFrameLayout fw::ComputeMainFrameLayout(const fw::MainFrameMetrics& m, const wxSize& client,
                                       int logButtonWidth, bool gaugeShown)
{
    const int W = client.GetWidth();
    const int H = client.GetHeight();
    const int T = m.topSpace, MY = m.middleSpaceY, MX = m.middleSpaceX, B = m.borderSpace;
    const int Bo = m.bottomSpace, S = m.statusHeight, O = m.outputPanelHeight;
    const int P = m.progressHeight, PH = m.playerWndHeight, PW = m.playerWndWidth;
    // With the built-in numbers and a 960 x 680 client, this is 960 - 320 - 8 - 16 = 616.
    const int leftWidth = W - PW - MX - 2 * B;
    const int G = gaugeShown ? P : 0;
    const int rightX = W - PW - B;
    const int statusY = H - Bo - S + MY;

    fw::MainFrameLayout layout;
    layout.titleBar = Box(0, 0, W, T);
    // With those numbers and the gauge shown, the list spans y 8 to 586, the output panel 586 to
    // 630, the gauge 636 to 652 and the status row 658 to 680. Hiding the gauge moves the output
    // panel down by P and makes the list P taller.
    layout.mediaList = Box(B, T, leftWidth, H - O - Bo - S - G - T);
    layout.outputPanel = Box(B, H - O - Bo - S - G, leftWidth, O);
    layout.gauge = Box(B, H - Bo - S - P + MY, leftWidth, P - MY);
    layout.statusBar = Box(B, statusY, W - B - PW - logButtonWidth - MX - 23, S);
    layout.logButton = wxPoint(W - PW - B - MX - logButtonWidth, statusY);
    layout.sideBar = Box(rightX, T, PW, H - PH - MY - Bo - T);
    layout.playerWnd = Box(rightX, H - PH - Bo, PW, PH);
    return layout;
}
