// The row window: construction, image lists, the tree of rows and its operations.
// Layout and painting live in wxTreeListMainWindowPaint.cpp, input and selection in
// wxTreeListMainWindowInput.cpp.
#include "controls/wxTreeListMainWindow.h"

#include "controls/wxTreeListCtrl.h"
#include "controls/wxTreeListHeaderWindow.h"
#include "controls/wxTreeListRenameTimer.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(fw::wxTreeListMainWindow, wxScrolledWindow);

namespace fw {

namespace {
constexpr long kScrollBarBits = 0xC0000000L;

// Only one sort runs at a time; the comparison asks the window being sorted.
wxTreeListMainWindow* s_sortingWindow = nullptr;
}

wxBEGIN_EVENT_TABLE(wxTreeListMainWindow, wxScrolledWindow)
    EVT_PAINT(wxTreeListMainWindow::OnPaint)
    EVT_ERASE_BACKGROUND(wxTreeListMainWindow::OnEraseBackground)
    EVT_MOUSE_EVENTS(wxTreeListMainWindow::OnMouse)
    EVT_CHAR(wxTreeListMainWindow::OnChar)
    EVT_SET_FOCUS(wxTreeListMainWindow::OnSetFocus)
    EVT_KILL_FOCUS(wxTreeListMainWindow::OnKillFocus)
    EVT_IDLE(wxTreeListMainWindow::OnIdle)
    EVT_SCROLLWIN(wxTreeListMainWindow::OnScroll)
    EVT_MOUSE_CAPTURE_LOST(wxTreeListMainWindow::OnCaptureLost)
wxEND_EVENT_TABLE()

wxTreeListMainWindow::wxTreeListMainWindow()
{
    Init();
}

wxTreeListMainWindow::wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id,
                                           const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, validator, name);
}

// Both constructors run this, so the rename timer, fonts, pen and brushes exist before Create. A
// default-constructed window still needs Create before use.
void wxTreeListMainWindow::Init()
{
    m_renameTimer = std::make_unique<wxTreeListRenameTimer>(this);
    m_normalFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_boldFont = m_normalFont.Bold();
    m_dottedPen = wxPen(wxColour("grey"), 0, wxPENSTYLE_SOLID);
    m_hilightBrush = wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    m_hilightUnfocusedBrush = wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
}

// Second step of construction: called by the full constructor, or by the caller after the default
// one. When the base window cannot be created it returns false before the validator, timer owners,
// colours and font are set.
bool wxTreeListMainWindow::Create(wxTreeListCtrl* parent, wxWindowID id, const wxPoint& pos,
                                  const wxSize& size, long style, const wxValidator& validator,
                                  const wxString& name)
{
    m_owner = parent;
    m_styleWord = style;
    SetPlatformStyle(style);
    // Arrow keys, Return and Tab belong to the rows.
    if (!wxScrolledWindow::Create(parent, id, pos, size,
                                  wxHSCROLL | wxVSCROLL | wxWANTS_CHARS, name))
        return false;
    SetValidator(validator);
    // Only whether these run matters; their expiry goes to this window, which ignores it.
    m_dragTimer.SetOwner(this);
    m_findTimer.SetOwner(this);
    // Tells the toolkit that the paint handler draws the whole background itself, so nothing is
    // erased beforehand and repaints do not flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    // The qualified call sets the font on the base window alone. Our own SetFont would also derive
    // the bold font again, walk the rows and recalculate the line height.
    wxScrolledWindow::SetFont(m_normalFont);
    // Scrolling is ours: the rows are painted at scrolled positions by PrepareDC.
    EnableScrolling(true, true);
    return true;
}

wxTreeListMainWindow::~wxTreeListMainWindow()
{
    // The timers go first, so that none is left running for a window that is going away.
    m_dragTimer.Stop();
    m_findTimer.Stop();
    m_renameTimer.reset();
    // Only lists handed over through the Assign methods carry an ownership flag. Lists given to
    // the Set methods, and m_ourImageList, are left for the caller to delete.
    if (m_ownsImageListNormal)
        delete m_imageListNormal;
    if (m_ownsImageListState)
        delete m_imageListState;
    if (m_ownsImageListButtons)
        delete m_imageListButtons;
    // Nobody may be told about rows going away while the window itself is being destroyed.
    DeleteAllSilently();
}

// Derives m_platformStyle from the control's style: the button and root-line bits are dropped,
// while wxTR_NO_LINES and the scroll bar bits are forced on. Code that needs the style as the
// caller gave it must not read it from here; Create keeps that in m_styleWord.
void wxTreeListMainWindow::SetPlatformStyle(long style)
{
    long platform = style & ~(wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);
    platform |= wxTR_NO_LINES | kScrollBarBits;
    m_platformStyle = platform;
    m_dirty = true;
}

// Null while the window has no owner. The column helpers below test for this and return a default,
// so they can be called before the header exists.
wxTreeListHeaderWindow* wxTreeListMainWindow::GetHeaderWindow() const
{
    return m_owner ? m_owner->GetHeaderWindow() : nullptr;
}

