// Layout, painting on a memory DC, scrolling and the header window's geometry and resizing.
#include "TreeListFixture.h"

#include <wx/imaglist.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

namespace fwtest {
namespace {

// Checks what the control draws and where it puts things, by reading pixels, rectangles and column
// widths. The painting tests build a short list, draw it into a bitmap and sample single points,
// working out each row's position from the line height. The header tests send mouse events to the
// header window and compare the resulting widths with the events the recorder collected. Changes
// to rows and columns only mark the layout as dirty, so a test has to paint or run the layout
// before it reads positions.
const wxColour kStripe(237, 243, 254);

// Returns an exact colour, so tests can compare with == and no tolerance. The point must lie
// inside the image.
wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Builds a list of plain 16 by 16 images in which one index can have its own colour. A markerIndex
// of -1 matches no image, so every image gets the first colour. The caller owns the result, and
// the tests pass it on to an Assign call.
wxImageList* SolidImages(int count, const wxColour& colour, int markerIndex, const wxColour& marker)
{
    auto* list = new wxImageList(16, 16, false);
    for (int i = 0; i < count; ++i) {
        const wxColour& c = i == markerIndex ? marker : colour;
        wxImage image(16, 16);
        image.SetRGB(wxRect(0, 0, 16, 16), c.Red(), c.Green(), c.Blue());
        list->Add(wxBitmap(image));
    }
    return list;
}

class Painting : public TreeListTest {
protected:
    // Makes three columns of 100 pixels and three rows under an empty root. The columns must be
    // added before AddRoot, which fails without them. The rows are stored in display order, so
    // rows[i] is drawn in band i as long as the root is not shown.
    void MakeList(long style, bool mac)
    {
        Make(style);
        AddColumns(3);
        control->SetBackgroundColour(*wxWHITE);
        control->EnableMacStyle(mac);
        root = control->AddRoot("");
        for (const char* text : {"one", "two", "three"})
            rows.push_back(control->AppendItem(root, text));
    }

    int LineHeight() { return control->GetMainWindow()->GetLineHeight(); }

