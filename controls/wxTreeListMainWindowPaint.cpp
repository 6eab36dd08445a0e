// The row window: line heights, row sizes and positions, painting, scrolling and the geometry
// queries.
#include "controls/wxTreeListCtrl.h"
#include "controls/wxTreeListHeaderWindow.h"
#include "controls/wxTreeListMainWindow.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace fw {

namespace {
// Band height for the stripes while there are no rows to take it from.
constexpr int kEmptyStripeHeight = 20;
constexpr int kDefaultButtonSize = 9;

// Taller rows get a tenth more, short ones two pixels.
int AddRowMargin(int height)
{
    // The division is whole-numbered: 16 becomes 18, 29 becomes 31 and 30 becomes 33. Line height,
    // row size and layout all go through this function, which keeps their heights comparable.
    return height < 30 ? height + 2 : height + height / 10;
}

// Indices are the caller's; one that the list does not hold draws nothing instead of failing.
void DrawListImage(wxImageList* list, int index, wxDC& dc, int x, int y)
{
    if (list && index >= 0 && index < list->GetImageCount())
        list->Draw(index, dc, x, y, wxIMAGELIST_DRAW_TRANSPARENT);
}

// Chooses by the window's background, not by a row's own colour. White lines would vanish on a
// white background, so that case takes a light grey from the system.
wxPen LinePen(const wxWindow* window)
{
    const wxColour background = window->GetBackgroundColour();
    // A dark skin's rows get lines a little lighter than themselves, not white ones.
    if (background.IsOk() && background.GetLuminance() < 0.5)
        return wxPen(background.ChangeLightness(140), 1);
    const bool whiteBackground = background == *wxWHITE;
    return whiteBackground ? wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1)
                           : *wxWHITE_PEN;
}
}

// --- measuring --------------------------------------------------------------------------------

void wxTreeListMainWindow::CalculateLineHeight()
{
    // Starts from the normal font and grows to the tallest image of the three lists. With a
    // character height of 15 and a spacing of 2 the start is 17; a 24-pixel image raises it to 26,
    // and the margin makes it 28.
    wxClientDC dc(this);
    dc.SetFont(m_normalFont);
    m_lineHeight = int(dc.GetCharHeight()) + int(m_lineSpacing);
    for (wxImageList* list : {m_imageListNormal, m_imageListButtons, m_ourImageList}) {
        if (!list)
            continue;
        for (int i = 0; i < list->GetImageCount(); ++i) {
            int width = 0, height = 0;
            list->GetSize(i, width, height);
            if (height > m_lineHeight)
                m_lineHeight = height + int(m_lineSpacing);
        }
    }
    m_lineHeight = AddRowMargin(m_lineHeight);
}

// Rows have a height of their own only with the variable-height style; otherwise all share
// m_lineHeight. The own height comes from CalculateSize, so a row must be measured before this is
// asked for it. A null item gets the shared height.
int wxTreeListMainWindow::GetLineHeight(wxTreeListItem* item) const
{
    if ((m_platformStyle & wxTR_HAS_VARIABLE_ROW_HEIGHT) && item)
        return item->GetHeight();
    return m_lineHeight;
}

// Tells CalculateLevel which rows may be taller than the normal font and so cannot wait to be
// measured.
bool wxTreeListMainWindow::HasOwnFont(const wxTreeListItem* item) const
{
    const wxItemAttr* attr = item->GetAttributes();
    return item->IsBold() || (attr && attr->HasFont());
}

// A font set in the attributes wins over the bold flag.
wxFont wxTreeListMainWindow::ItemFont(const wxTreeListItem* item) const
{
    const wxItemAttr* attr = item->GetAttributes();
    if (attr && attr->HasFont())
        return attr->GetFont();
    return item->IsBold() ? m_boldFont : m_normalFont;
}

// Measures the main-column text and stores the row's height and width. An image 16 high beside
// text 14 high gives 18 with the margin. As a side effect the shared line height may grow, never
// shrink; EnsureSize watches for that, since positions already given out depend on it.
void wxTreeListMainWindow::CalculateSize(wxTreeListItem* item, wxDC& dc)
{
    int tw = 0, th = 0;
    dc.SetFont(ItemFont(item));
    dc.GetTextExtent(GetItemText(wxTreeItemId(item), m_mainColumn), &tw, &th);
    // Callers share one device context over many rows and expect the normal font in it afterwards.
    dc.SetFont(m_normalFont);
    const int height = AddRowMargin(std::max(m_imgHeight, th));
    item->SetHeight(height);
    if (m_lineHeight < height)
        m_lineHeight = height;
    item->SetWidth(m_imgWidth + tw + 2);
    // Text supplied on demand can differ at the next request, so such a row is not marked valid
    // and is measured again each time.
    if (!HasFlag(wxTR_TEXT_ON_DEMAND))
        item->SetSizeValid();
}

// Rows are measured only when something that takes part in their size changed.
void wxTreeListMainWindow::EnsureSize(wxTreeListItem* item)
{
    if (!item || item->IsSizeValid())
        return;
    wxClientDC dc(this);
    const int lineHeight = m_lineHeight;
    CalculateSize(item, dc);
    // The positions were laid out with the smaller height; the flag makes the next layout move the
    // rows.
    if (m_lineHeight != lineHeight)
        m_dirty = true;
}