int wxTreeListMainWindow::ColumnCount() const
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    return header ? header->GetColumnCount() : 0;
}

int wxTreeListMainWindow::TotalWidth() const
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    return header ? header->GetWidth() : 0;
}

// Without a header the width is 0, but with one an invalid column gives -1, so code that adds up
// widths must pass valid indexes.
int wxTreeListMainWindow::ColumnWidth(int column) const
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    return header ? header->GetColumnWidth(column) : 0;
}

// Without a header a column counts as shown, unlike the numeric helpers, which fall back to 0.
bool wxTreeListMainWindow::IsColumnShown(int column) const
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    return header ? header->IsColumnShown(column) : true;
}

int wxTreeListMainWindow::ColumnAlignment(int column) const
{
    const wxTreeListHeaderWindow* header = GetHeaderWindow();
    return header ? header->GetColumnAlignment(column) : 0;
}

// A button image list is enough on its own; neither style flag is needed then.
bool wxTreeListMainWindow::HasButtons() const
{
    return m_imageListButtons || HasFlag(wxTR_HAS_BUTTONS) || HasFlag(wxTR_TWIST_BUTTONS);
}

// --- metrics, fonts, colours and image lists --------------------------------------------------

void wxTreeListMainWindow::SetIndent(unsigned int indent)
{
    // Smaller values are raised to 16: an indent of 10 becomes 16, while 24 stays 24.
    m_indent = std::max(16u, indent);
    m_dirty = true;
}

void wxTreeListMainWindow::SetLineSpacing(unsigned int spacing)
{
    m_lineSpacing = spacing;
    m_dirty = true;
    CalculateLineHeight();
}

// A font that is not valid is refused before anything changes. The walk over the rows passes
// `true` to GetNext so that it enters collapsed parts too; otherwise their rows would keep old
// sizes and show them once expanded.
bool wxTreeListMainWindow::SetFont(const wxFont& font)
{
    if (!font.IsOk())
        return false;
    wxScrolledWindow::SetFont(font);
    m_normalFont = font;
    m_boldFont = font.Bold();
    // Every cached row size was measured in the old font.
    for (wxTreeItemId id = GetRootItem(); id.IsOk(); id = GetNext(id, true))
        Item(id)->InvalidateSize();
    CalculateLineHeight();
    m_dirty = true;
    return true;
}

// The base class returns false when the colour is already set, which saves a needless repaint.
bool wxTreeListMainWindow::SetBackgroundColour(const wxColour& colour)
{
    if (!wxScrolledWindow::SetBackgroundColour(colour))
        return false;
    Refresh();
    return true;
}

// A colour that is not valid is ignored, so this method can replace the stripe colour but not
// clear it.
void wxTreeListMainWindow::SetStripeColour(const wxColour& colour)
{
    if (!colour.IsOk() || colour == m_stripeColour)
        return;
    m_stripeColour = colour;
    Refresh();
}

bool wxTreeListMainWindow::SetForegroundColour(const wxColour& colour)
{
    if (!wxScrolledWindow::SetForegroundColour(colour))
        return false;
    Refresh();
    return true;
}

namespace {
// Shared by the Set and Assign methods. The old list is deleted only when it was owned and differs
// from the new one, so assigning the same list twice keeps it alive. Passing an owned list to a
// Set method keeps the pointer but hands ownership back to the caller. A null list empties the
// slot and is not marked as owned.
void ReplaceImageList(wxImageList*& slot, bool& owned, wxImageList* list, bool takeOwnership)
{
    if (owned && slot != list)
        delete slot;
    slot = list;
    owned = takeOwnership && list;
}
}

// The caller keeps ownership and must not delete the list while it is set here; AssignImageList is
// the variant that takes it over.
void wxTreeListMainWindow::SetImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListNormal, m_ownsImageListNormal, imageList, false);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::AssignImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListNormal, m_ownsImageListNormal, imageList, true);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::SetStateImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListState, m_ownsImageListState, imageList, false);
}

void wxTreeListMainWindow::AssignStateImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListState, m_ownsImageListState, imageList, true);
}

void wxTreeListMainWindow::SetButtonsImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListButtons, m_ownsImageListButtons, imageList, false);
    m_dirty = true;
    CalculateLineHeight();
}

void wxTreeListMainWindow::AssignButtonsImageList(wxImageList* imageList)
{
    ReplaceImageList(m_imageListButtons, m_ownsImageListButtons, imageList, true);
    m_dirty = true;
    CalculateLineHeight();
}

// The list is borrowed: neither this method nor the destructor deletes it.
void wxTreeListMainWindow::SetOurImageList(wxImageList* imageList)
{
    m_ourImageList = imageList;
    CalculateLineHeight();
}

// --- notifications ----------------------------------------------------------------------------

