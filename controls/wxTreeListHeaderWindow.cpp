/*
 * Keeps the columns of the tree list, paints their headers and turns mouse input over them into
 * resizes and wxListEvents. Column changes update m_columns and m_totalColWidth together, then
 * have the row window adjust its scrollbars or mark itself dirty. Painting and mouse handling both
 * work in unscrolled coordinates, with the row window's horizontal scroll added, so headers stay
 * above their cells. A resize runs through OnMouse: a press on a border starts it, moves shift
 * m_currentX, and a button release or a lost capture ends in FinishResize, which stores the new
 * width.
 */
#include "controls/wxTreeListHeaderWindow.h"

#include "controls/wxTreeListCtrl.h"
#include "controls/wxTreeListMainWindow.h"

#include <wx/dcclient.h>
#include <wx/listbase.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(fw::wxTreeListHeaderWindow, wxWindow);

namespace fw {

namespace {
constexpr int kBorderTolerance = 2;     // pixels either side of a column's right edge
constexpr int kBorderMaxY = 22;         // a border grab only near the top strip
// Applied only while the mouse moves during a drag; SetColumnWidth itself does not enforce it.
constexpr int kMinColumnWidth = 7;
// The guide is left out when it would fall in the last pixels before the visible right edge.
constexpr int kGuideRightMargin = 6;
}

// Every mouse event goes through OnMouse, which sorts them out itself. wxWidgets expects a window
// that captures the mouse to handle losing the capture too.
wxBEGIN_EVENT_TABLE(wxTreeListHeaderWindow, wxWindow)
    EVT_PAINT(wxTreeListHeaderWindow::OnPaint)
    EVT_ERASE_BACKGROUND(wxTreeListHeaderWindow::OnEraseBackground)
    EVT_MOUSE_EVENTS(wxTreeListHeaderWindow::OnMouse)
    EVT_SET_FOCUS(wxTreeListHeaderWindow::OnSetFocus)
    EVT_MOUSE_CAPTURE_LOST(wxTreeListHeaderWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxTreeListHeaderWindow::wxTreeListHeaderWindow()
{
    Init();
}

wxTreeListHeaderWindow::wxTreeListHeaderWindow(wxWindow* parent, wxWindowID id,
                                               wxTreeListMainWindow* owner, const wxPoint& pos,
                                               const wxSize& size, long style,
                                               const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    Init();
    m_owner = owner;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

wxTreeListHeaderWindow::~wxTreeListHeaderWindow()
{
    // wxWidgets requires a window to give up the mouse capture before it is destroyed, which
    // matters if the header goes away in the middle of a drag.
    if (HasCapture())
        ReleaseMouse();
}

void wxTreeListHeaderWindow::Init()
{
    m_resizeCursor = wxCursor(wxCURSOR_SIZEWE);
}

// --- columns --------------------------------------------------------------------------------

void wxTreeListHeaderWindow::ColumnsChanged()
{
    // Call this last in a column change: the row window must find the new columns and total width
    // when it recalculates.
    if (!m_owner)
        return;
    m_owner->AdjustMyScrollbars();
    m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::AddColumn(const wxTreeListColumnInfo& info)
{
    m_columns.Add(info);
    // m_totalColWidth is the sum of the widths of all columns, hidden ones included, so each
    // change to m_columns must adjust it too.
    m_totalColWidth += info.GetWidth();
    ColumnsChanged();
}

void wxTreeListHeaderWindow::InsertColumn(int before, const wxTreeListColumnInfo& info)
{
    // An index equal to the count is refused here, so this cannot append.
    if (!m_columns.IsValidIndex(before))
        return;
    m_columns.Insert(info, size_t(before));
    m_totalColWidth += info.GetWidth();
    ColumnsChanged();
}

void wxTreeListHeaderWindow::RemoveColumn(int column)
{
    if (!m_columns.IsValidIndex(column))
        return;
    // The width has to be read before the removal, since afterwards the index means the next
    // column or none.
    m_totalColWidth -= m_columns[column].GetWidth();
    m_columns.RemoveAt(size_t(column));
    ColumnsChanged();
}

void wxTreeListHeaderWindow::SetColumn(int column, const wxTreeListColumnInfo& info)
{
    if (!m_columns.IsValidIndex(column))
        return;
    const int oldWidth = m_columns[column].GetWidth();
    m_columns[column] = info;
    // Scrollbars depend on the total width, so a change of text, image or alignment alone skips
    // them and only marks the rows dirty.
    if (info.GetWidth() != oldWidth) {
        m_totalColWidth += info.GetWidth() - oldWidth;
        if (m_owner)
            m_owner->AdjustMyScrollbars();
    }
    if (m_owner)
        m_owner->MarkDirty();
}

void wxTreeListHeaderWindow::SetColumnWidth(int column, int width)
{
    if (!m_columns.IsValidIndex(column))
        return;
    // Adds the difference while the old width is still stored: going from 80 to 130 raises the
    // total by 50.
    m_totalColWidth += width - m_columns[column].GetWidth();
    m_columns[column].SetWidth(width);
    ColumnsChanged();
}

void wxTreeListHeaderWindow::SetColumnText(int column, const wxString& text)
{
    if (m_columns.IsValidIndex(column))
        m_columns[column].SetText(text);
}

const wxTreeListColumnInfo& wxTreeListHeaderWindow::GetColumn(int column) const
{
    // The result refers to the stored column or to the shared invalid one, so do not hold on to it
    // across a column removal.
    return m_columns.IsValidIndex(column) ? m_columns[column] : wxInvalidTreeListColumnInfo;
}

wxString wxTreeListHeaderWindow::GetColumnText(int column) const
{
    return m_columns.IsValidIndex(column) ? m_columns[column].GetText() : wxString();
}

int wxTreeListHeaderWindow::GetColumnWidth(int column) const
{
    return m_columns.IsValidIndex(column) ? m_columns[column].GetWidth() : -1;
}

int wxTreeListHeaderWindow::GetColumnAlignment(int column) const
{
    return GetColumn(column).GetAlignment();
}

int wxTreeListHeaderWindow::GetColumnImage(int column) const
{
    return GetColumn(column).GetImage();
}

bool wxTreeListHeaderWindow::IsColumnShown(int column) const
{
    return GetColumn(column).IsShown();
}

bool wxTreeListHeaderWindow::IsColumnEditable(int column) const
{
    return GetColumn(column).IsEditable();
}

// --- painting -------------------------------------------------------------------------------

int wxTreeListHeaderWindow::HorizontalScrollPixels() const
{
    if (!m_owner)
        return 0;
    // The view start is counted in scroll units, not pixels: 3 units of 10 pixels give 30.
    int unitX = 0, unitY = 0, startX = 0, startY = 0;
    m_owner->GetScrollPixelsPerUnit(&unitX, &unitY);
    m_owner->GetViewStart(&startX, &startY);
    return startX * unitX;
}

wxRect wxTreeListHeaderWindow::GetButtonRect(int column) const
{
    // A hidden or unknown column has an empty rectangle.
    if (!m_columns.IsValidIndex(column) || !m_columns[column].IsShown())
        return wxRect();
    const int height = GetClientSize().y;
    // Headers start at pixel 1 and hidden columns take no room. With widths 100, 50 (hidden) and
    // 80, the third column starts at 101. PaintHeader advances its own x in the same way, and the
    // two must agree.
    int x = 1;
    for (int i = 0; i < column; ++i) {
        if (m_columns[i].IsShown())
            x += m_columns[i].GetWidth();
    }
    const int width = m_columns[column].GetWidth();
    const bool last = column == GetColumnCount() - 1;
    return wxRect(x, 1, last ? 2 * width : width + 1, height);
}

void wxTreeListHeaderWindow::OnPaint(wxPaintEvent& WXUNUSED(event))
{
    wxPaintDC dc(this);
    const int scrollX = HorizontalScrollPixels();
    // Moving the origin lets PaintHeader draw in unscrolled coordinates. The width passed on grows
    // by the same amount: a window of 300 pixels scrolled by 50 shows 50 to 350.
    dc.SetDeviceOrigin(-scrollX, 0);
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    PaintHeader(dc, w + scrollX, h);
}

void wxTreeListHeaderWindow::SetSkinColours(const wxColour& background, const wxColour& text)
{
    m_skinFace = background;
    m_skinText = text;
    Refresh();
}

void wxTreeListHeaderWindow::PaintHeader(wxDC& dc, int width, int height)
{
    // An invalid skin background switches back to the native look, and the skin's text colour is
    // then ignored as well.
    const bool skinned = m_skinFace.IsOk();
    const wxColour face = skinned ? m_skinFace : GetBackgroundColour();
    dc.SetBackground(wxBrush(face));
    dc.SetBrush(wxBrush(face));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, width, height);
    // A skinned header is drawn flat: the native buttons would bring back the toolkit's light
    // face over a dark list. Separators are a lighter shade on a dark face, a darker on a light.
    const wxColour line = face.GetLuminance() < 0.5 ? face.ChangeLightness(150) : face.ChangeLightness(80);
    if (skinned) {
        dc.SetPen(wxPen(line, 1));
        dc.DrawLine(0, height - 1, width, height - 1);
    }

    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(skinned && m_skinText.IsOk() ? m_skinText
                                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    wxImageList* images = m_owner ? m_owner->GetImageList() : nullptr;

    int x = 1;
    const int count = GetColumnCount();
    for (int column = 0; column < count && x < width; ++column) {
        const wxTreeListColumnInfo& info = m_columns[column];
        if (!info.IsShown())
            continue;
        const int cw = info.GetWidth();
        if (skinned) {
            const wxRect button = GetButtonRect(column);
            dc.SetPen(wxPen(line, 1));
            dc.DrawLine(button.GetRight(), 3, button.GetRight(), height - 3);
        } else {
            wxRendererNative::Get().DrawHeaderButton(this, dc, GetButtonRect(column), 0);
        }

        // An index the list does not hold counts as no image.
        const int image = images && info.GetImage() >= 0 && info.GetImage() < images->GetImageCount()
                              ? info.GetImage()
                              : -1;
        // The -2 cancels the 2-pixel image gap in the formulas below when there is no image. For a
        // left-aligned column 100 wide, the text may then use 100 - (-2) - 2 = 100 pixels; with a
        // 16-pixel image it gets 82.
        int iw = -2, ih = 0;
        if (image != -1)
            images->GetSize(image, iw, ih);
        int tw = 0, th = 0;
        dc.GetTextExtent(info.GetText(), &tw, &th);

        int textX, imageX, clipWidth;
        switch (info.GetAlignment()) {
        case wxALIGN_RIGHT:
            textX = x + cw - tw - 6;
            imageX = x;
            clipWidth = cw;
            break;
        case wxALIGN_CENTRE:
            textX = x + 2 + (cw - tw) / 2 + iw;
            imageX = x + (cw - tw - iw - 2) / 2 - 2;
            clipWidth = cw;
            break;
        case 0:
            textX = x + 4;
            imageX = x + cw - iw - 1;
            clipWidth = cw - iw - 2;
            break;
        default:
            textX = x;
            imageX = x + cw - iw - 1;
            clipWidth = cw;
            break;
        }
        if (image != -1)
            images->Draw(image, dc, imageX, (height - ih - 4) / 2 + 1, wxIMAGELIST_DRAW_TRANSPARENT);
        {
            // Keeps long text out of the next column. A narrow column with an image can give a
            // negative width (10 - 16 - 2 = -8), hence the floor at 0. The clipping ends with this
            // block, before the next column is drawn.
            wxDCClipper clip(dc, x, 1, std::max(0, clipWidth), height);
            dc.DrawText(info.GetText(), textX, 2);
        }
        x += cw;
    }

    // The resize guide is part of the paint so that it works where drawing outside paint
    // handlers does not (GTK3); the row window paints its continuation over the rows.
    if (m_isDragging && m_currentX < width - kGuideRightMargin) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), 1));
        dc.DrawLine(m_currentX, 0, m_currentX, height);
    }
}