// Takes button and image sizes from the first entry of each list, derives half sizes and the
// indent, and marks the layout dirty if a width or the indent changed. PaintRows calls it on each
// paint with rows, so an unchanged result must not set the flag, or every paint would lay out
// again.
void wxTreeListMainWindow::MeasureImagesAndButtons()
{
    const int oldIndent = int(m_indent), oldButton = m_btnWidth, oldImage = m_imgWidth;
    if (m_imageListButtons && m_imageListButtons->GetImageCount() > 0) {
        m_imageListButtons->GetSize(0, m_btnWidth, m_btnHeight);
    } else if (HasFlag(wxTR_HAS_BUTTONS) || HasFlag(wxTR_TWIST_BUTTONS)) {
        m_btnWidth = kDefaultButtonSize;
        m_btnHeight = kDefaultButtonSize;
    }
    // Halves round down: a 9-pixel button has 4 to the left of its centre and 5 to the right,
    // which is why other code writes m_btnWidth - m_btnWidth2 for the right part.
    m_btnWidth2 = m_btnWidth / 2;
    m_btnHeight2 = m_btnHeight / 2;
    if (m_imageListNormal && m_imageListNormal->GetImageCount() > 0)
        m_imageListNormal->GetSize(0, m_imgWidth, m_imgHeight);
    m_imgWidth2 = m_imgWidth / 2;
    m_imgHeight2 = m_imgHeight / 2;
    // The indent leaves room for the button but is at least 16: 9 + 5 gives 14 and becomes 16,
    // while 13 + 5 stays 18. With neither a button list nor a button style the indent keeps its
    // earlier value.
    if (m_imageListButtons)
        m_indent = std::max(16u, unsigned(m_btnWidth + 2));
    else if (HasFlag(wxTR_HAS_BUTTONS) || HasFlag(wxTR_TWIST_BUTTONS))
        m_indent = std::max(16u, unsigned(m_btnWidth + 5));
    if (oldIndent != int(m_indent) || oldButton != m_btnWidth || oldImage != m_imgWidth) {
        m_dirty = true;
        // The image width is part of a row's stored width, so the stored sizes no longer hold.
        if (oldImage != m_imgWidth) {
            for (wxTreeItemId id = GetRootItem(); id.IsOk(); id = GetNext(id, true))
                Item(id)->InvalidateSize();
        }
    }
}

// --- layout -------------------------------------------------------------------------------------

int wxTreeListMainWindow::GetStartX() const
{
    // Gives the left edge of the main column. With widths 100 and 50 before it and the second
    // column hidden, the result is 100.
    int x0 = 0;
    for (int column = 0; column < m_mainColumn && column < ColumnCount(); ++column) {
        if (IsColumnShown(column))
            x0 += ColumnWidth(column);
    }
    return x0;
}

// Gives the item and its open descendants their positions. `y` is the running top: it comes in as
// this row's top and goes out as the top of the row after the subtree. PaintLevel repeats the same
// arithmetic, so a change here has to be made there too.
void wxTreeListMainWindow::CalculateLevel(wxTreeListItem* item, wxDC& dc, int level, int& y,
                                          int x0)
{
    // A hidden root takes no height and its children start at level 1, open or not.
    if (HasFlag(wxTR_HIDE_ROOT) && level == 0) {
        for (wxTreeListItem* child : item->GetChildren())
            CalculateLevel(child, dc, 1, y, x0);
        return;
    }
    // Without a root row, level 1 is the outermost and must not be indented.
    const int depth = HasFlag(wxTR_HIDE_ROOT) ? level - 1 : level;
    int x = x0 + (HasFlag(wxTR_LINES_AT_ROOT) ? 7 : 2);
    x += HasButtons() ? m_btnWidth - m_btnWidth2 : int(m_indent) - int(m_indent) / 2;
    // This x is the centre of the button. With the main column at 0, no lines at the root, a
    // button 9 wide and an indent of 16, a row at depth 2 gets 2 + 5 + 32 = 39.
    item->SetX(x + int(m_indent) * depth);
    item->SetY(y);
    // A row in the window's font never outgrows the line height, so its text is measured only
    // when its size is asked for; rows that may be taller are measured now.
    if (!item->IsSizeValid() &&
        (HasOwnFont(item) || (m_platformStyle & wxTR_HAS_VARIABLE_ROW_HEIGHT)))
        CalculateSize(item, dc);
    // Must follow the measuring above, since a variable row height is known only afterwards.
    y += GetLineHeight(item);
    // Children of a collapsed row keep their old positions until the row is opened and laid out
    // again.
    if (item->IsExpanded()) {
        for (wxTreeListItem* child : item->GetChildren())
            CalculateLevel(child, dc, level + 1, y, x0);
    }
}

// Lays out the whole tree from the top and leaves its height in m_virtualHeight, which is 0
// without a root. It neither sets scroll bars nor repaints; callers do that.
void wxTreeListMainWindow::CalculatePositions()
{
    m_virtualHeight = 0;
    if (!m_rootItem)
        return;
    // The x positions use the button width and the indent, so these are settled first.
    if (!m_rootItem->GetChildren().empty())
        MeasureImagesAndButtons();
    wxClientDC dc(this);
    dc.SetFont(m_normalFont);
    // Every row in the window's font measures the same height; taking it once keeps a layout
    // of thousands of rows from measuring each of their texts.
    const int normalHeight = AddRowMargin(std::max(m_imgHeight, dc.GetTextExtent("Hg").y));
    // Raised before the walk, so that the first rows get the same height as the later ones.
    if (m_lineHeight < normalHeight)
        m_lineHeight = normalHeight;
    int y = 0;
    CalculateLevel(m_rootItem, dc, 0, y, GetStartX());
    m_virtualHeight = y;
}