bool wxTreeListMainWindow::SendTreeEvent(wxEventType type, wxTreeListItem* item,
                                         wxTreeListItem* oldItem)
{
    // A silent or ownerless window sends nothing and answers true, which Expand and Collapse read
    // as permission to go on.
    if (m_silent || !m_owner)
        return true;
    // The event carries the control's id and object, so handlers see the control as its source and
    // not this inner window.
    wxTreeEvent event(type, m_owner->GetId());
    event.SetEventObject(m_owner);
    event.SetItem(wxTreeItemId(item));
    if (oldItem)
        event.SetOldItem(wxTreeItemId(oldItem));
    m_owner->GetEventHandler()->ProcessEvent(event);
    // True unless a handler vetoed the event. Expand and Collapse obey the answer; SendDeleteEvent
    // drops it, so a deletion cannot be stopped this way.
    return event.IsAllowed();
}

// --- rows ---------------------------------------------------------------------------------------

size_t wxTreeListMainWindow::GetCount() const
{
    // The root itself is not counted: a root with two children, one of which has three children of
    // its own, gives 5.
    return m_rootItem ? GetChildrenCount(GetRootItem(), true) : 0;
}

// Builds the texts of a new row, one entry per existing column. With three columns and main column
// 1, the text "a" gives an empty text, "a" and another empty text.
wxArrayString wxTreeListMainWindow::MakeTexts(const wxString& mainText) const
{
    wxArrayString texts;
    const int count = ColumnCount();
    texts.Alloc(count);
    for (int column = 0; column < count; ++column)
        texts.Add(column == m_mainColumn ? mainText : wxString());
    return texts;
}

wxTreeItemId wxTreeListMainWindow::AddRoot(const wxString& text, int image, int selectedImage,
                                           wxTreeItemData* data)
{
    // There is one root at most, and without columns MakeTexts would return an empty array and
    // lose the text. In both cases no row is made and `data` stays with the caller.
    if (m_rootItem || ColumnCount() == 0)
        return wxTreeItemId();
    m_dirty = true;
    m_rootItem = new wxTreeListItem(this, nullptr, MakeTexts(text), image, selectedImage, data);
    // Gives the record the id of its row, the same link that DoInsertItem and SetItemData set up.
    if (data)
        data->SetId(wxTreeItemId(m_rootItem));
    if (HasFlag(wxTR_HIDE_ROOT)) {
        // A hidden root offers no button to click, so it is expanded from the start, without
        // events, to let walks over expanded rows reach its children. The has-button flag makes it
        // count as having children while it is still empty.
        m_rootItem->SetHasPlus(true);
        m_rootItem->Expand();
        m_current = nullptr;   // the root's first child, which does not exist yet
    }
    return wxTreeItemId(m_rootItem);
}

// The insertion methods below differ only in the index they pass here. With an invalid parent no
// row is made and `data` stays with the caller; otherwise the row owns it and deletes it in its
// destructor. An index past the end is cut down: 9 among three children becomes 3, which appends.
wxTreeItemId wxTreeListMainWindow::DoInsertItem(const wxTreeItemId& parentId, size_t index,
                                                const wxString& text, int image,
                                                int selectedImage, wxTreeItemData* data)
{
    wxTreeListItem* parent = Item(parentId);
    if (!parent)
        return wxTreeItemId();
    m_dirty = true;
    auto* item = new wxTreeListItem(this, parent, MakeTexts(text), image, selectedImage, data);
    if (data)
        data->SetId(wxTreeItemId(item));
    parent->InsertChild(item, std::min(index, parent->GetChildren().size()));
    return wxTreeItemId(item);
}

wxTreeItemId wxTreeListMainWindow::AppendItem(const wxTreeItemId& parent, const wxString& text,
                                              int image, int selectedImage, wxTreeItemData* data)
{
    // The index for an invalid parent does not matter, because DoInsertItem refuses that parent
    // anyway.
    const wxTreeListItem* row = Item(parent);
    return DoInsertItem(parent, row ? row->GetChildren().size() : 0, text, image, selectedImage,
                        data);
}

