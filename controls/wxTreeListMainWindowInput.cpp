// The row window: hit tests, mouse, keyboard, focus and the selection rules.
#include "controls/wxTreeListCtrl.h"
#include "controls/wxTreeListMainWindow.h"

#include <wx/wxcrt.h>

namespace fw {

namespace {
// A drag begins only once this delay has run out and more than two drag movements have arrived, so
// a shaky click is not taken for one.
constexpr int kDragDelayMs = 250;
// Each typed character restarts this delay; a longer pause makes the next character start a new
// search text.
constexpr int kFindDelayMs = 500;
constexpr int kFindMode = wxTL_SEARCH_EXPANDED | wxTL_SEARCH_PARTIAL | wxTL_SEARCH_NOCASE;
}

// --- hit test -----------------------------------------------------------------------------------

wxTreeItemId wxTreeListMainWindow::HitTest(const wxPoint& point, int& flags)
{
    int column = -1;
    return HitTest(point, flags, column);
}

// Takes a point in window coordinates. A point outside the client area returns an invalid id with
// just the outside bits, which can combine: (-1, -1) gives both TOLEFT and ABOVE. Inside, the
// search goes to HitTestItem.
wxTreeItemId wxTreeListMainWindow::HitTest(const wxPoint& point, int& flags, int& column)
{
    flags = 0;
    column = -1;
    const wxSize client = GetClientSize();
    if (point.x < 0)
        flags |= wxTREE_HITTEST_TOLEFT;
    if (point.x > client.x)
        flags |= wxTREE_HITTEST_TORIGHT;
    if (point.y < 0)
        flags |= wxTREE_HITTEST_ABOVE;
    if (point.y > client.y)
        flags |= wxTREE_HITTEST_BELOW;
    if (flags)
        return wxTreeItemId();
    wxTreeListItem* hit = nullptr;
    if (m_rootItem) {
        // HitTestItem compares against the stored row positions, so a pending layout has to run
        // first.
        UpdateLayoutIfDirty();
        // Rows are stored in unscrolled coordinates; the mouse point is converted once here, not
        // per row.
        hit = HitTestItem(m_rootItem, CalcUnscrolledPosition(point), flags, column, 0);
    }
    if (!hit) {
        flags = wxTREE_HITTEST_NOWHERE;
        column = -1;
    }
    return wxTreeItemId(hit);
}

// Walks the rows in display order and returns the first one whose vertical band holds the point,
// which must be unscrolled. Within the row the parts are tried in a fixed order: button, icon,
// label, indent, space right of the label, then the other columns. The first match sets its bit
// and the column, so reordering the tests changes what overlapping areas report.
wxTreeListItem* wxTreeListMainWindow::HitTestItem(wxTreeListItem* item, const wxPoint& point,
                                                  int& flags, int& column, int level)
{
    // A hidden root has no row of its own; its children are searched whether or not it is marked
    // expanded.
    if (HasFlag(wxTR_HIDE_ROOT) && level == 0) {
        for (wxTreeListItem* child : item->GetChildren()) {
            if (wxTreeListItem* hit = HitTestItem(child, point, flags, column, 1))
                return hit;
        }
        return nullptr;
    }
    if (point.x > TotalWidth())
        return nullptr;

    const int h = GetLineHeight(item);
    if (point.y >= item->GetY() && point.y <= item->GetY() + h) {
        // The half bit is set in addition to the part bit. With a row at 40 and a height of 20 the
        // middle is 50: y 49 is the upper part, y 50 the lower.
        const int middle = item->GetY() + h / 2;
        flags |= point.y < middle ? wxTREE_HITTEST_ONITEMUPPERPART
                                  : wxTREE_HITTEST_ONITEMLOWERPART;
        // The label test needs the row's width, which layout leaves unmeasured for rows in the
        // normal font.
        EnsureSize(item);
        const int x = point.x, y = point.y;
        // The item's x is the centre of its button, not its left edge. With x 20 and a button 9
        // wide, half is 4 and the button covers 16 to 25.
        const int buttonLeft = item->GetX() - m_btnWidth2;
        const int buttonTop = middle - m_btnHeight2;
        const int textX = item->GetTextX();
        if (item->HasChildren() && HasButtons() && x >= buttonLeft &&
            x <= buttonLeft + m_btnWidth && y >= buttonTop && y <= buttonTop + m_btnHeight) {
            flags |= wxTREE_HITTEST_ONITEMBUTTON;
            column = m_mainColumn;
            return item;
        }
        const int iconTop = middle - m_imgHeight2;
        // The icon lies left of the text with a gap of two pixels: text at 60 and an image 16 wide
        // give 42 to 58.
        if (m_imgWidth > 0 && x >= textX - m_imgWidth - 2 && x <= textX - 2 && y >= iconTop &&
            y <= iconTop + m_imgHeight) {
            flags |= wxTREE_HITTEST_ONITEMICON;
            column = m_mainColumn;
            return item;
        }
        if (x >= textX && x <= textX + item->GetWidth()) {
            flags |= wxTREE_HITTEST_ONITEMLABEL;
            column = m_mainColumn;
            return item;
        }
        if (x < item->GetX()) {
            flags |= wxTREE_HITTEST_ONITEMINDENT;
            column = -1;
            return item;
        }
        int mainRight = 0;
        for (int i = 0; i <= m_mainColumn && i < ColumnCount(); ++i)
            mainRight += ColumnWidth(i);
        if (x > textX + item->GetWidth() && x <= mainRight) {
            flags |= wxTREE_HITTEST_ONITEMRIGHT;
            column = -1;
            return item;
        }
        int left = 0;
        for (int i = 0; i < ColumnCount(); ++i) {
            // Hidden columns take no horizontal space, so `left` does not advance for them.
            if (!IsColumnShown(i))
                continue;
            const int right = left + ColumnWidth(i);
            // The main column's parts were tested above. The right edge is exclusive: with widths
            // 100 and 50, x 100 belongs to the second column.
            if (i != m_mainColumn && x >= left && x < right) {
                flags |= wxTREE_HITTEST_ONITEMCOLUMN;
                column = i;
                return item;
            }
            left = right;
        }
        // The point is on the row but in none of its parts; the caller gets the item with just the
        // half bit.
        column = -1;
        return item;
    }
    // Layout does not visit the children of a collapsed row, so their stored positions may be out
    // of date and must not be compared.
    if (!item->IsExpanded())
        return nullptr;
    for (wxTreeListItem* child : item->GetChildren()) {
        if (wxTreeListItem* hit = HitTestItem(child, point, flags, column, level + 1))
            return hit;
    }
    return nullptr;
}

// --- selection ----------------------------------------------------------------------------------

void wxTreeListMainWindow::SetCurrentItem(const wxTreeItemId& itemId)
{
    // Moves the keyboard position without touching the selection or sending events. Both rows are
    // repainted because the focus frame leaves one and appears on the other.
    wxTreeListItem* old = m_current;
    m_current = Item(itemId);
    if (old != m_current) {
        RefreshItemRect(old);
        RefreshItemRect(m_current);
    }
}

// A null item clears the drag highlight; RefreshItemRect ignores null, so neither the old nor the
// new row needs a check.
void wxTreeListMainWindow::SetDragItem(const wxTreeItemId& itemId)
{
    wxTreeListItem* old = m_dragItem;
    m_dragItem = Item(itemId);
    RefreshItemRect(old);
    RefreshItemRect(m_dragItem);
}

// Selects a range when lastId names another row, otherwise toggles the one item. The changing
// event goes out before anything is touched, and a false answer leaves the selection as it was;
// the changed event follows when the new state is complete.
void wxTreeListMainWindow::SelectItem(const wxTreeItemId& itemId, const wxTreeItemId& lastId,
                                      bool unselectOthers)
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return;
    const bool multiple = HasFlag(wxTR_MULTIPLE);
    if (!multiple)
        unselectOthers = true;
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGING, item, m_current))
        return;
    // With multiple selection the whole tree is walked; with single selection it is enough to
    // clear the row remembered in m_selectItem.
    if (unselectOthers) {
        if (multiple)
            UnselectAll();
        else
            Unselect();
    }
    wxTreeListItem* last = Item(lastId);
    if (last && last != item) {
        // A range replaces the earlier selection even if the caller asked to keep it, as a Shift
        // click does. The condition just avoids a second walk when UnselectAll already ran above.
        if (!(unselectOthers && multiple))
            UnselectAll();
        // The vertical positions decide which end comes first, because SelectRange can only walk
        // downwards.
        UpdateLayoutIfDirty();
        if (last->GetY() < item->GetY())
            SelectRange(last, item);
        else
            SelectRange(item, last);
    } else {
        // Toggling also serves a plain click: the item was just cleared above, so it ends up
        // selected even if it was selected before. When the others are kept, a second call on the
        // same item unselects it.
        item->SetHilight(!item->IsSelected());
        RefreshItemRect(item);
        if (unselectOthers)
            m_selectItem = item->IsSelected() ? item : nullptr;
    }
    SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGED, item, m_current);
}