// Brings positions, scroll bars and screen up to date in one go. Code that reads a row's position
// calls this first; when nothing changed it costs a single test.
void wxTreeListMainWindow::UpdateLayoutIfDirty()
{
    if (!m_dirty)
        return;
    // Cleared before the calculation, so that a flag set during it is still noticed below.
    m_dirty = false;
    CalculatePositions();
    // A row measured just now may have grown the line height; positions follow it.
    if (m_dirty) {
        m_dirty = false;
        // MeasureImagesAndButtons raises the flag inside the first pass when a width or the indent
        // changed; in this pass it finds them unchanged.
        CalculatePositions();
    }
    // Reads m_virtualHeight, so it has to come after the positions.
    AdjustMyScrollbars();
    Refresh();
}

// Changes that only set m_dirty are gathered into a single layout once the program is idle.
void wxTreeListMainWindow::OnIdle(wxIdleEvent& event)
{
    UpdateLayoutIfDirty();
    event.Skip();
}

// Sets the scroll range from the current layout and keeps the scroll position, except that content
// narrower than the window goes back to the left edge.
void wxTreeListMainWindow::AdjustMyScrollbars()
{
    if (!m_rootItem) {
        SetScrollbars(0, 0, 0, 0);
        return;
    }
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    // Before the first call the scroll units are 0, so character width and line height stand in.
    if (unitX == 0)
        unitX = GetCharWidth();
    if (unitY == 0)
        unitY = m_lineHeight;
    const int virtualWidth = TotalWidth() + 2;
    // The range is later cut to whole units; the extra unit keeps the last row reachable. Rows 95
    // high with a unit of 20 give 117 / 20 = 5 units, or 100 pixels, where 95 / 20 would give only
    // 80.
    const int virtualHeight = m_virtualHeight + unitY + 2;
    int xPos = 0, yPos = 0;
    GetViewStart(&xPos, &yPos);
    if (virtualWidth <= GetClientSize().x)
        xPos = 0;
    SetScrollbarsKeepingPosition(virtualWidth, virtualHeight, xPos, yPos);
}

// The sizes are in pixels, the positions in scroll units. The lower limit of 1 keeps the divisions
// valid when neither a unit nor a height is known yet.
void wxTreeListMainWindow::SetScrollbarsKeepingPosition(int virtualWidth, int virtualHeight,
                                                        int xPos, int yPos)
{
    int unitX = 0, unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    if (unitX == 0)
        unitX = std::max(1, GetCharWidth());
    if (unitY == 0)
        unitY = std::max(1, m_lineHeight);
    SetScrollbars(unitX, unitY, virtualWidth / unitX, virtualHeight / unitY, xPos, yPos);
}

void wxTreeListMainWindow::ScrollWindow(int dx, int dy, const wxRect* rect)
{
    // The toolkit's scroll also moves hidden child windows (editors laid over cells while not
    // in use), which GTK answers with a critical message. With such a child the rows, which are
    // painted at scrolled positions anyway, are repainted and the children moved here instead.
    const wxWindowList& children = GetChildren();
    const bool hiddenChild = std::any_of(children.begin(), children.end(),
                                         [](const wxWindow* child) { return !child->IsShown(); });
    if (hiddenChild) {
        // The children move by the same distance as the rows. The rectangle is not used in this
        // branch, because the whole window is repainted.
        for (wxWindow* child : children)
            child->Move(child->GetPosition() + wxPoint(dx, dy));
        Refresh();
    } else {
        wxScrolledWindow::ScrollWindow(dx, dy, rect);
    }
    // The header follows the horizontal position at once.
    if (dx != 0) {
        if (wxTreeListHeaderWindow* header = GetHeaderWindow()) {
            header->Refresh();
            header->Update();
        }
    }
}

// Skipping leaves the scrolling itself to the base class.
void wxTreeListMainWindow::OnScroll(wxScrollWinEvent& event)
{
    event.Skip();
}

// Scrolls vertically by as little as needed and does nothing if the row is already in view. The
// horizontal position is kept.
void wxTreeListMainWindow::ScrollTo(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return;
    UpdateLayoutIfDirty();
    int unitX = 0, unitY = 0, xPos = 0, yPos = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    GetViewStart(&xPos, &yPos);
    // No scroll units have been set, so there is no position to scroll to.
    if (unitY == 0)
        return;
    const int top = item->GetY();
    const int view = yPos * unitY;
    const int client = GetClientSize().y;
    const int height = GetLineHeight(item);
    // A row above the view, or less than 3 pixels into it, becomes the top one. A row below is
    // brought to the bottom: unit 20, client 100, view at 0, top 120 and height 20 give 62 / 20 =
    // 3, so the view runs from 60 to 160 and holds the row at 120 to 140.
    int newY;
    if (top < view + 3)
        newY = top / unitY;
    else if (top + height > view + client)
        newY = (top + unitY + 2 + height - client) / unitY;
    else
        return;
    // The totals match those of AdjustMyScrollbars; different ones would change the range with
    // each scroll.
    SetScrollbarsKeepingPosition(TotalWidth() + 2, m_virtualHeight + unitY + 2, xPos, newY);
}