wxTreeItemId wxTreeListMainWindow::PrependItem(const wxTreeItemId& parent, const wxString& text,
                                               int image, int selectedImage,
                                               wxTreeItemData* data)
{
    return DoInsertItem(parent, 0, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parent, size_t before,
                                              const wxString& text, int image,
                                              int selectedImage, wxTreeItemData* data)
{
    return DoInsertItem(parent, before, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListMainWindow::InsertItem(const wxTreeItemId& parentId,
                                              const wxTreeItemId& previous, const wxString& text,
                                              int image, int selectedImage, wxTreeItemData* data)
{
    const wxTreeListItem* parent = Item(parentId);
    if (!parent)
        return wxTreeItemId();
    const wxTreeListItem* prev = Item(previous);
    // Stays 0, making the new row the first child, when `previous` is invalid or has another
    // parent. A `previous` at index 2 puts the new row at 3.
    size_t index = 0;
    if (prev && prev->GetItemParent() == parent)
        index = size_t(prev->GetIndexInParent()) + 1;
    return DoInsertItem(parentId, index, text, image, selectedImage, data);
}

void wxTreeListMainWindow::SendDeleteEvent(wxTreeListItem* item)
{
    SendTreeEvent(wxEVT_COMMAND_TREE_DELETE_ITEM, item);
}

// Points every reference into `subtree` somewhere safe before the rows go: to `fallback`, or
// nowhere. The anchor never lands on a hidden root.
void wxTreeListMainWindow::ForgetRowsIn(wxTreeListItem* subtree, wxTreeListItem* fallback)
{
    if (fallback && fallback == m_rootItem && HasFlag(wxTR_HIDE_ROOT))
        fallback = nullptr;
    auto inside = [subtree](const wxTreeListItem* row) {
        return row && row->IsInSubtreeOf(subtree);
    };
    if (inside(m_current))
        m_current = fallback;
    if (inside(m_anchor))
        m_anchor = fallback;
    // Unlike the current row and the anchor, these two get no substitute and are simply cleared.
    if (inside(m_selectItem))
        m_selectItem = nullptr;
    if (inside(m_dragItem))
        m_dragItem = nullptr;
}

// Deletes everything below `item` but not `item` itself. Callers clear or move the references to
// these rows beforehand, with ForgetRowsIn or, in DeleteRoot, directly.
void wxTreeListMainWindow::DeleteChildrenOf(wxTreeListItem* item, bool notify)
{
    wxArrayTreeListItems children;
    // Emptying the list first means that a delete handler finds no partly deleted children under
    // `item`. It also keeps the row destructor, which deletes whatever is still in its list, from
    // deleting these rows a second time.
    children.swap(item->GetChildren());
    for (wxTreeListItem* child : children) {
        if (notify)
            SendDeleteEvent(child);
        // Tested after the event, because a handler may have changed m_selectItem while it ran.
        if (m_selectItem == child)
            m_selectItem = nullptr;
        // Events run from the top down and deletion from the bottom up: for a child with one child
        // of its own, the upper row is reported first but the lower one is deleted first.
        DeleteChildrenOf(child, notify);
        delete child;
    }
}

void wxTreeListMainWindow::Delete(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    // The root has no parent to be unlinked from; DeleteRoot removes it.
    if (!item || item == m_rootItem)
        return;
    m_dirty = true;
    wxTreeListItem* parent = item->GetItemParent();
    // The current row moves to a neighbour so that the keyboard keeps a place to work from.
    const bool currentGoes = m_current && m_current->IsInSubtreeOf(item);
    // The next sibling is preferred, then the previous one, then the parent. Among rows a, b and
    // c, deleting b makes c current, deleting c makes b current, and deleting an only child makes
    // the parent current. The choice is made before the row is unlinked, since it needs the row's
    // index.
    wxTreeListItem* neighbour = parent;
    if (currentGoes) {
        const auto& siblings = parent->GetChildren();
        const int index = item->GetIndexInParent();
        if (size_t(index + 1) < siblings.size())
            neighbour = siblings[index + 1];
        else if (index > 0)
            neighbour = siblings[index - 1];
    }
    // Sends the anchor to the parent. The current row goes there as well, but the next step
    // replaces that with the neighbour chosen above, or with nothing if this is a hidden root.
    ForgetRowsIn(item, parent);
    if (currentGoes)
        m_current = (neighbour == m_rootItem && HasFlag(wxTR_HIDE_ROOT)) ? nullptr : neighbour;
    // Unlinked before the event, so a handler that lists the parent's children no longer meets
    // this row. Its text and record can still be read through the event, since the row lives until
    // the end of this method.
    parent->RemoveChild(item);
    SendDeleteEvent(item);
    if (m_selectItem == item)
        m_selectItem = nullptr;
    DeleteChildrenOf(item, true);
    delete item;
}

void wxTreeListMainWindow::DeleteChildren(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return;
    m_dirty = true;
    // The item itself survives, so the current row and the anchor move up to it when they lie
    // somewhere below.
    for (wxTreeListItem* child : item->GetChildren())
        ForgetRowsIn(child, item);
    DeleteChildrenOf(item, true);
}

void wxTreeListMainWindow::DeleteRoot()
{
    if (!m_rootItem)
        return;
    m_dirty = true;
    // Sent before anything is cleared, so the handler still finds the whole tree in place.
    SendDeleteEvent(m_rootItem);
    // Every row is about to go, so the references are dropped outright instead of being moved by
    // ForgetRowsIn.
    m_current = nullptr;
    m_selectItem = nullptr;
    m_anchor = nullptr;
    m_dragItem = nullptr;
    DeleteChildrenOf(m_rootItem, !m_silent);
    delete m_rootItem;
    m_rootItem = nullptr;
}

// Sets m_silent, which stops SendTreeEvent, and then deletes the tree as usual. The flag is still
// set on return, which suits the destructor: no later step can send a tree event.
void wxTreeListMainWindow::DeleteAllSilently()
{
    m_silent = true;
    DeleteRoot();
}

void wxTreeListMainWindow::CollapseAndReset(const wxTreeItemId& item)
{
    if (!Item(item))
        return;
    // Collapsing comes first because it does nothing for a row that has neither children nor the
    // has-button flag. Its result is not checked: the children are deleted even if a handler
    // vetoes the collapse. The has-button flag is left as it was.
    Collapse(item);
    DeleteChildren(item);
}

// --- row attributes -------------------------------------------------------------------------------

wxString wxTreeListMainWindow::GetItemText(const wxTreeItemId& item) const
{
    return GetItemText(item, m_mainColumn);
}

wxString wxTreeListMainWindow::GetItemText(const wxTreeItemId& itemId, int column) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return wxString();
    // In this mode the control supplies the text for each request from the row's record, and the
    // texts stored in the row are not consulted. FindItem reads through here too, so it searches
    // the supplied texts.
    if (HasFlag(wxTR_TEXT_ON_DEMAND) && m_owner)
        return m_owner->OnGetItemText(item->GetData(), column);
    return item->GetText(column);
}

void wxTreeListMainWindow::SetItemText(const wxTreeItemId& itemId, int column,
                                       const wxString& text)
{
    wxTreeListItem* item = Item(itemId);
    // SetText also returns false for an unchanged text, so setting the same text again costs
    // neither a measurement nor a repaint.
    if (!item || !item->SetText(column, ColumnCount(), text))
        return;
    // Only the main-column text takes part in the row's size.
    if (column == m_mainColumn) {
        item->InvalidateSize();
        // Only a row with its own font, or one under the variable-height style, is measured right
        // away. Other rows just keep the mark that their size is out of date.
        if (HasOwnFont(item) || (m_platformStyle & wxTR_HAS_VARIABLE_ROW_HEIGHT))
            EnsureSize(item);
    }
    RefreshLine(itemId);
}

int wxTreeListMainWindow::GetItemImage(const wxTreeItemId& itemId, int column,
                                       wxTreeItemIcon which) const
{
    const wxTreeListItem* item = Item(itemId);
    // `which` indexes a fixed array of wxTreeItemIcon_Max entries in the row, so it must be
    // checked here; GetImage itself does not. It has no effect on columns other than the main one,
    // which hold a single image each.
    if (!item || which < wxTreeItemIcon_Normal || which >= wxTreeItemIcon_Max)
        return -1;
    if (column == m_mainColumn)
        return item->GetImage(which);
    return item->GetColumnImage(column);
}

void wxTreeListMainWindow::SetItemImage(const wxTreeItemId& itemId, int column, int image,
                                        wxTreeItemIcon which)
{
    wxTreeListItem* item = Item(itemId);
    if (!item || which < wxTreeItemIcon_Normal || which >= wxTreeItemIcon_Max)
        return;
    if (column == m_mainColumn) {
        // The size covers the main-column image as well as its text, so it has to be measured
        // again. Images of other columns leave it valid.
        item->SetImage(image, which);
        item->InvalidateSize();
    } else if (!item->SetColumnImage(column, ColumnCount(), image)) {
        // The column is out of range: nothing was stored, so there is nothing to repaint.
        return;
    }
    RefreshLine(itemId);
}

wxTreeItemData* wxTreeListMainWindow::GetItemData(const wxTreeItemId& item) const
{
    return Item(item) ? Item(item)->GetData() : nullptr;
}

// The row deletes its current record when it is destroyed, but a record replaced here is not
// deleted; fetch it with GetItemData first if it has to go. One record must not be given to two
// rows, or both would delete it.
void wxTreeListMainWindow::SetItemData(const wxTreeItemId& itemId, wxTreeItemData* data)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->SetData(data);
        if (data)
            data->SetId(itemId);
    }
}