    wxTreeItemId root;
    std::vector<wxTreeItemId> rows;
};

TEST_F(Painting, StripesReachTheBottomAndSelectionFillsTheRow)
{
    MakeList(0x2825, true);
    control->SelectItem(rows[1]);
    const wxImage image = PaintRows();
    // Band n covers the pixels from n * h up to (n + 1) * h. The samples at n * h + h / 2 hit its
    // middle, away from the edges. Even bands are striped.
    const int h = LineHeight();
    const int x = 290;   // an empty cell of the last column
    EXPECT_EQ(Pixel(image, x, h / 2), kStripe);           // band 0: first row
    const wxColour selected = Pixel(image, x, h + h / 2);  // band 1: the selected row
    EXPECT_EQ(selected, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));   // no focus
    EXPECT_EQ(Pixel(image, x, 2 * h + h / 2), kStripe);   // band 2: third row
    EXPECT_EQ(Pixel(image, x, 3 * h + h / 2), *wxWHITE);  // band 3: below the rows
    EXPECT_EQ(Pixel(image, x, 4 * h + h / 2), kStripe);   // band 4: stripes go on
    EXPECT_EQ(Pixel(image, 5, 4 * h + h / 2), kStripe);
}

TEST_F(Painting, PartialRepaintOfAScrolledListPaintsTheRightRows)
{
    MakeList(0x2825, true);
    // These come after the three rows from MakeList, so rows[101] holds the text "row 98" but
    // stands at row position 101.
    for (int i = 0; i < 200; ++i)
        rows.push_back(control->AppendItem(root, wxString::Format("row %d", i)));
    Layout();
    control->SelectItem(rows[101]);
    fw::wxTreeListMainWindow* window = control->GetMainWindow();
    const int h = LineHeight();
    // Paint only the band of rows 100 to 102, as an update region after scrolling would ask.
    wxBitmap bitmap(300, 3 * h);
    {
        wxMemoryDC dc(bitmap);
        // The rows are painted in the coordinates of the whole list. Moving the origin up by 100 *
        // h puts row 100 at the top of a bitmap that is only three rows high.
        dc.SetDeviceOrigin(0, -100 * h);
        window->PaintRows(dc, wxRect(0, 100 * h, 300, 3 * h));
    }
    // The memory DC has gone out of scope by now. A bitmap should not be read while it is still
    // selected into a DC.
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(Pixel(image, 290, h / 2), kStripe);   // row 100: even band
    EXPECT_EQ(Pixel(image, 290, h + h / 2), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    EXPECT_EQ(Pixel(image, 290, 2 * h + h / 2), kStripe);
    wxRect rect;
    control->GetBoundingRect(rows[101], rect);
    EXPECT_EQ(rect.y, 101 * h);   // unscrolled: the list is at its top
}

TEST_F(Painting, ImageIndicesTheListDoesNotHoldDrawNothing)
{
    MakeList(0x2825 | wxTR_HAS_BUTTONS, false);
    // This list holds images 0 and 1 and the button list holds only image 0, so the indices 9, 17,
    // 4, 5 and the expanded button all point past the end. Drawing them must be skipped without
    // raising a wxWidgets assertion.
    control->AssignImageList(SolidImages(2, *wxLIGHT_GREY, -1, *wxRED));
    control->AssignButtonsImageList(SolidImages(1, *wxBLACK, -1, *wxBLACK));
    control->SetItemImage(rows[0], 0, 9);
    control->SetItemImage(rows[1], 2, 17);
    control->SetImageFlag(rows[2], 4);   // no image 4 in a list of two
    control->SetItemHasChildren(rows[2]);
    control->Expand(rows[2]);             // expanded button image 2 is missing too
    control->SetColumnImage(1, 5);
    PaintRows();
    wxBitmap header(300, 18);
    {
        wxMemoryDC dc(header);
        control->GetHeaderWindow()->PaintHeader(dc, 300, 18);
    }
    EXPECT_EQ(Assertions(), 0);
}

TEST_F(Painting, EmptyListPaintsOnlyStripes)
{
    MakeList(0x2825, true);
    // The root stays, so the list is empty but still valid. With no row to set the height, the
    // samples at 10, 30 and 50 fall in the middle of bands 0, 1 and 2.
    control->DeleteChildren(root);
    const wxImage image = PaintRows();
    EXPECT_EQ(Pixel(image, 100, 10), kStripe);    // bands of 20 pixels
    EXPECT_EQ(Pixel(image, 100, 30), *wxWHITE);
    EXPECT_EQ(Pixel(image, 100, 50), kStripe);
}

TEST_F(Painting, WithoutMacStyleRowsAreFilledWithTheirBackground)
{
    MakeList(0x2825, false);
    // The sample at x = 290 lies in the last, empty column, so the check also shows that the row's
    // colour fills its full width and not just the part behind the text.
    control->SetItemBackgroundColour(rows[2], wxColour(192, 245, 222));
    const wxImage image = PaintRows();
    const int h = LineHeight();
    EXPECT_EQ(Pixel(image, 290, h / 2), *wxWHITE);
    EXPECT_EQ(Pixel(image, 290, 2 * h + h / 2), wxColour(192, 245, 222));
}

TEST_F(Painting, TrimMarkerShowsImageFourAtTheLeftEdge)
{
    MakeList(0x2825, true);
    control->AssignImageList(SolidImages(6, *wxLIGHT_GREY, 4, *wxRED));
    // The value 7 is stored as 4, so the red image 4 is drawn. The list has six images and could
    // not supply number 7.
    control->SetImageFlag(rows[0], 7);
    const wxImage image = PaintRows();
    const int h = LineHeight();
    EXPECT_EQ(Pixel(image, 2, h / 2), *wxRED);
    EXPECT_NE(Pixel(image, 2, h + h / 2), *wxRED);
}

TEST_F(Painting, AMarkedRowsTextStartsRightOfTheMarker)
{
    MakeList(0x2825, true);
    control->AssignImageList(SolidImages(6, *wxLIGHT_GREY, 4, *wxRED));
    // Rows 0 and 2 are both in striped bands and now have the same text. The marker is the only
    // difference, so their text pixels can be compared directly.
    control->SetItemText(rows[2], "one");   // same text and stripe as the first row, no marker
    control->SetImageFlag(rows[0], 4);
    const wxImage image = PaintRows();
    const int h = LineHeight();
    // The pixels of a row's band in the first column that are neither background nor marker.
    auto text = [&](int band) {
        int count = 0, first = -1;
        for (int x = 0; x < 100; ++x) {
            for (int y = band * h; y < (band + 1) * h; ++y) {
                const wxColour c = Pixel(image, x, y);
                if (c != *wxWHITE && c != kStripe && c != *wxRED) {
                    ++count;
                    if (first < 0)
                        first = x;
                }
            }
        }
        return std::make_pair(first, count);
    };
    // The marker is 16 pixels wide and covers x from 0 to 15, so the text beside it may start at
    // 16 at the earliest.
    EXPECT_GE(text(0).first, 16) << "the name starts under the marker";
    EXPECT_EQ(text(0).second, text(2).second) << "the marker hides part of the name";
    EXPECT_LT(text(2).first, 16) << "rows without a marker keep their place";
}

TEST_F(Painting, SeparatorsWithoutHeader)
{
    Make(0xAF25);
    control->AddColumn("A", 110);
    control->AddColumn("B", 90);
    const wxColour back(250, 250, 200);
    control->SetBackgroundColour(back);   // not white: separators are white
    root = control->AddRoot("");
    rows.push_back(control->AppendItem(root, "x"));
    const wxImage image = PaintRows();
    const int middle = LineHeight() / 2;
    // Column A ends at 110 and its separator is drawn two pixels before that, at 108. The matching
    // place for column B, which ends at 200, is 198, and it must show the background.
    EXPECT_EQ(Pixel(image, 108, middle), *wxWHITE);
    EXPECT_EQ(Pixel(image, 105, middle), back);
    EXPECT_EQ(Pixel(image, 198, middle), back);   // none after the last column
}

TEST_F(Painting, LineHeightRule)
{
    MakeList(0x2825, false);
    wxClientDC dc(control->GetMainWindow());
    dc.SetFont(control->GetMainWindow()->GetFont());
    const int character = dc.GetCharHeight();
    // Small heights get 2 extra pixels, larger ones a tenth: 29 becomes 31, 30 becomes 33.
    auto expected = [](int height) { return height < 30 ? height + 2 : height + height / 10; };
    // Before any font or image list is set, the rows' own text height decides.
    Layout();
    EXPECT_EQ(LineHeight(), expected(dc.GetTextExtent("one").y));
    control->SetFont(control->GetMainWindow()->GetFont());
    // Once a font has been set, its character height plus 4 goes into the rule instead of the
    // measured text. The new height can be read at once, without a layout.
    EXPECT_EQ(LineHeight(), expected(character + 4));
    control->AssignImageList(SolidImages(1, *wxRED, -1, *wxRED));   // 16 high
    // The taller of font and image decides, each with 4 pixels added: a 16-pixel image counts as
    // 20.
    EXPECT_EQ(LineHeight(), expected(std::max(character + 4, 16 + 4)));
    auto* tall = new wxImageList(8, 40, false);
    tall->Add(wxBitmap(8, 40));
    control->AssignImageList(tall);
    EXPECT_EQ(LineHeight(), 44 + 4);   // 40 + 4 = 44 is 30 or more: + a tenth
}

TEST_F(Painting, ItemRectsForEditors)
{
    Make(0xAF25);
    control->AddColumn("A", 110);
    control->AddColumn("B", 90);
    root = control->AddRoot("");
    rows.push_back(control->AppendItem(root, "x"));
    rows.push_back(control->AppendItem(root, "y"));
    // Painting brings the layout up to date, so the rectangles below have real positions.
    PaintRows();
    const wxRect cell = control->GetItemRect(rows[1], 1);
    // Column B starts where A ends, at 110. The second row starts one line height down, and the
    // cell's top lies one pixel below that. Columns 2 and -1 do not exist and give an empty
    // rectangle.
    EXPECT_EQ(cell.x, 110);
    EXPECT_EQ(cell.width, 90);
    EXPECT_EQ(cell.y, LineHeight() + 1);
    EXPECT_EQ(control->GetItemRect(rows[1], 2), wxRect());
    EXPECT_EQ(control->GetItemRect(rows[1], -1), wxRect());
    const wxRect mainCell = control->GetItemRect(rows[0], 0);
    EXPECT_GE(mainCell.x, 0);
    EXPECT_LE(mainCell.x + mainCell.width, 200);
}

TEST_F(Painting, ExpandWaitsForIdleThenScrollToBringsRowsIntoView)
{
    Make(wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT, wxSize(300, 200), true);
    AddColumns(2);
    root = control->AddRoot("");
    const wxTreeItemId parent = Add(root, "parent");
    // Sixty children are far more than a 200-pixel window can show, so scrolling is really needed.
    // The formatted string lives until the call ends, which keeps its c_str() pointer valid for
    // Add.
    for (int i = 0; i < 60; ++i)
        rows.push_back(Add(parent, wxString::Format("row %d", i).c_str()));
    Layout();
    control->Expand(parent);
    EXPECT_TRUE(control->GetMainWindow()->IsDirty());
    // Expanding only set the dirty flag. The new rows need positions before ScrollTo can find
    // them.
    Layout();
    EXPECT_FALSE(control->GetMainWindow()->IsDirty());

    fw::wxTreeListMainWindow* window = control->GetMainWindow();
    control->ScrollTo(rows[40]);
    wxRect rect;
    control->GetBoundingRect(rows[40], rect);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.GetBottom(), window->GetClientSize().y);
    // This goes back up from row 40. The view moves in whole scroll units, so the row's top can
    // lie a little below the window's edge, but by less than one unit.
    control->ScrollTo(rows[2]);
    control->GetBoundingRect(rows[2], rect);
    int unitX = 0, unitY = 0;
    window->GetScrollPixelsPerUnit(&unitX, &unitY);
    EXPECT_GE(rect.y, 0);   // scrolled to the top, to the scroll unit
    EXPECT_LT(rect.y, unitY);
    EXPECT_TRUE(control->IsVisible(rows[2]));
    EXPECT_FALSE(control->IsVisible(rows[59]));
}

// --- header ---------------------------------------------------------------------------------------

class Header : public TreeListTest {};

TEST_F(Header, LayoutOfHeaderAndRows)
{
    Make(0x2825, wxSize(300, 200), true);
    control->DoHeaderLayout();
    // The header is 18 pixels high and the rows start one pixel below it, at 19. That leaves 200 -
    // 19 = 181 pixels for them.
    EXPECT_EQ(control->GetHeaderWindow()->GetRect(), wxRect(0, 0, 300, 18));
    EXPECT_EQ(control->GetMainWindow()->GetRect(), wxRect(0, 19, 300, 181));
}

TEST_F(Header, HiddenHeader)
{
    Make(0xAF25, wxSize(300, 200), true);
    control->DoHeaderLayout();
    // Without a header only the one-pixel gap remains, so the rows get 199 of the 200 pixels.
    EXPECT_EQ(control->GetMainWindow()->GetRect(), wxRect(0, 1, 300, 199));
    EXPECT_LE(control->GetHeaderWindow()->GetSize().y, 1);
}

TEST_F(Header, ButtonRectangles)
{
    Make(0x2825, wxSize(300, 200), true);
    control->AddColumn("A", 100);
    control->AddColumn("B", 80);
    control->AddColumn("C", 60);
    const int h = control->GetHeaderWindow()->GetClientSize().y;
    // A button starts one pixel right of the widths before it and is one pixel wider than its
    // column. The last one takes up the free space instead: the columns add up to 240 of 300
    // pixels, so 60 + 60 gives 120.
    EXPECT_EQ(control->GetHeaderWindow()->GetButtonRect(0), wxRect(1, 1, 101, h));
    EXPECT_EQ(control->GetHeaderWindow()->GetButtonRect(1), wxRect(101, 1, 81, h));
    EXPECT_EQ(control->GetHeaderWindow()->GetButtonRect(2), wxRect(181, 1, 120, h));
    control->SetColumnShown(1, false);
    EXPECT_EQ(control->GetHeaderWindow()->GetButtonRect(1), wxRect());
    // Column 2 moves left into the hidden column's place but stays 120 wide. A hidden column keeps
    // its width in the total, so the free space is still 60.
    EXPECT_EQ(control->GetHeaderWindow()->GetButtonRect(2), wxRect(101, 1, 120, h));
}

TEST_F(Header, DraggingABorderLeftOfTheColumnGivesTheMinimumWidth)
{
    Make(0x2825, wxSize(300, 200), true);
    AddColumns(3);
    fw::wxTreeListHeaderWindow* header = control->GetHeaderWindow();
    SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(200, 5));   // right border of column 1
    EXPECT_TRUE(header->IsResizing());
    SendMouse(header, wxEVT_MOTION, wxPoint(20, 5), false, false, true);
    // Column 1 starts at 100, and dragging to 20 would make its width negative. The guide stops at
    // the minimum width of 7, so it stands at 107, and the total becomes 100 + 7 + 100 = 207.
    EXPECT_EQ(header->GetResizeGuideX(), 107);
    SendMouse(header, wxEVT_LEFT_UP, wxPoint(20, 5));
    EXPECT_FALSE(header->IsResizing());
    // The mouse capture must be released when the drag ends, or the header would go on receiving
    // the mouse input of other windows.
    EXPECT_FALSE(header->HasCapture());
    EXPECT_EQ(control->GetColumnWidth(1), 7);
    EXPECT_EQ(header->GetWidth(), 207);
    EXPECT_EQ(recorder->Only("colbegin"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(recorder->Only("colend"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(recorder->Only("coldrag").size(), 2u);
    EXPECT_TRUE(control->GetMainWindow()->IsDirty());   // the rows follow at idle time
}

TEST_F(Header, ClicksReportColumns)
{
    Make(0x2825, wxSize(400, 200), true);
    AddColumns(3);
    fw::wxTreeListHeaderWindow* header = control->GetHeaderWindow();
    // The columns end at 100, 200 and 300. The point 150 is far from any border, so the press
    // counts as a click on column 1 and does not start a resize. Left clicks are reported on
    // press, right clicks on release.
    SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(150, 5));
    SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(350, 5));   // right of all columns: the last
    SendMouse(header, wxEVT_RIGHT_UP, wxPoint(50, 5));
    EXPECT_EQ(recorder->Only("colclick"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(recorder->Only("colrclick"), (std::vector<std::string>{"0"}));
}

TEST_F(Header, DoubleClickOnABorderFitsTheWidestText)
{
    Make(0x2825, wxSize(300, 200), true);
    AddColumns(3);
    const wxTreeItemId root = control->AddRoot("");
    const wxTreeItemId row = control->AppendItem(root, "x");
    control->SetItemText(row, 1, "a fairly long text");
    control->AppendItem(root, "y");
    SendMouse(control->GetHeaderWindow(), wxEVT_LEFT_DCLICK, wxPoint(200, 5));
    wxClientDC dc(control->GetMainWindow());
    // The text is measured with the same font as the rows use, since the expected width is the
    // text's extent plus 8 pixels.
    dc.SetFont(control->GetMainWindow()->GetFont());
    EXPECT_EQ(control->GetColumnWidth(1), dc.GetTextExtent("a fairly long text").x + 8);

    // Two hundred wide letters need more room than the window has, so the fitted width is limited
    // to the client width.
    control->SetItemText(row, 2, wxString('w', 200));
    const int cap = control->GetMainWindow()->GetClientSize().x;
    // Column 1 has just changed its width, so the right border of column 2 is worked out anew: 100
    // for column 0, the fitted width, and 100 for column 2 itself.
    SendMouse(control->GetHeaderWindow(), wxEVT_LEFT_DCLICK,
              wxPoint(100 + control->GetColumnWidth(1) + 100, 5));
    EXPECT_EQ(control->GetColumnWidth(2), cap);
}

} // namespace
} // namespace fwtest