// The ancestors are opened first, because a row inside a collapsed branch gets no position in the
// layout that ScrollTo runs.
void wxTreeListMainWindow::EnsureVisible(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return;
    for (wxTreeListItem* parent = item->GetItemParent(); parent; parent = parent->GetItemParent())
        Expand(wxTreeItemId(parent));
    ScrollTo(itemId);
    RefreshLine(itemId);
}

// --- repainting parts -----------------------------------------------------------------------

void wxTreeListMainWindow::RefreshItemRect(wxTreeListItem* item)
{
    // While the layout is dirty the stored position may be wrong, and the layout repaints
    // everything anyway. Null is accepted, so callers can pass m_current or m_dragItem unchecked.
    if (m_dirty || !item || !IsShownOnScreen())
        return;
    const int height = GetLineHeight(item);
    const wxPoint top = CalcScrolledPosition(wxPoint(0, item->GetY()));
    const wxSize client = GetClientSize();
    // Rows out of sight need no repaint; this keeps whole-column updates cheap.
    if (top.y + height <= 0 || top.y >= client.y)
        return;
    // The background is not erased separately, since PaintRows fills it.
    RefreshRect(wxRect(0, top.y, std::max(client.x, TotalWidth() + 2), height), false);
}

void wxTreeListMainWindow::RefreshLine(const wxTreeItemId& item)
{
    RefreshItemRect(Item(item));
}

// Repaints from just above the row down past the bottom of the window, because opening or closing
// a row moves everything beneath it. With a dirty layout nothing is done; the layout repaints the
// window.
void wxTreeListMainWindow::RefreshSubtree(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (m_dirty || !item)
        return;
    const wxPoint top = CalcScrolledPosition(wxPoint(0, item->GetY() - 2));
    const wxSize client = GetClientSize();
    RefreshRect(wxRect(0, top.y, std::max(client.x, TotalWidth() + 2), client.y), false);
    AdjustMyScrollbars();
}

void wxTreeListMainWindow::RefreshSelectedUnder(wxTreeListItem* item)
{
    if (item->IsSelected())
        RefreshItemRect(item);
    for (wxTreeListItem* child : item->GetChildren())
        RefreshSelectedUnder(child);
}

// Used when the look of the selection changes but not its rows: PaintItem colours selected rows by
// m_hasFocus and m_isDragging.
void wxTreeListMainWindow::RefreshSelected()
{
    if (m_rootItem)
        RefreshSelectedUnder(m_rootItem);
}

// --- painting -----------------------------------------------------------------------------------

void wxTreeListMainWindow::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    // The toolkit requires this object in a paint handler even if nothing gets drawn. PrepareDC
    // then moves its origin, so the code below draws in unscrolled coordinates.
    wxPaintDC dc(this);
    PrepareDC(dc);
    if (m_dirty) {
        // A paint that comes before the idle layout still shows the rows in place; the scroll
        // bars are set after the paint, since setting them may scroll the window.
        m_dirty = false;
        CalculatePositions();
        CallAfter(&wxTreeListMainWindow::AdjustMyScrollbars);
    }
    wxRect update = GetUpdateRegion().GetBox();
    // The update region comes in window coordinates, while rows are compared by their unscrolled
    // positions.
    update.SetPosition(CalcUnscrolledPosition(update.GetPosition()));
    PaintRows(dc, update);
}

// Paints in layers: background, stripes, rows and last the resize guide, which must lie over the
// rows. `update` is in unscrolled coordinates.
void wxTreeListMainWindow::PaintRows(wxDC& dc, const wxRect& update)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(update);

    const bool hasRows = m_rootItem && ColumnCount() > 0 && !m_rootItem->GetChildren().empty();
    // Without rows or columns there is still the background, and stripes in the Mac style.
    if (!hasRows) {
        if (m_macStyle)
            PaintStripes(dc, update);
        PaintResizeGuide(dc);
        return;
    }
    MeasureImagesAndButtons();
    // The sizes just measured may differ from those used in the layout; painting with old
    // positions would put the buttons in the wrong place.
    if (m_dirty) {
        m_dirty = false;
        CalculatePositions();
    }
    dc.SetFont(m_normalFont);
    dc.SetPen(m_dottedPen);
    if (m_macStyle)
        PaintStripes(dc, update);
    int y = 0;
    PaintLevel(m_rootItem, dc, 0, y, GetStartX(), update);
    dc.DestroyClippingRegion();
    PaintResizeGuide(dc);
}

void wxTreeListMainWindow::PaintStripes(wxDC& dc, const wxRect& update)
{
    wxTreeListItem* first = m_rootItem && !m_rootItem->GetChildren().empty()
                                ? m_rootItem->GetChildren()[0]
                                : nullptr;
    const bool hasRows = first && ColumnCount() > 0;
    // Bands are as high as the first row, so they line up with rows of equal height, and at least
    // 1 to keep the division valid. With 20-pixel bands an update from y 50 starts at band 2,
    // whose top is 40.
    const int band = std::max(1, hasRows ? GetLineHeight(first) : kEmptyStripeHeight);
    // Runs past the last row, so the empty part of the window is striped as well.
    const int limit = GetClientSize().y + m_virtualHeight;
    const int width = std::max(2 * (TotalWidth() + 2), update.GetRight() + 1);
    dc.SetBrush(wxBrush(m_stripeColour));
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Only the bands that meet the update rectangle; every even band is tinted.
    for (int index = std::max(0, update.y / band); index * band < limit; ++index) {
        const int top = index * band;
        if (top > update.GetBottom())
            break;
        if (index % 2 == 0)
            dc.DrawRectangle(0, top, width, band);
    }
}