bool wxTreeListMainWindow::GetItemBold(const wxTreeItemId& item) const
{
    return Item(item) && Item(item)->IsBold();
}

// Bold text is measured in another font, so the cached size is dropped and taken again. A call
// that changes nothing returns before that work.
void wxTreeListMainWindow::SetItemBold(const wxTreeItemId& itemId, bool bold)
{
    wxTreeListItem* item = Item(itemId);
    if (!item || item->IsBold() == bold)
        return;
    item->SetBold(bold);
    item->InvalidateSize();
    EnsureSize(item);
    RefreshLine(itemId);
}

wxColour wxTreeListMainWindow::GetItemTextColour(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    // Reading does not create attributes: a row without them answers with the null colour. The
    // setters go through Attr(), which creates them on first use.
    return item && item->GetAttributes() ? item->GetAttributes()->GetTextColour() : wxNullColour;
}

void wxTreeListMainWindow::SetItemTextColour(const wxTreeItemId& itemId, const wxColour& colour)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->Attr().SetTextColour(colour);
        RefreshLine(itemId);
    }
}

wxColour wxTreeListMainWindow::GetItemBackgroundColour(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    return item && item->GetAttributes() ? item->GetAttributes()->GetBackgroundColour()
                                         : wxNullColour;
}

void wxTreeListMainWindow::SetItemBackgroundColour(const wxTreeItemId& itemId,
                                                   const wxColour& colour)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->Attr().SetBackgroundColour(colour);
        RefreshLine(itemId);
    }
}