// Selects the shown rows from `first` to `last` in display order.
void wxTreeListMainWindow::SelectRange(wxTreeListItem* first, wxTreeListItem* last)
{
    // `first` must not lie below `last`: the walk would then miss `last` and highlight everything
    // to the end of the tree.
    for (wxTreeItemId row(first); row.IsOk(); row = GetNext(row, false)) {
        Item(row)->SetHilight(true);
        RefreshItemRect(Item(row));
        if (Item(row) == last)
            break;
    }
}

// Goes down into collapsed branches too, so no selected row stays behind out of sight. Clearing
// m_selectItem on the way keeps it from naming a row that is no longer selected.
void wxTreeListMainWindow::UnselectAllIn(wxTreeListItem* item)
{
    if (item->IsSelected()) {
        item->SetHilight(false);
        RefreshItemRect(item);
        if (item == m_selectItem)
            m_selectItem = nullptr;
    }
    for (wxTreeListItem* child : item->GetChildren())
        UnselectAllIn(child);
}

void wxTreeListMainWindow::UnselectAll()
{
    if (m_rootItem)
        UnselectAllIn(m_rootItem);
}

// Clears just the row remembered in m_selectItem; rows added by toggling with the others kept are
// not tracked there and need UnselectAll. No event is sent.
void wxTreeListMainWindow::Unselect()
{
    if (!m_selectItem)
        return;
    m_selectItem->SetHilight(false);
    RefreshItemRect(m_selectItem);
    m_selectItem = nullptr;
}