// --- mouse ------------------------------------------------------------------------------------

void wxTreeListHeaderWindow::SendListEvent(wxEventType type, const wxPoint& pos)
{
    wxWindow* control = GetParent();
    if (!control || !m_owner || !m_owner->GetOwner())
        return;
    // The event carries the id and object of the whole control, so handlers bind to the tree list
    // and need not know of this window.
    wxListEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetColumn(m_column);
    // The point is measured from the bottom edge of the header, so y is negative inside it: a
    // click at 5 in a header 24 high reports -19.
    event.SetPoint(wxPoint(pos.x, pos.y - GetClientSize().y));
    control->GetEventHandler()->ProcessEvent(event);
}

void wxTreeListHeaderWindow::ShowResizeGuide()
{
    // Both windows are repainted because each paints its own part of the guide line.
    Refresh();
    if (m_owner)
        m_owner->Refresh();
}

void wxTreeListHeaderWindow::FinishResize()
{
    // Cleared first so that the repaint below no longer draws the guide. The capture is tested
    // because OnCaptureLost also comes here.
    m_isDragging = false;
    if (HasCapture())
        ReleaseMouse();
    // m_minX is the column's left edge, still held from the press that began the drag: an edge at
    // 100 and a guide at 230 give a width of 130.
    SetColumnWidth(m_column, m_currentX - m_minX);
    ShowResizeGuide();
}