wxFont wxTreeListMainWindow::GetItemFont(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    return item && item->GetAttributes() ? item->GetAttributes()->GetFont() : wxNullFont;
}

void wxTreeListMainWindow::SetItemFont(const wxTreeItemId& itemId, const wxFont& font)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->Attr().SetFont(font);
        // Unlike a colour, the font affects the row's size, and the cached one was measured with
        // the previous font.
        item->InvalidateSize();
        EnsureSize(item);
        RefreshLine(itemId);
    }
}

void wxTreeListMainWindow::SetItemHasChildren(const wxTreeItemId& itemId, bool has)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->SetHasPlus(has);
        RefreshLine(itemId);
    }
}

void wxTreeListMainWindow::SetItemHeight(const wxTreeItemId& itemId, int height)
{
    if (wxTreeListItem* item = Item(itemId))
        item->SetHeight(height);
}

int wxTreeListMainWindow::GetItemHeight(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    return item ? item->GetHeight() : 0;
}

void wxTreeListMainWindow::SetImageFlag(const wxTreeItemId& itemId, int flag)
{
    // Only two values are ever stored: -1 stays -1 and anything else becomes 4, so GetImageFlag
    // returns 4 after a call with 2.
    if (wxTreeListItem* item = Item(itemId))
        item->SetImageFlag(flag == -1 ? -1 : 4);
}

int wxTreeListMainWindow::GetImageFlag(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    return item ? item->GetImageFlag() : -1;
}

void wxTreeListMainWindow::TagTopRoot(const wxTreeItemId& itemId, bool tag)
{
    if (wxTreeListItem* item = Item(itemId))
        item->SetTopRoot(tag);
}

void wxTreeListMainWindow::SetCheck(const wxTreeItemId& itemId, bool checked)
{
    if (wxTreeListItem* item = Item(itemId)) {
        item->SetChecked(checked);
        // The check state is mirrored in the main column's normal image, index 1 for checked and 0
        // for unchecked, replacing the normal image set before.
        item->SetImage(checked ? 1 : 0, wxTreeItemIcon_Normal);
    }
}

bool wxTreeListMainWindow::IsChecked(const wxTreeItemId& item) const
{
    return Item(item) && Item(item)->IsChecked();
}

void wxTreeListMainWindow::CheckAll()
{
    // Starting after the root leaves the root's own flag alone, and `true` takes in the rows of
    // collapsed parts. Without a root the first id is already invalid and the loop does not run.
    for (wxTreeItemId id = GetNext(GetRootItem(), true); id.IsOk(); id = GetNext(id, true))
        Item(id)->SetChecked(true);
}

void wxTreeListMainWindow::UnCheckAll()
{
    for (wxTreeItemId id = GetNext(GetRootItem(), true); id.IsOk(); id = GetNext(id, true))
        Item(id)->SetChecked(false);
}

// --- navigation ---------------------------------------------------------------------------------

wxTreeItemId wxTreeListMainWindow::GetItemParent(const wxTreeItemId& item) const
{
    // The root's parent is null, which gives an invalid id; the upward climbs in GetNext and
    // GetPrev end on it.
    return Item(item) ? wxTreeItemId(Item(item)->GetItemParent()) : wxTreeItemId();
}

// The cookie is the index of the child returned last. With three children, this call leaves it at
// 0 and two calls of GetNextChild take it to 1 and 2. It is a plain index, so inserting or
// deleting children during the walk shifts what it refers to.
wxTreeItemId wxTreeListMainWindow::GetFirstChild(const wxTreeItemId& itemId, long& cookie) const
{
    cookie = 0;
    const wxTreeListItem* item = Item(itemId);
    if (!item || item->GetChildren().empty())
        return wxTreeItemId();
    return wxTreeItemId(item->GetChildren()[0]);
}

wxTreeItemId wxTreeListMainWindow::GetNextChild(const wxTreeItemId& itemId, long& cookie) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return wxTreeItemId();
    const auto& children = item->GetChildren();
    // The cookie moves only on success. After the last of three children it stays at 2, so a
    // following GetPrevChild returns the child at index 1.
    if (cookie + 1 < 0 || size_t(cookie + 1) >= children.size())
        return wxTreeItemId();
    ++cookie;
    return wxTreeItemId(children[cookie]);
}

wxTreeItemId wxTreeListMainWindow::GetPrevChild(const wxTreeItemId& itemId, long& cookie) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return wxTreeItemId();
    const auto& children = item->GetChildren();
    if (cookie - 1 < 0 || size_t(cookie - 1) >= children.size())
        return wxTreeItemId();
    --cookie;
    return wxTreeItemId(children[cookie]);
}

