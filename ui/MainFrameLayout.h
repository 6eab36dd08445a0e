#pragma once
#include <wx/gdicmn.h>

namespace fw {

// The layout numbers of the skin's "Main" section, in pixels.
struct MainFrameMetrics {
    int topSpace = 0;           // TopSpace: title strip; top of the list and of the side bar
    int middleSpaceY = 0;       // MiddleSpaceY: gap above gauge and status row, side bar to preview
    int middleSpaceX = 0;       // MiddleSpaceX: gap between the left and the right column
    int borderSpace = 0;        // BorderSpace: left and right outer margin
    int bottomSpace = 0;        // BottomSpace
    int statusHeight = 0;       // StatusHeight
    int outputPanelHeight = 0;  // OutputPanelHeight
    int progressHeight = 0;     // ProgressHeight: the gauge band, MiddleSpaceY included
    int playerWndHeight = 0;    // PlayerWndHeight
    int playerWndWidth = 0;     // PlayerWndWidth: width of the right column
    int width = 0;              // Width: initial and minimum window size
    int height = 0;             // Height

    // True when the skin gave none of the layout numbers (no "Main" section at all).
    bool IsEmpty() const;
    // The numbers a window uses: negative numbers count as 0; a skin without any layout
    // numbers gets the built-in ones, and a missing Width or Height the built-in size, so that
    // every skin gives a usable window.
    MainFrameMetrics Usable() const;
    static MainFrameMetrics BuiltIn();
};

// Where the main frame's children go for a client size. Every size is at least 1 x 1 whatever
// the numbers, so that a small window or an odd skin never asks for a negative size.
struct MainFrameLayout {
    wxRect titleBar;
    wxRect mediaList;
    wxRect outputPanel;
    wxRect gauge;
    wxRect statusBar;
    wxPoint logButton;   // the log button keeps its own size
    wxRect sideBar;
    wxRect playerWnd;
};

MainFrameLayout ComputeMainFrameLayout(const MainFrameMetrics& metrics, const wxSize& client,
                                       int logButtonWidth, bool gaugeShown);

} // namespace fw