void wxTreeListHeaderWindow::OnCaptureLost(wxMouseCaptureLostEvent& WXUNUSED(event))
{
    if (m_isDragging)
        FinishResize();
}

void wxTreeListHeaderWindow::OnMouse(wxMouseEvent& event)
{
    const int x = event.GetX() + HorizontalScrollPixels();
    const int y = event.GetY();

    if (m_isDragging) {
        SendListEvent(wxEVT_COMMAND_LIST_COL_DRAGGING, event.GetPosition());
        if (!event.ButtonUp()) {
            // With the left edge at 100, a pointer at 90 is held at 107, leaving a column 7 wide.
            m_currentX = std::max(m_minX + kMinColumnWidth, x);
            ShowResizeGuide();
            return;
        }
        // The width is stored before the end event goes out, so its handler already reads the new
        // one.
        FinishResize();
        SendListEvent(wxEVT_COMMAND_LIST_COL_END_DRAG, event.GetPosition());
        return;
    }

    // Find the column under the mouse, and whether the mouse is on its right border.
    m_minX = 0;
    bool onBorder = false;
    int right = 0;
    const int count = GetColumnCount();
    for (int column = 0; column < count; ++column) {
        if (!m_columns[column].IsShown())
            continue;
        right += m_columns[column].GetWidth();
        m_column = column;
        // The border is tested before the column's inside, so the first pixels past an edge still
        // belong to the column on its left. With widths 100 and 80, x = 101 is the border of
        // column 0, while x = 103 is inside column 1 with m_minX at 100.
        if (x >= right - kBorderTolerance && x <= right + kBorderTolerance && y < kBorderMaxY) {
            onBorder = true;
            break;
        }
        if (x < right)
            break;
        m_minX = right;
    }

    // Only a left press or a right release goes on to a drag or click event. Of the rest, a double
    // click on a border fits the column to its content and a move picks the cursor.
    if (!event.LeftDown() && !event.RightUp()) {
        if (event.LeftDClick() && onBorder) {
            if (m_owner)
                SetColumnWidth(m_column, m_owner->GetBestColumnWidth(m_column));
            Refresh();
        } else if (event.Moving()) {
            const wxCursor* wanted = onBorder ? &m_resizeCursor : wxSTANDARD_CURSOR;
            // Comparing pointers avoids setting the cursor again on each move.
            if (wanted != m_currentCursor) {
                m_currentCursor = wanted;
                SetCursor(*wanted);
            }
        }
        return;
    }

    if (event.LeftDown() && onBorder) {
        m_isDragging = true;
        // With the capture, moves and the release still arrive when the pointer leaves the narrow
        // header.
        if (!HasCapture())
            CaptureMouse();
        m_currentX = x;
        ShowResizeGuide();
        SendListEvent(wxEVT_COMMAND_LIST_COL_BEGIN_DRAG, event.GetPosition());
        // A press on a border begins a drag and sends no click event.
        return;
    }
    if (event.LeftDown())
        SendListEvent(wxEVT_COMMAND_LIST_COL_CLICK, event.GetPosition());
    else
        SendListEvent(wxEVT_COMMAND_LIST_COL_RIGHT_CLICK, event.GetPosition());
}

void wxTreeListHeaderWindow::OnSetFocus(wxFocusEvent& WXUNUSED(event))
{
    // The header keeps no focus of its own, so keyboard input goes to the rows.
    if (m_owner)
        m_owner->SetFocus();
}

} // namespace fw