// Leaves the cookie on the last child, ready for walking backwards with GetPrevChild.
wxTreeItemId wxTreeListMainWindow::GetLastChild(const wxTreeItemId& itemId, long& cookie) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item || item->GetChildren().empty())
        return wxTreeItemId();
    cookie = long(item->GetChildren().size()) - 1;
    return wxTreeItemId(item->GetChildren().back());
}

wxTreeItemId wxTreeListMainWindow::GetLastChild(const wxTreeItemId& item) const
{
    long cookie = 0;
    return GetLastChild(item, cookie);
}

wxTreeItemId wxTreeListMainWindow::GetNextSibling(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    // The root has no siblings; this is also what lets a climb to the top of the tree come to an
    // end.
    if (!item || !item->GetItemParent())
        return wxTreeItemId();
    const auto& siblings = item->GetItemParent()->GetChildren();
    const size_t next = size_t(item->GetIndexInParent()) + 1;
    return next < siblings.size() ? wxTreeItemId(siblings[next]) : wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetPrevSibling(const wxTreeItemId& itemId) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item || !item->GetItemParent())
        return wxTreeItemId();
    const int index = item->GetIndexInParent();
    return index > 0 ? wxTreeItemId(item->GetItemParent()->GetChildren()[index - 1])
                     : wxTreeItemId();
}

// Next row in display order: the first child if there is one to enter, otherwise the next sibling
// of the row or of its nearest ancestor that has one. Take a root with children a and b, where a
// holds a1: the order is root, a, a1, b. With a collapsed and `fullTree` false, a is followed by
// b.
wxTreeItemId wxTreeListMainWindow::GetNext(const wxTreeItemId& itemId, bool fullTree) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return wxTreeItemId();
    if (!item->GetChildren().empty() && (fullTree || item->IsExpanded()))
        return wxTreeItemId(item->GetChildren()[0]);
    for (wxTreeItemId row = itemId; row.IsOk(); row = GetItemParent(row)) {
        const wxTreeItemId sibling = GetNextSibling(row);
        if (sibling.IsOk())
            return sibling;
    }
    return wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetPrev(const wxTreeItemId& itemId, bool fullTree) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return wxTreeItemId();
    if (!item->GetChildren().empty() && (fullTree || item->IsExpanded()))
        return wxTreeItemId(item->GetChildren().back());
    for (wxTreeItemId row = itemId; row.IsOk(); row = GetItemParent(row)) {
        const wxTreeItemId sibling = GetPrevSibling(row);
        if (sibling.IsOk())
            return sibling;
    }
    return wxTreeItemId();
}

wxTreeItemId wxTreeListMainWindow::GetNextVisible(const wxTreeItemId& item, bool fullRow) const
{
    // Passing false keeps the walk out of collapsed rows. It goes on to the end of the tree if
    // none of the later rows is visible, so the cost grows with the number of expanded rows.
    wxTreeItemId row = GetNext(item, false);
    while (row.IsOk() && !IsVisible(row, fullRow))
        row = GetNext(row, false);
    return row;
}

wxTreeItemId wxTreeListMainWindow::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const
{
    wxTreeItemId row = GetPrev(item, true);
    while (row.IsOk() && !IsVisible(row, fullRow))
        row = GetPrev(row, true);
    return row;
}

wxTreeItemId wxTreeListMainWindow::GetFirstVisibleItem(bool fullRow) const
{
    const wxTreeItemId root = GetRootItem();
    if (!root.IsOk())
        return root;
    // A hidden root is not returned as a row, but it still serves as the starting point of the
    // search below.
    if (!HasFlag(wxTR_HIDE_ROOT) && IsVisible(root, fullRow))
        return root;
    return GetNextVisible(root, fullRow);
}

// The top row as the user sees it: the root or, when that is hidden, its first child. Null if
// there is no such row.
wxTreeListItem* wxTreeListMainWindow::FirstShownRow() const
{
    if (!m_rootItem)
        return nullptr;
    if (!HasFlag(wxTR_HIDE_ROOT))
        return m_rootItem;
    return m_rootItem->GetChildren().empty() ? nullptr : m_rootItem->GetChildren()[0];
}