void wxTreeListMainWindow::PaintResizeGuide(wxDC& dc)
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    if (!header || !header->IsResizing())
        return;
    const int x = header->GetResizeGuideX();
    // The line reaches the end of the rows or the bottom of the window, whichever is lower.
    const int bottom = std::max(m_virtualHeight, CalcUnscrolledPosition(wxPoint(0, GetClientSize().y)).y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), 1));
    dc.DrawLine(x - 1, 0, x - 1, bottom);
}

// The laid-out positions tell which children lie wholly above the update rectangle; painting
// starts at the first one that does not, so a repaint costs the rows shown, not all rows.
size_t wxTreeListMainWindow::FirstChildToPaint(wxTreeListItem* item, const wxRect& update, int& y)
{
    // Needs children whose positions are laid out and rise from one to the next. When children are
    // skipped, `y` moves to the top of the returned child; for index 0 it stays as the caller set
    // it.
    const auto& children = item->GetChildren();
    if (children.size() < 2)
        return 0;
    // Child i ends where child i + 1 begins; the last child's end is unknown here.
    size_t low = 0, high = children.size() - 1;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        // Child `middle` with its whole subtree ends where the next child begins. With tops 0, 20,
        // 40 and 60 and an update from 45, the first step moves low to 2, the second sets high to
        // 2, and painting starts at the child at 40.
        if (children[middle + 1]->GetY() <= update.y)
            low = middle + 1;
        else
            high = middle;
    }
    const size_t index = low;
    if (index > 0)
        y = children[index]->GetY();
    return index;
}

// Follows the walk of CalculateLevel but draws only what meets the update rectangle. `y` is again
// the running top. After a stop at the bottom it no longer holds the end of the subtree, which
// does no harm: each caller then finds `y` past the bottom and stops too.
void wxTreeListMainWindow::PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0,
                                      const wxRect& update)
{
    if (HasFlag(wxTR_HIDE_ROOT) && level == 0) {
        const auto& children = item->GetChildren();
        for (size_t i = FirstChildToPaint(item, update, y); i < children.size(); ++i) {
            if (y > update.GetBottom())
                return;
            PaintLevel(children[i], dc, 1, y, x0, update);
        }
        return;
    }
    const int h = GetLineHeight(item);
    const int depth = HasFlag(wxTR_HIDE_ROOT) ? level - 1 : level;
    int x = x0 + (HasFlag(wxTR_LINES_AT_ROOT) ? 7 : 2);
    x += HasButtons() ? m_btnWidth - m_btnWidth2 : int(m_indent) - int(m_indent) / 2;
    // Same position arithmetic as in CalculateLevel; the two must stay equal, or clicks and
    // drawing would disagree.
    item->SetX(x + int(m_indent) * depth);
    item->SetY(y);
    x = item->GetX();
    const int middle = y + h / 2;
    // `y` moves on to the next row here, but the lines further down still need this row's top.
    const int rowTop = y;
    y += h;

    // A row above the rectangle is not drawn, yet the walk goes on, since its children may reach
    // into it.
    if (rowTop <= update.GetBottom() && rowTop + h > update.y) {
        const int width = TotalWidth();
        if (HasFlag(wxTR_ROW_LINES)) {
            dc.SetPen(LinePen(this));
            dc.DrawLine(0, rowTop, width, rowTop);
            dc.DrawLine(0, rowTop + h, width, rowTop + h);
        }
        PaintItem(item, dc);

        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(m_dottedPen);
        const int mainWidth = ColumnWidth(m_mainColumn);
        // Keeps lines and button from running across the columns to the right.
        dc.SetClippingRegion(x0, rowTop, mainWidth + 20, 10000);
        if (!HasFlag(wxTR_NO_LINES)) {
            // One indent to the left is the parent's x, where the vertical line to the children
            // runs; the limit keeps the outermost rows inside the column.
            const int lineStart = std::max(x - int(m_indent), x0 + 2);
            if (!HasButtons())
                dc.DrawLine(lineStart, middle, x - int(m_indent) / 2, middle);
            else if (item->HasChildren()) {
                // The line leaves a gap for the button. With x 39 and a button 9 wide it stops at
                // 35 and goes on from 44 to 49.
                dc.DrawLine(lineStart, middle, x - m_btnWidth2, middle);
                const int after = x + m_btnWidth - m_btnWidth2;
                dc.DrawLine(after, middle, after + 5, middle);
            } else {
                // Without a button the line runs through and ends at the same place, so the labels
                // line up.
                dc.DrawLine(lineStart, middle, x + m_btnWidth - m_btnWidth2 + 5, middle);
            }
        }
        if (item->HasChildren() && HasButtons())
            PaintButton(item, dc, middle);
        dc.DestroyClippingRegion();
    }

    // PaintItem and the button code leave other brushes, pens and colours behind; this sets them
    // back for the lines below.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(m_dottedPen);
    dc.SetTextForeground(*wxBLACK);

    if (!item->IsExpanded())
        return;
    // With images, the vertical line begins under the icon instead of crossing it.
    int lineFrom = m_imgWidth > 0 ? middle + m_imgHeight2 : middle;
    const auto& children = item->GetChildren();
    const size_t first = FirstChildToPaint(item, update, y);
    // The segments to the skipped children are not drawn, so the line starts from the middle of
    // the last one skipped, where the loop would have left it.
    if (first > 0)
        lineFrom = children[first - 1]->GetY() + GetLineHeight(children[first - 1]) / 2;
    for (size_t i = first; i < children.size(); ++i) {
        wxTreeListItem* child = children[i];
        if (y > update.GetBottom())
            return;
        // Painting the child moves `y` past its whole subtree, so its top is kept for the
        // connecting line.
        const int childTop = y;
        PaintLevel(child, dc, level + 1, y, x0, update);
        if (!HasFlag(wxTR_NO_LINES)) {
            const int childMiddle = childTop + GetLineHeight(child) / 2;
            dc.SetClippingRegion(x0, rowTop, ColumnWidth(m_mainColumn), 10000);
            dc.SetPen(m_dottedPen);
            dc.DrawLine(x, lineFrom, x, childMiddle);
            dc.DestroyClippingRegion();
            // The next segment starts at this child's middle, so the pieces join into one line
            // down to the last child painted.
            lineFrom = childMiddle;
        }
    }
}