void wxTreeListMainWindow::SelectAll()
{
    if (!HasFlag(wxTR_MULTIPLE) || !m_rootItem || m_rootItem->GetChildren().empty())
        return;
    // Both events carry the root as their item, although the root's own highlight is not changed
    // here.
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGING, m_rootItem, m_current))
        return;
    SelectRange(m_rootItem->GetChildren().front(), m_rootItem->GetChildren().back());
    SendTreeEvent(wxEVT_COMMAND_TREE_SEL_CHANGED, m_rootItem, m_current);
}

// Collects in tree order, parent before children, and includes selected rows inside collapsed
// branches.
void wxTreeListMainWindow::FillSelections(wxTreeListItem* item,
                                          wxArrayTreeItemIds& selections) const
{
    if (item->IsSelected())
        selections.Add(wxTreeItemId(item));
    for (wxTreeListItem* child : item->GetChildren())
        FillSelections(child, selections);
}

size_t wxTreeListMainWindow::GetSelections(wxArrayTreeItemIds& selections) const
{
    // The caller's array is emptied first, so earlier contents are not kept and an empty tree
    // returns 0.
    selections.Empty();
    if (m_rootItem)
        FillSelections(m_rootItem, selections);
    return selections.GetCount();
}

// --- focus --------------------------------------------------------------------------------------

void wxTreeListMainWindow::OnSetFocus(wxFocusEvent& event)
{
    // PaintItem picks the highlight brush and the focus frame by this flag, so the selected rows
    // and the current row are repainted when it changes. Skipping the event lets the toolkit do
    // its own focus handling.
    m_hasFocus = true;
    RefreshSelected();
    RefreshItemRect(m_current);
    event.Skip();
}

void wxTreeListMainWindow::OnKillFocus(wxFocusEvent& event)
{
    m_hasFocus = false;
    RefreshSelected();
    RefreshItemRect(m_current);
    event.Skip();
}

// --- mouse ----------------------------------------------------------------------------------------