wxTreeItemId wxTreeListMainWindow::FindItem(const wxTreeItemId& start, const wxString& text,
                                            int mode) const
{
    // The modes are tested in this order, so level wins over visible and visible over expanded.
    // With none of them the walk covers the whole tree, collapsed parts included.
    auto walk = [this, mode](const wxTreeItemId& row) {
        if (mode & wxTL_SEARCH_LEVEL)
            return GetNextSibling(row);
        if (mode & wxTL_SEARCH_VISIBLE)
            return GetNextVisible(row, false);
        if (mode & wxTL_SEARCH_EXPANDED)
            return GetNext(row, false);
        return GetNext(row, true);
    };
    auto matches = [this, mode, &text](const wxTreeItemId& row) {
        wxString candidate = GetItemText(row);
        // Makes this a prefix match: when looking for "ab", the candidate "abc" is cut to "ab" and
        // matches. A candidate shorter than the text is left as it is and cannot match.
        if (mode & wxTL_SEARCH_PARTIAL)
            candidate.Truncate(text.length());
        return (mode & wxTL_SEARCH_NOCASE) ? candidate.CmpNoCase(text) == 0 : candidate == text;
    };

    const wxTreeItemId first(FirstShownRow());
    // The search begins with the row after `start`, so repeated calls that pass the last hit step
    // through the matches. Without a start it begins at the first shown row and makes a single
    // pass.
    wxTreeItemId row = start.IsOk() ? walk(start) : wxTreeItemId();
    // The walk may never meet the start row again (a start inside a collapsed part, or out of
    // sight in the visible-only mode), so it wraps round at most once.
    bool wrapped = !start.IsOk();
    if (!row.IsOk()) {
        row = first;
        wrapped = true;
    }
    while (row.IsOk()) {
        // A full round has come back to the start row. That row is not tested, so a text found
        // only there gives an invalid id.
        if (start.IsOk() && row == start)
            return wxTreeItemId();
        if (matches(row))
            return row;
        row = walk(row);
        if (!row.IsOk() && !wrapped) {
            row = first;
            wrapped = true;
        }
    }
    return wxTreeItemId();
}

size_t wxTreeListMainWindow::GetChildrenCount(const wxTreeItemId& itemId, bool recursive) const
{
    const wxTreeListItem* item = Item(itemId);
    if (!item)
        return 0;
    // Counts the rows below the item, not the item itself; a leaf gives 0.
    size_t count = item->GetChildren().size();
    if (recursive) {
        for (wxTreeListItem* child : item->GetChildren())
            count += GetChildrenCount(wxTreeItemId(child), true);
    }
    return count;
}

bool wxTreeListMainWindow::HasChildren(const wxTreeItemId& item) const
{
    return Item(item) && Item(item)->HasChildren();
}

bool wxTreeListMainWindow::IsExpanded(const wxTreeItemId& item) const
{
    return Item(item) && Item(item)->IsExpanded();
}

bool wxTreeListMainWindow::IsSelected(const wxTreeItemId& item) const
{
    return Item(item) && Item(item)->IsSelected();
}

// --- expansion and sorting --------------------------------------------------------------------

void wxTreeListMainWindow::Expand(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    // The has-button flag alone is enough for HasChildren, so a row without children can be
    // expanded. A handler of the expanding event can use this to add the children only when they
    // are needed.
    if (!item || !item->HasChildren() || item->IsExpanded())
        return;
    // A veto leaves the row collapsed and the layout untouched, and no expanded event follows.
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_EXPANDING, item))
        return;
    item->Expand();
    m_dirty = true;
    SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_EXPANDED, item);
}

void wxTreeListMainWindow::ExpandAll(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (!item)
        return;
    Expand(itemId);
    // The row is still collapsed if a handler vetoed the expansion or if it has nothing to expand,
    // which is how the recursion stops at leaves. A row that was expanded already passes, so its
    // children are still visited.
    if (!item->IsExpanded())
        return;
    // A handler may change the children while we walk; walk a copy of the list.
    const wxArrayTreeListItems children = item->GetChildren();
    for (wxTreeListItem* child : children)
        ExpandAll(wxTreeItemId(child));
}

void wxTreeListMainWindow::Collapse(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    if (!item || !item->HasChildren() || !item->IsExpanded())
        return;
    if (!SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_COLLAPSING, item))
        return;
    // Only this row's flag changes. Expanded rows below keep theirs, so expanding it again brings
    // the subtree back as it was.
    item->Collapse();
    m_dirty = true;
    SendTreeEvent(wxEVT_COMMAND_TREE_ITEM_COLLAPSED, item);
}

void wxTreeListMainWindow::Toggle(const wxTreeItemId& item)
{
    if (IsExpanded(item))
        Collapse(item);
    else
        Expand(item);
}

int wxTreeListMainWindow::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    // With no owner all rows compare as equal, and the stable sort leaves their order unchanged.
    return m_owner ? m_owner->OnCompareItems(a, b) : 0;
}

void wxTreeListMainWindow::SortChildren(const wxTreeItemId& itemId)
{
    wxTreeListItem* item = Item(itemId);
    // Sorts one level only; grandchildren keep their order. A call made from within a running
    // comparison, even for another window, returns here without sorting, because s_sortingWindow
    // can hold a single window.
    if (!item || s_sortingWindow || item->GetChildren().size() < 2)
        return;
    m_dirty = true;
    s_sortingWindow = this;
    // A stable merge sort stays well-defined even when the derived comparison is not a
    // strict ordering.
    std::stable_sort(item->GetChildren().begin(), item->GetChildren().end(),
                     [](wxTreeListItem* a, wxTreeListItem* b) {
                         return s_sortingWindow->OnCompareItems(wxTreeItemId(a),
                                                                wxTreeItemId(b)) < 0;
                     });
    // Must be reset once the sort is done, or every later call would return at the check above.
    s_sortingWindow = nullptr;
}

} // namespace fw