// Draws the button around the item's x with one of three looks: the image list if there is one, a
// triangle with the twist style, otherwise the platform's own button.
void wxTreeListMainWindow::PaintButton(wxTreeListItem* item, wxDC& dc, int middle)
{
    const int x = item->GetX();
    if (m_imageListButtons) {
        // The list is expected in this order: 0 closed, 1 closed and selected, 2 open, 3 open and
        // selected. An index the list lacks draws nothing.
        int image = item->IsExpanded() ? 2 : 0;
        if (item->IsSelected())
            ++image;
        const int left = x - m_btnWidth2 + 2;
        const int top = middle - m_btnHeight2;
        wxDCClipper clip(dc, left, top, m_btnWidth, m_btnHeight);
        DrawListImage(m_imageListButtons, image, dc, left, top);
    } else if (HasFlag(wxTR_TWIST_BUTTONS)) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(m_hilightBrush);
        wxPoint points[3];
        // An open row gets a triangle pointing down, a closed one pointing right. With x 20,
        // middle 50 and size 9 the open one is (15,47), (25,47), (20,52) and the closed one
        // (17,45), (17,55), (22,50).
        if (item->IsExpanded()) {
            points[0] = wxPoint(x - m_btnWidth2 - 1, middle - m_btnHeight / 3);
            points[1] = wxPoint(x + m_btnWidth2 + 1, middle - m_btnHeight / 3);
            points[2] = wxPoint(x, middle - m_btnHeight / 3 + m_btnHeight2 + 1);
        } else {
            points[0] = wxPoint(x - m_btnWidth / 3, middle - m_btnHeight2 - 1);
            points[1] = wxPoint(x - m_btnWidth / 3, middle + m_btnHeight2 + 1);
            points[2] = wxPoint(x - m_btnWidth / 3 + m_btnWidth2 + 1, middle);
        }
        dc.DrawPolygon(3, points);
    } else {
        wxRendererNative::Get().DrawTreeItemButton(
            this, dc, wxRect(x - m_btnWidth2, middle - m_btnHeight2, m_btnWidth, m_btnHeight),
            item->IsExpanded() ? int(wxCONTROL_EXPANDED) : 0);
    }
}