void wxTreeListMainWindow::EndDrag(wxTreeListItem* item, const wxPoint& point)
{
    // The drag state is cleared before the event goes out, so a handler already sees the drag as
    // finished. This also happens in silent mode, where no event is sent. The item may be null
    // when the button is released over empty space.
    m_dragCount = 0;
    m_isDragging = false;
    // Releasing a capture that this window does not hold is an error in the toolkit, hence the
    // check.
    if (HasCapture())
        ReleaseMouse();
    RefreshSelected();
    if (m_silent || !m_owner)
        return;
    wxTreeEvent event(wxEVT_COMMAND_TREE_END_DRAG, m_owner->GetId());
    event.SetEventObject(m_owner);
    event.SetItem(wxTreeItemId(item));
    event.SetPoint(point);
    m_owner->GetEventHandler()->ProcessEvent(event);
}

// The capture is already gone, so it is not released here, and no end-drag event is sent; only the
// state and the highlight colour go back to normal.
void wxTreeListMainWindow::OnCaptureLost(wxMouseCaptureLostEvent& WXUNUSED(event))
{
    if (m_isDragging) {
        m_isDragging = false;
        m_dragCount = 0;
        RefreshSelected();
    }
}

void wxTreeListMainWindow::OnMouse(wxMouseEvent& event)
{
    // The control hands every mouse event of the rows to its parent, once, before anything else.
    if (m_owner) {
        // The parent works on a copy, so whether it skips the event has no effect on the handling
        // below.
        wxMouseEvent copy(event);
        m_owner->GetEventHandler()->ProcessEvent(copy);
    }
    if (!m_rootItem) {
        event.Skip();
        return;
    }
    // Plain movement and other buttons leave here, before the cost of a hit test.
    const bool handled = event.LeftDown() || event.LeftUp() || event.RightDown() ||
                         event.RightUp() || event.LeftDClick() || event.Dragging() ||
                         event.GetWheelRotation() != 0;
    if (!handled) {
        event.Skip();
        return;
    }

    const wxPoint point = event.GetPosition();
    int flags = 0;
    wxTreeListItem* item = Item(HitTest(point, flags, m_curColumn));

    // The icon bit is set only together with a returned item, so the item is not null here. Images
    // 1 and 0 stand for checked and unchecked. The press then goes on to the normal selection
    // handling.
    if ((flags & wxTREE_HITTEST_ONITEMICON) && event.LeftDown() && !m_macStyle) {
        const bool checked = !item->IsChecked();
        item->SetChecked(checked);
        item->SetImage(checked ? 1 : 0, wxTreeItemIcon_Normal);
        if (m_owner)
            m_owner->OnCheckStateChange(checked);
    }

    if (event.Dragging()) {
        // Once a drag runs, further movement needs no work here until another handled event ends
        // it.
        if (m_isDragging || !item)
            return;
        if (m_dragCount == 0)
            m_dragTimer.StartOnce(kDragDelayMs);
        ++m_dragCount;
        // With movements at 0, 100, 200 and 300 ms, the third is enough by count but the timer
        // still runs; the fourth starts the drag.
        if (m_dragCount <= 2 || m_dragTimer.IsRunning())
            return;
        m_dragCount = 0;
        m_isDragging = true;
        // With the capture the window also receives a release outside its area, which EndDrag
        // needs.
        if (!HasCapture())
            CaptureMouse();
        RefreshSelected();
        SendTreeEvent(event.LeftIsDown() ? wxEVT_COMMAND_TREE_BEGIN_DRAG
                                         : wxEVT_COMMAND_TREE_BEGIN_RDRAG,
                      item);
        return;
    }
    if (m_isDragging)
        EndDrag(item, point);
    else if (m_dragCount > 0)
        m_dragCount = 0;
    // From here on the item is not null.
    if (!item)
        return;

    // The anchor is the fixed end of a Shift range. It is taken from the current row on the first
    // event with Shift, kept while Shift stays down and dropped otherwise.
    if (!event.ShiftDown())
        m_anchor = nullptr;
    else if (!m_anchor)
        m_anchor = m_current;
    if (m_anchor == m_rootItem && HasFlag(wxTR_HIDE_ROOT))
        m_anchor = nullptr;

    const bool onButton = (flags & wxTREE_HITTEST_ONITEMBUTTON) && item->HasChildren() &&
                          HasButtons();
    const bool extend = (event.ShiftDown() || event.ControlDown() || event.MetaDown()) &&
                        HasFlag(wxTR_MULTIPLE);

    if (event.RightUp()) {
        SetFocus();
        if (m_owner && !m_silent) {
            wxTreeEvent right(wxEVT_COMMAND_TREE_ITEM_RIGHT_CLICK, m_owner->GetId());
            right.SetEventObject(m_owner);
            right.SetItem(wxTreeItemId(item));
            right.SetInt(m_curColumn);
            right.SetPoint(point);
            m_owner->GetEventHandler()->ProcessEvent(right);
        }
    }
    if (event.LeftUp() && !onButton) {
        // The press already selected the row, and a second SelectItem with Ctrl held would toggle
        // it off again. If the row was selected before the press, the selection changes here
        // instead: with three rows selected, pressing one keeps all three for a drag, and a plain
        // release reduces them to that one.
        if (m_leftDownSelect) {
            m_leftDownSelect = false;
        } else {
            SelectItem(wxTreeItemId(item), wxTreeItemId(m_anchor), !extend);
            EnsureVisible(wxTreeItemId(item));
            SetCurrentItem(wxTreeItemId(item));
        }
    }
    if (!event.LeftDown() && !event.RightDown() && !event.LeftDClick()) {
        event.Skip();
        return;
    }

    SetFocus();
    if (onButton) {
        // The second press of a double click on the button is swallowed instead of activating the
        // row.
        if (event.LeftDown())
            Toggle(wxTreeItemId(item));
        return;
    }
    if (!item->IsSelected()) {
        // SelectItem comes before SetCurrentItem because its events report m_current as the
        // previous item.
        SelectItem(wxTreeItemId(item), wxTreeItemId(m_anchor), !extend);
        EnsureVisible(wxTreeItemId(item));
        SetCurrentItem(wxTreeItemId(item));
        m_leftDownSelect = true;
    }
    if (event.LeftDClick() && m_owner && !m_silent) {
        wxTreeEvent activate(wxEVT_COMMAND_TREE_ITEM_ACTIVATED, m_owner->GetId());
        activate.SetEventObject(m_owner);
        activate.SetItem(wxTreeItemId(item));
        activate.SetInt(m_curColumn);
        activate.SetPoint(point);
        const bool processed = m_owner->GetEventHandler()->ProcessEvent(activate);
        // Opening or closing the row is the default action, used if no handler processed the
        // activation.
        if (!processed && item->HasChildren())
            Toggle(wxTreeItemId(item));
    }
}