// Draws one row across its columns and also stores the text's width and x position in the item.
// HitTestItem and GetItemRect read these, so a change to the text offset here moves the clickable
// areas as well. The item's y must be set before the call.
void wxTreeListMainWindow::PaintItem(wxTreeListItem* item, wxDC& dc)
{
    const wxItemAttr* attr = item->GetAttributes();
    dc.SetFont(ItemFont(item));
    const wxColour rowText = attr && attr->HasTextColour() ? attr->GetTextColour()
                                                           : GetForegroundColour();
    const wxColour rowBack = attr && attr->HasBackgroundColour() ? attr->GetBackgroundColour()
                                                                 : GetBackgroundColour();
    const wxColour hilightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const wxPen focusPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT), 1);
    const int y = item->GetY();
    const int h = GetLineHeight(item);
    const int totalWidth = TotalWidth();
    // With row lines the fill starts one pixel lower, so it does not cover the line at the top.
    const int r = HasFlag(wxTR_ROW_LINES) ? 1 : 0;

    const wxString mainText = GetItemText(wxTreeItemId(item), m_mainColumn);
    int tw = 0, th = 0;
    dc.GetTextExtent(mainText, &tw, &th);
    // Same formula as in CalculateSize, taken again from the text actually drawn.
    item->SetWidth(m_imgWidth + tw + 2);

    // The look of the row (or, without full-row highlight, of its main-column label).
    wxBrush brush(rowBack);
    wxPen pen = *wxTRANSPARENT_PEN;
    wxColour labelText = rowText;
    bool highlighted = false;
    // The order sets the priority: a drag item looks highlighted whether selected or not, and the
    // frame of the current row shows only if it is neither.
    if (item == m_dragItem) {
        brush = m_hilightBrush;
        labelText = hilightText;
        highlighted = true;
    } else if (item->IsSelected()) {
        // During a drag the selected rows take the unfocused colour, while the drag item keeps the
        // full one.
        brush = (m_isDragging || !m_hasFocus) ? m_hilightUnfocusedBrush : m_hilightBrush;
        labelText = hilightText;
        highlighted = true;
    } else if (item == m_current) {
        pen = m_hasFocus ? focusPen : *wxTRANSPARENT_PEN;
    }
    const bool fullRow = HasFlag(wxTR_FULL_ROW_HIGHLIGHT);
    // In the Mac style, filling a plain row would paint over its stripe, so only highlighted rows
    // are filled.
    if (fullRow && (highlighted || !m_macStyle)) {
        dc.SetBrush(brush);
        dc.SetPen(m_macStyle ? *wxTRANSPARENT_PEN : pen);
        dc.DrawRectangle(0, y + r, totalWidth + 20, h - r);
    }

    // Centres the text: a row of 20 with text 14 high starts it 3 pixels down. Text taller than
    // the row starts at the top.
    const int textTop = h > th ? y + (h - th) / 2 : y;
    const int imageTop = h > m_imgHeight ? y + (h - m_imgHeight) / 2 : y;
    // Such a row shows just its first shown column, spread over the full width; the loop ends
    // after it.
    const bool spanParent = HasFlag(wxTR_SPAN_PARENT_ROWS) && item->HasChildren();
    const bool separators = HasFlag(wxTR_NO_HEADER) && !HasFlag(wxTR_SPAN_PARENT_ROWS);
    const int columnCount = ColumnCount();
    int x = 0;
    for (int column = 0; column < columnCount; ++column) {
        if (!IsColumnShown(column))
            continue;
        const int cw = ColumnWidth(column);
        dc.SetClippingRegion(x, y, spanParent ? totalWidth : cw, h);

        int start;
        int image;
        if (column == m_mainColumn) {
            // Without lines a leaf ignores its depth and starts at the column's edge; otherwise
            // the text is placed from the button's centre.
            start = (HasFlag(wxTR_NO_LINES) && !item->HasChildren()) ? x : item->GetX();
            if (HasFlag(wxTR_COMPACT_LEAVES))
                start += item->HasChildren() ? 7 + m_btnWidth - m_btnWidth2 : 4;
            else
                start += HasButtons() ? 7 + m_btnWidth - m_btnWidth2 : 2 - int(m_indent) / 2;
            image = m_imageListNormal ? item->GetCurrentImage() : -1;
        } else {
            start = x + 2;
            image = item->GetColumnImage(column);
        }
        const wxString text = column == m_mainColumn ? mainText
                                                     : GetItemText(wxTreeItemId(item), column);
        const int iw = image == -1 ? 0 : m_imgWidth + 2;
        const int alignment = ColumnAlignment(column);
        // Shifts icon and text together, and never to the left, so oversized content keeps its
        // start. In a 100-pixel column other than the main one, an icon part of 18 and text of 40
        // move 40 pixels for right alignment and 20 for centred.
        if (alignment == wxALIGN_RIGHT || alignment == wxALIGN_CENTRE) {
            const int textWidth = column == m_mainColumn ? tw : dc.GetTextExtent(text).x;
            if (alignment == wxALIGN_RIGHT)
                start += std::max(0, cw - (iw + textWidth) - 2);
            else
                start += std::max(0, (cw - (iw + textWidth) - 2) / 2);
        }
        // For an item with IsTopRoot no icon is drawn below, so no room is left for one.
        int textX = item->IsTopRoot() ? start : start + iw;
        // The trim marker sits at the row's left edge; the name starts after it instead of under it.
        if (item->GetImageFlag() != -1 && x == 0 && m_imageListNormal)
            textX = std::max(textX, m_imgWidth + 2);

        if (column == m_mainColumn) {
            item->SetTextX(textX);
            // Without full-row highlight the colour or frame covers only the text of the main
            // column.
            if (!fullRow) {
                dc.SetBrush(brush);
                dc.SetPen(pen);
                dc.DrawRectangle(textX, y + r, tw, h - r);
            }
        }
        // The highlight text colour is used only where the highlight was filled; other columns
        // keep the row's own colour.
        dc.SetTextForeground(column == m_mainColumn || fullRow ? labelText : rowText);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        if (image != -1 && m_imageListNormal && !item->IsTopRoot())
            DrawListImage(m_imageListNormal, image, dc, start, imageTop);
        dc.DrawText(text, textX, textTop);

        // The marker is drawn at x 0 for each column, but the clipping lets it show only in the
        // column that covers the left edge.
        if (item->GetImageFlag() != -1)
            DrawListImage(m_imageListNormal, 4, dc, 0, imageTop);
        if (separators && column < columnCount - 1) {
            dc.SetPen(LinePen(this));
            dc.DrawLine(x + cw - 2, textTop, x + cw - 2, textTop + h);
        }
        // A new clipping region is intersected with the old one, so without this the next column
        // would have nothing left to draw in.
        dc.DestroyClippingRegion();
        if (spanParent)
            break;
        x += cw;
    }
    dc.SetFont(m_normalFont);
}

// --- geometry -------------------------------------------------------------------------------------