// --- keyboard -----------------------------------------------------------------------------------

wxTreeListItem* wxTreeListMainWindow::FindAsYouType(int keyChar)
{
    // A finished timer means the user paused, so the old text is dropped.
    if (!m_findTimer.IsRunning())
        m_findStr.clear();
    m_findStr += wxUniChar(keyChar);
    m_findTimer.StartOnce(kFindDelayMs);
    wxTreeItemId found = FindItem(wxTreeItemId(m_current), m_findStr, kFindMode);
    // Without a match the last characters are removed one by one: "abx" falls back to "ab", then
    // "a". The shortened text is kept for the next key. Null is returned if even one character
    // finds nothing.
    while (!found.IsOk() && m_findStr.length() > 1) {
        m_findStr.RemoveLast();
        found = FindItem(wxTreeItemId(m_current), m_findStr, kFindMode);
    }
    return Item(found);
}

// With Ctrl only the current row moves and the selection stays. Otherwise the row is selected, as
// a range from the anchor while Shift is held. newItem must not be null.
void wxTreeListMainWindow::MoveToItem(wxTreeListItem* newItem, const wxKeyEvent& event)
{
    if (!event.ControlDown()) {
        const bool extend = (event.ShiftDown() || event.MetaDown()) && HasFlag(wxTR_MULTIPLE);
        SelectItem(wxTreeItemId(newItem), wxTreeItemId(m_anchor), !extend);
    }
    EnsureVisible(wxTreeItemId(newItem));
    SetCurrentItem(wxTreeItemId(newItem));
}

void wxTreeListMainWindow::OnChar(wxKeyEvent& event)
{
    if (m_owner && !m_silent) {
        wxTreeEvent keyEvent(wxEVT_COMMAND_TREE_KEY_DOWN, m_owner->GetId());
        keyEvent.SetEventObject(m_owner);
        keyEvent.SetKeyEvent(event);
        // A handler that processes the key keeps it from moving or selecting anything.
        if (m_owner->GetEventHandler()->ProcessEvent(keyEvent))
            return;
    }
    HandleNavigationKey(event);
}

void wxTreeListMainWindow::HandleNavigationKey(wxKeyEvent& event)
{
    const bool hideRoot = HasFlag(wxTR_HIDE_ROOT);
    // Remembers that there was no current row, so that Down lands on the first row instead of
    // jumping over it.
    bool currentJustSet = false;
    // A hidden root is never the row the keyboard works on.
    if (m_current == m_rootItem && hideRoot)
        m_current = nullptr;
    if (!m_current) {
        m_current = FirstShownRow();
        if (!m_current) {
            event.Skip();
            return;
        }
        currentJustSet = true;
    }
    if (HasFlag(wxTR_MULTIPLE) && event.ShiftDown()) {
        if (!m_anchor && !(m_current == m_rootItem && hideRoot))
            m_anchor = m_current;
    } else {
        m_anchor = nullptr;
    }

    wxTreeListItem* const current = m_current;
    wxTreeListItem* const parent = current->GetItemParent();
    // Leaving the top level must not end on a hidden root: Backspace and Left go to the previous
    // sibling instead, and Up stays on the first row.
    const bool parentIsHiddenRoot = hideRoot && parent == m_rootItem;
    wxTreeListItem* newItem = nullptr;
    const int code = event.GetKeyCode();
    switch (code) {
    case WXK_BACK:
        newItem = parentIsHiddenRoot ? Item(GetPrevSibling(wxTreeItemId(current))) : parent;
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_ACTIVATED, current);
        return;
    case WXK_SPACE:
        // Toggles the current row and, with multiple selection, leaves the others alone; the
        // invalid id means no range.
        SelectItem(wxTreeItemId(current), wxTreeItemId(), false);
        return;
    case '*':
    case WXK_NUMPAD_MULTIPLY:
        if (current->HasChildren()) {
            if (current->IsExpanded())
                Collapse(wxTreeItemId(current));
            else
                ExpandAll(wxTreeItemId(current));
        }
        return;
    case '+':
    case WXK_NUMPAD_ADD:
        if (current->HasChildren() && !current->IsExpanded())
            Expand(wxTreeItemId(current));
        return;
    case '-':
    case WXK_NUMPAD_SUBTRACT:
        if (current->HasChildren() && current->IsExpanded())
            Collapse(wxTreeItemId(current));
        return;
    case WXK_END:
        newItem = Item(GetLastChild(GetRootItem()));
        break;
    case WXK_HOME:
        newItem = FirstShownRow();
        break;
    case WXK_LEFT:
        if (current->HasChildren() && current->IsExpanded()) {
            Collapse(wxTreeItemId(current));
            return;
        }
        newItem = parentIsHiddenRoot ? Item(GetPrevSibling(wxTreeItemId(current))) : parent;
        break;
    case WXK_UP: {
        newItem = Item(GetPrevSibling(wxTreeItemId(current)));
        if (newItem) {
            // The row shown directly above is the last open descendant of the previous sibling: if
            // A is open and holds A1 and A2, Up from the row after A goes to A2.
            while (newItem->IsExpanded() && !newItem->GetChildren().empty())
                newItem = newItem->GetChildren().back();
        } else if (!parentIsHiddenRoot) {
            newItem = parent;
        }
        break;
    }
    case WXK_RIGHT:
        // The first press opens the row, the next one moves to its first child. The list is
        // checked as well, since a row can report children while its list is empty.
        if (current->HasChildren() && !current->IsExpanded()) {
            Expand(wxTreeItemId(current));
            return;
        }
        if (current->HasChildren() && !current->GetChildren().empty())
            newItem = current->GetChildren().front();
        break;
    case WXK_DOWN:
        newItem = currentJustSet ? current : Item(GetNext(wxTreeItemId(current), false));
        break;
    default: {
        // Only characters a user can see feed the search.
        const int character = event.GetUnicodeKey();
        if (character != WXK_NONE && character >= 32 && character != WXK_DELETE &&
            wxIsprint(wxUniChar(character)))
            newItem = FindAsYouType(character);
        // The event is passed on even after a search, so keys without a case here still reach the
        // default handling.
        event.Skip();
        break;
    }
    }
    if (newItem)
        MoveToItem(newItem, event);
}

} // namespace fw