bool wxTreeListMainWindow::GetBoundingRect(const wxTreeItemId& itemId, wxRect& rect,
                                           bool WXUNUSED(textOnly)) const
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return false;
    // Measuring only fills in stored sizes, so the cast lets a const query trigger it.
    const_cast<wxTreeListMainWindow*>(this)->EnsureSize(item);
    int unitX = 0, unitY = 0, xPos = 0, yPos = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    GetViewStart(&xPos, &yPos);
    // The scroll position counts units, so it is multiplied back to pixels. The result is relative
    // to the window and can be negative for a row scrolled out.
    rect = wxRect(item->GetX() - xPos * unitX, item->GetY() - yPos * unitY, item->GetWidth(),
                  GetLineHeight(item));
    return true;
}

bool wxTreeListMainWindow::IsVisible(const wxTreeItemId& itemId, bool fullRow) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return false;
    // A single closed ancestor hides the row. A hidden root does not count, because its children
    // are shown in any case.
    for (const wxTreeListItem* parent = item->GetItemParent(); parent;
         parent = parent->GetItemParent()) {
        if (parent == m_rootItem && HasFlag(wxTR_HIDE_ROOT))
            break;
        if (!parent->IsExpanded())
            return false;
    }
    wxRect rect;
    GetBoundingRect(itemId, rect);
    const wxSize client = GetClientSize();
    if ((rect.width == 0 && !fullRow) || rect.height == 0)
        return false;
    // A row partly in view counts as visible.
    if (rect.GetBottom() < 0 || rect.y > client.y)
        return false;
    // For the full row the horizontal position does not matter, as the row spans all columns.
    if (fullRow)
        return true;
    return rect.x < client.x && rect.GetRight() >= 0;
}

// Gives the area of one cell in window coordinates, with an empty rectangle for an invalid item or
// column.
wxRect wxTreeListMainWindow::GetItemRect(const wxTreeItemId& itemId, int column)
{
    wxTreeListItem* item = Item(itemId);
    if (!item || column < 0 || column >= ColumnCount())
        return wxRect();
    UpdateLayoutIfDirty();
    EnsureSize(item);
    const int y = item->GetY() + 1;
    const int height = item->GetHeight();
    int x, width;
    if (column == m_mainColumn) {
        // Starts two pixels before the text as last painted and is cut off at the right end of the
        // columns.
        x = item->GetTextX() - 2;
        width = std::min(item->GetWidth(), TotalWidth() - x);
    } else {
        x = 0;
        for (int i = 0; i < column; ++i)
            x += ColumnWidth(i);
        width = ColumnWidth(column);
    }
    const wxPoint device = CalcScrolledPosition(wxPoint(x, y));
    return wxRect(device.x, device.y, width, height);
}

// Makes a device context for a single query; code that measures many rows calls ItemWidth with one
// of its own.
int wxTreeListMainWindow::GetItemWidth(int column, const wxTreeItemId& itemId)
{
    wxClientDC dc(this);
    return ItemWidth(dc, column, Item(itemId));
}

// Estimates the width a column needs to show this item in full. Other columns need the text plus
// 8. For the main column, text 50, no lines at the root, a button of 9, an image of 16 and one
// ancestor at an indent of 16 add up to 50 + 10 + 14 + 16 + 16 = 106.
int wxTreeListMainWindow::ItemWidth(wxDC& dc, int column, wxTreeListItem* item)
{
    if (!item)
        return 0;
    dc.SetFont(ItemFont(item));
    int width = dc.GetTextExtent(GetItemText(wxTreeItemId(item), column)).x;
    if (column != m_mainColumn)
        return width + 8;
    width += HasFlag(wxTR_LINES_AT_ROOT) ? 15 : 10;
    if (HasButtons())
        width += m_btnWidth + 5;
    if (item->GetCurrentImage() != -1)
        width += m_imgWidth;
    int ancestors = 0;
    for (const wxTreeListItem* parent = item->GetItemParent(); parent;
         parent = parent->GetItemParent()) {
        // A hidden root adds no indent, which matches the depth used in the layout.
        if (!(parent == m_rootItem && HasFlag(wxTR_HIDE_ROOT)))
            ++ancestors;
    }
    return width + int(m_indent) * ancestors;
}

// Finds the widest shown row among the parent and its descendants, limited to the window's width.
// An invalid parent id means the whole tree; an empty tree gives 0.
int wxTreeListMainWindow::GetBestColumnWidth(int column, const wxTreeItemId& parentId)
{
    const int cap = GetClientSize().x;
    wxTreeListItem* parent = parentId.IsOk() ? Item(parentId) : m_rootItem;
    if (!parent)
        return 0;
    wxClientDC dc(this);
    int best = 0;
    if (!(parent == m_rootItem && HasFlag(wxTR_HIDE_ROOT)))
        best = ItemWidth(dc, column, parent);
    // Shown rows below the parent, stopping as soon as the cap is reached.
    wxTreeItemId row = parent->IsExpanded() && !parent->GetChildren().empty()
                           ? wxTreeItemId(parent->GetChildren()[0])
                           : wxTreeItemId();
    // GetNext runs on past the parent's last descendant, so the subtree test ends the walk. With a
    // window 300 wide, a row needing 350 ends it at once and the result is 300.
    while (row.IsOk() && best < cap && Item(row)->IsInSubtreeOf(parent)) {
        best = std::max(best, ItemWidth(dc, column, Item(row)));
        row = GetNext(row, false);
    }
    return std::min(best, cap);
}

} // namespace fw
