/*
 * Joins two child windows into one control: a header window that holds the columns, and below it a
 * row window that holds the tree, its selection and the main column index. Calls about columns go
 * to the header and calls about rows to the row window, so this class keeps little state beyond
 * the two pointers, the header height and the colours saved for skins. Create must succeed before
 * columns or rows are used, since the forwarding methods use the pointers unchecked. The
 * overridden wxWindow methods can run earlier and test for the children first.
 */
#include "controls/wxTreeListCtrl.h"

#include <wx/dcclient.h>

// Creation by class name uses the default constructor, which makes no windows; Create has to
// follow before the control can be filled.
wxIMPLEMENT_DYNAMIC_CLASS(fw::wxTreeListCtrl, wxControl);

namespace fw {

namespace {
// Create removes these bits from the outer control's style and leaves them in the row window's, so
// that only the rows scroll and the header stays in place above them.
constexpr long kScrollBarBits = 0xC0000000L;   // wxHSCROLL | wxVSCROLL
// Create removes these bits from the row window's style, so a requested border is drawn once,
// around the header and rows together.
constexpr long kBorderBits = 0x1F000000L;
constexpr int kHeaderHeight = 18;
}

// The mouse events are listed one by one and share a single handler, which passes them to the
// parent window. A mouse event left out of this table is not passed on by this control.
wxBEGIN_EVENT_TABLE(wxTreeListCtrl, wxControl)
    EVT_SIZE(wxTreeListCtrl::OnSize)
    EVT_LEFT_DOWN(wxTreeListCtrl::OnMouse)
    EVT_LEFT_UP(wxTreeListCtrl::OnMouse)
    EVT_MIDDLE_DOWN(wxTreeListCtrl::OnMouse)
    EVT_MIDDLE_UP(wxTreeListCtrl::OnMouse)
    EVT_RIGHT_DOWN(wxTreeListCtrl::OnMouse)
    EVT_RIGHT_UP(wxTreeListCtrl::OnMouse)
    EVT_MOTION(wxTreeListCtrl::OnMouse)
    EVT_LEFT_DCLICK(wxTreeListCtrl::OnMouse)
    EVT_MIDDLE_DCLICK(wxTreeListCtrl::OnMouse)
    EVT_RIGHT_DCLICK(wxTreeListCtrl::OnMouse)
    EVT_LEAVE_WINDOW(wxTreeListCtrl::OnMouse)
    EVT_ENTER_WINDOW(wxTreeListCtrl::OnMouse)
    EVT_MOUSEWHEEL(wxTreeListCtrl::OnMouse)
wxEND_EVENT_TABLE()

wxTreeListCtrl::wxTreeListCtrl() = default;

// One-step creation: it ends in the same Create that a caller uses after the default constructor,
// so both ways build the same pair of children.
wxTreeListCtrl::wxTreeListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
{
    // The flag has to be known before the first layout inside Create, where it decides whether the
    // header takes any height.
    if (style & wxTR_NO_HEADER)
        m_headerHidden = true;
    Create(parent, id, pos, size, style, validator, name);
}

wxTreeListCtrl::~wxTreeListCtrl()
{
    // The children outlive this destructor; rows deleted later would notify a control whose
    // derived parts are already gone. Delete them now, quietly.
    if (m_main_win) {
        // The rows are deleted while the link to this control is still in place, and the link is
        // cut right after. The row window itself lives on until the base class destructor destroys
        // the children, and from here on it has no owner to call.
        m_main_win->DeleteAllSilently();
        m_main_win->m_owner = nullptr;
    }
    // The header also lives until the base class destroys the children, so it must forget this
    // control as well.
    if (m_header_win)
        m_header_win->SetOwner(nullptr);
}

bool wxTreeListCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator,
                            const wxString& name)
{
    // The base window comes first, because the children need it as their parent. If it fails, the
    // method returns before either child is made and both pointers stay as they were. For a style
    // with wxVSCROLL, the outer control is created without that bit and the row window below with
    // it.
    if (!wxControl::Create(parent, id, pos, size, style & ~kScrollBarBits, validator, name))
        return false;
    // Also for two-step creation, where the constructor did not see the style.
    if (style & wxTR_NO_HEADER)
        m_headerHidden = true;
    // The row window is made before the header, because the header's constructor is given a
    // pointer to it. Both are children of this control, so wxWidgets destroys them with it and
    // nothing here deletes them. The size passed is only a first value; the layout at the end of
    // Create sets the real one.
    m_main_win = new wxTreeListMainWindow(this, -1, wxPoint(0, 0), size, style & ~kBorderBits,
                                          wxDefaultValidator, "wxtreelistmainwindow");
    m_header_win = new wxTreeListHeaderWindow(this, -1, m_main_win, wxPoint(0, 0),
                                              wxDefaultSize, wxTAB_TRAVERSAL,
                                              "wxtreelistctrlcolumntitles");
    CalculateAndSetHeaderHeight();
    return true;
}

// --- layout ---------------------------------------------------------------------------------

void wxTreeListCtrl::DoHeaderLayout()
{
    // A size event can arrive while the base window is being created, before both children exist.
    // There is nothing to place then, and Create runs the layout itself once they do.
    if (!m_header_win || !m_main_win)
        return;
    int w = 0, h = 0;
    GetClientSize(&w, &h);
    // With a shown header and a client area 200 high, the header takes y 0 to 17, one pixel stays
    // free, and the rows start at y 19 with a height of 181. With a hidden header the rows start
    // at y 1 with a height of 199.
    m_headerHeight = m_headerHidden ? 0 : kHeaderHeight;
    m_header_win->SetSize(0, 0, w, m_headerHeight);
    m_header_win->Refresh();
    // GTK refuses sizes below 1; the row window keeps at least one pixel.
    m_main_win->SetSize(0, m_headerHeight + 1, w, std::max(1, h - m_headerHeight - 1));
}

void wxTreeListCtrl::CalculateAndSetHeaderHeight()
{
    if (!m_header_win)
        return;
    // The stored height may already be 0 here while the rows still have to be placed, so this
    // branch lays out without comparing heights first.
    if (m_headerHidden) {
        m_headerHeight = 0;
        DoHeaderLayout();
        return;
    }
    int w = 0, h = 0, descent = 0;
    m_header_win->GetTextExtent("Hg", &w, &h, &descent);
    const int height = h + descent + 6;
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    DoHeaderLayout();
}

void wxTreeListCtrl::OnSize(wxSizeEvent& WXUNUSED(event))
{
    // No sizer manages the two children, so they follow a new size only through this call.
    DoHeaderLayout();
}

wxSize wxTreeListCtrl::DoGetBestSize() const
{
    // A fixed size that does not depend on the columns or rows, so filling the control does not
    // change what a sizer is told.
    return wxSize(200, 200);
}

void wxTreeListCtrl::OnMouse(wxMouseEvent& event)
{
    // wxWidgets does not send mouse events up to parent windows by itself, so they are handed over
    // here. The event is passed on unchanged: its position is not converted to the parent's
    // coordinates.
    if (wxWindow* parent = GetParent())
        parent->GetEventHandler()->ProcessEvent(event);
}

// --- columns --------------------------------------------------------------------------------

void wxTreeListCtrl::AddColumn(const wxString& text, int width, int alignment, int image,
                               bool shown, bool editable)
{
    // The separate values are packed into a column object, so both overloads share one path to the
    // header.
    AddColumn(wxTreeListColumnInfo(text, width, alignment, image, shown, editable));
}

void wxTreeListCtrl::AddColumn(const wxTreeListColumnInfo& info)
{
    m_header_win->AddColumn(info);
    // The layout also refreshes the header, so the new column is drawn without a further call.
    DoHeaderLayout();
}

void wxTreeListCtrl::InsertColumn(int before, const wxTreeListColumnInfo& info)
{
    m_header_win->InsertColumn(before, info);
    m_header_win->Refresh();
}

void wxTreeListCtrl::RemoveColumn(int column)
{
    m_header_win->RemoveColumn(column);
    // Keeps the main column index inside the list after a removal. If the index is 2 and two
    // columns remain, it moves to 1; when the last column goes, max turns -1 into 0. The count has
    // to be read after the header has removed its column.
    if (m_main_win->GetMainColumn() >= GetColumnCount())
        m_main_win->SetMainColumn(std::max(0, GetColumnCount() - 1));
    m_header_win->Refresh();
}

void wxTreeListCtrl::RemoveAllColumns()
{
    // Goes from the last column to the first, so a removal never shifts a column that is still to
    // be visited. Using RemoveColumn rather than clearing the header at once also corrects the
    // main column index after each step.
    for (int column = GetColumnCount() - 1; column >= 0; --column)
        RemoveColumn(column);
}

void wxTreeListCtrl::SetColumn(int column, const wxTreeListColumnInfo& info)
{
    m_header_win->SetColumn(column, info);
    m_header_win->Refresh();
}

const wxTreeListColumnInfo& wxTreeListCtrl::GetColumn(int column) const
{
    // The reference comes straight from the header, so a caller who wants to keep the values
    // across later column changes should copy them, as the setters below do.
    return m_header_win->GetColumn(column);
}

int wxTreeListCtrl::GetColumnCount() const
{
    // Answers 0 before the header exists. The range tests in the setters below then reject any
    // index, so those setters return without touching a missing child.
    return m_header_win ? m_header_win->GetColumnCount() : 0;
}

void wxTreeListCtrl::SetColumnText(int column, const wxString& text)
{
    m_header_win->SetColumnText(column, text);
    m_header_win->Refresh();
}

wxString wxTreeListCtrl::GetColumnText(int column) const
{
    return m_header_win->GetColumnText(column);
}

void wxTreeListCtrl::SetColumnWidth(int column, int width)
{
    m_header_win->SetColumnWidth(column, width);
    m_header_win->Refresh();
}

int wxTreeListCtrl::GetColumnWidth(int column) const
{
    return m_header_win->GetColumnWidth(column);
}

void wxTreeListCtrl::SetColumnImage(int column, int image)
{
    // An index outside the list must stop here: the header could only answer with the values of a
    // placeholder column, and those would then be written back.
    if (column < 0 || column >= GetColumnCount())
        return;
    // The header hands out its column as const, so one property is changed by copying the column,
    // editing the copy and storing it whole. The other properties keep their values that way. The
    // alignment, shown and editable setters work alike.
    wxTreeListColumnInfo info(GetColumn(column));
    info.SetImage(image);
    m_header_win->SetColumn(column, info);
    m_header_win->Refresh();
}

int wxTreeListCtrl::GetColumnImage(int column) const
{
    return m_header_win->GetColumnImage(column);
}

void wxTreeListCtrl::SetColumnAlignment(int column, int alignment)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    wxTreeListColumnInfo info(GetColumn(column));
    info.SetAlignment(alignment);
    m_header_win->SetColumn(column, info);
    m_header_win->Refresh();
}

int wxTreeListCtrl::GetColumnAlignment(int column) const
{
    return m_header_win->GetColumnAlignment(column);
}

void wxTreeListCtrl::SetColumnShown(int column, bool shown)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    wxTreeListColumnInfo info(GetColumn(column));
    // The main column cannot be hidden: a request to hide it is stored as shown. For other columns
    // the caller's value is taken as it is.
    info.SetShown(column == GetMainColumn() ? true : shown);
    m_header_win->SetColumn(column, info);
    m_header_win->Refresh();
}

bool wxTreeListCtrl::IsColumnShown(int column) const
{
    return m_header_win->IsColumnShown(column);
}

void wxTreeListCtrl::SetColumnEditable(int column, bool editable)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    wxTreeListColumnInfo info(GetColumn(column));
    info.SetEditable(editable);
    // The other column setters refresh the header after storing; this one only stores the flag.
    m_header_win->SetColumn(column, info);
}

bool wxTreeListCtrl::IsColumnEditable(int column) const
{
    return m_header_win->IsColumnEditable(column);
}

void wxTreeListCtrl::SetMainColumn(int column)
{
    // An index outside the list is ignored and the previous main column stays. With no columns at
    // all, any index is refused.
    if (column >= 0 && column < GetColumnCount()) {
        m_main_win->SetMainColumn(column);
        // The row window is told separately that its contents have changed, because the item texts
        // and images set without a column number belong to the main column.
        m_main_win->MarkDirty();
    }
}

int wxTreeListCtrl::GetMainColumn() const
{
    return m_main_win->GetMainColumn();
}

// --- rows -----------------------------------------------------------------------------------

wxTreeItemId wxTreeListCtrl::AddRoot(const wxString& text, int image, int selectedImage,
                                     wxTreeItemData* data)
{
    return m_main_win->AddRoot(text, image, selectedImage, data);
}

wxTreeItemId wxTreeListCtrl::AppendItem(const wxTreeItemId& parent, const wxString& text,
                                        int image, int selectedImage, wxTreeItemData* data)
{
    return m_main_win->AppendItem(parent, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListCtrl::PrependItem(const wxTreeItemId& parent, const wxString& text,
                                         int image, int selectedImage, wxTreeItemData* data)
{
    return m_main_win->PrependItem(parent, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListCtrl::InsertItem(const wxTreeItemId& parent, size_t before,
                                        const wxString& text, int image, int selectedImage,
                                        wxTreeItemData* data)
{
    // Here the place among the parent's children is given as a number; the overload below names
    // the neighbouring item instead.
    return m_main_win->InsertItem(parent, before, text, image, selectedImage, data);
}

wxTreeItemId wxTreeListCtrl::InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                                        const wxString& text, int image, int selectedImage,
                                        wxTreeItemData* data)
{
    return m_main_win->InsertItem(parent, previous, text, image, selectedImage, data);
}

void wxTreeListCtrl::Delete(const wxTreeItemId& item) { m_main_win->Delete(item); }
void wxTreeListCtrl::DeleteChildren(const wxTreeItemId& item) { m_main_win->DeleteChildren(item); }
void wxTreeListCtrl::DeleteRoot() { m_main_win->DeleteRoot(); }
void wxTreeListCtrl::CollapseAndReset(const wxTreeItemId& item) { m_main_win->CollapseAndReset(item); }

// --- texts and images -----------------------------------------------------------------------

void wxTreeListCtrl::SetItemText(const wxTreeItemId& item, int column, const wxString& text)
{
    m_main_win->SetItemText(item, column, text);
}

void wxTreeListCtrl::SetItemText(const wxTreeItemId& item, const wxString& text)
{
    // The main column is looked up at the time of the call. Text written this way stays with that
    // column number and does not follow a later SetMainColumn.
    m_main_win->SetItemText(item, GetMainColumn(), text);
}

wxString wxTreeListCtrl::GetItemText(const wxTreeItemId& item, int column) const
{
    return m_main_win->GetItemText(item, column);
}

wxString wxTreeListCtrl::GetItemText(const wxTreeItemId& item) const
{
    // No column is passed here, unlike in the matching setter; the row window chooses it.
    // OnCompareItems reads its texts through this overload.
    return m_main_win->GetItemText(item);
}

void wxTreeListCtrl::SetItemImage(const wxTreeItemId& item, int column, int image,
                                  wxTreeItemIcon which)
{
    m_main_win->SetItemImage(item, column, image, which);
}

void wxTreeListCtrl::SetItemImage(const wxTreeItemId& item, int image, wxTreeItemIcon which)
{
    // As with the texts, leaving out the column means the main column at the time of the call; the
    // getter without a column below uses the same rule.
    m_main_win->SetItemImage(item, GetMainColumn(), image, which);
}

int wxTreeListCtrl::GetItemImage(const wxTreeItemId& item, int column, wxTreeItemIcon which) const
{
    return m_main_win->GetItemImage(item, column, which);
}

int wxTreeListCtrl::GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which) const
{
    return m_main_win->GetItemImage(item, GetMainColumn(), which);
}

// --- row look -------------------------------------------------------------------------------

void wxTreeListCtrl::SetItemBold(const wxTreeItemId& item, bool bold) { m_main_win->SetItemBold(item, bold); }
bool wxTreeListCtrl::GetItemBold(const wxTreeItemId& item) const { return m_main_win->GetItemBold(item); }

void wxTreeListCtrl::SetItemTextColour(const wxTreeItemId& item, const wxColour& colour)
{
    m_main_win->SetItemTextColour(item, colour);
}

wxColour wxTreeListCtrl::GetItemTextColour(const wxTreeItemId& item) const
{
    return m_main_win->GetItemTextColour(item);
}

void wxTreeListCtrl::SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour)
{
    m_main_win->SetItemBackgroundColour(item, colour);
}

wxColour wxTreeListCtrl::GetItemBackgroundColour(const wxTreeItemId& item) const
{
    return m_main_win->GetItemBackgroundColour(item);
}

void wxTreeListCtrl::SetItemFont(const wxTreeItemId& item, const wxFont& font)
{
    m_main_win->SetItemFont(item, font);
}

wxFont wxTreeListCtrl::GetItemFont(const wxTreeItemId& item) const
{
    return m_main_win->GetItemFont(item);
}

void wxTreeListCtrl::SetItemHasChildren(const wxTreeItemId& item, bool has)
{
    m_main_win->SetItemHasChildren(item, has);
}

void wxTreeListCtrl::SetItemHeight(const wxTreeItemId& item, int height)
{
    m_main_win->SetItemHeight(item, height);
}

int wxTreeListCtrl::GetItemHeight(const wxTreeItemId& item) const
{
    return m_main_win->GetItemHeight(item);
}

void wxTreeListCtrl::SetImageFlag(const wxTreeItemId& item, int flag) { m_main_win->SetImageFlag(item, flag); }
int wxTreeListCtrl::GetImageFlag(const wxTreeItemId& item) const { return m_main_win->GetImageFlag(item); }
void wxTreeListCtrl::TagTopRoot(const wxTreeItemId& item, bool tag) { m_main_win->TagTopRoot(item, tag); }
void wxTreeListCtrl::EnableMacStyle(bool enable) { m_main_win->EnableMacStyle(enable); }

// --- records and check marks ------------------------------------------------------------------

wxTreeItemData* wxTreeListCtrl::GetItemData(const wxTreeItemId& item) const { return m_main_win->GetItemData(item); }
void wxTreeListCtrl::SetItemData(const wxTreeItemId& item, wxTreeItemData* data) { m_main_win->SetItemData(item, data); }
void wxTreeListCtrl::SetCheck(const wxTreeItemId& item, bool checked) { m_main_win->SetCheck(item, checked); }
bool wxTreeListCtrl::IsChecked(const wxTreeItemId& item) const { return m_main_win->IsChecked(item); }
void wxTreeListCtrl::CheckAll() { m_main_win->CheckAll(); }
void wxTreeListCtrl::UnCheckAll() { m_main_win->UnCheckAll(); }

// --- navigation -----------------------------------------------------------------------------

wxTreeItemId wxTreeListCtrl::GetRootItem() const { return m_main_win->GetRootItem(); }
wxTreeItemId wxTreeListCtrl::GetItemParent(const wxTreeItemId& item) const { return m_main_win->GetItemParent(item); }

wxTreeItemId wxTreeListCtrl::GetFirstChild(const wxTreeItemId& item, long& cookie) const
{
    // The position in the walk is kept in the caller's cookie, not in this control. Start with
    // this call and hand the same variable to GetNextChild until the returned item is no longer
    // valid; separate cookies allow nested walks.
    return m_main_win->GetFirstChild(item, cookie);
}

wxTreeItemId wxTreeListCtrl::GetNextChild(const wxTreeItemId& item, long& cookie) const
{
    return m_main_win->GetNextChild(item, cookie);
}

wxTreeItemId wxTreeListCtrl::GetPrevChild(const wxTreeItemId& item, long& cookie) const
{
    return m_main_win->GetPrevChild(item, cookie);
}

wxTreeItemId wxTreeListCtrl::GetLastChild(const wxTreeItemId& item, long& cookie) const
{
    return m_main_win->GetLastChild(item, cookie);
}

wxTreeItemId wxTreeListCtrl::GetLastChild(const wxTreeItemId& item) const { return m_main_win->GetLastChild(item); }
wxTreeItemId wxTreeListCtrl::GetNextSibling(const wxTreeItemId& item) const { return m_main_win->GetNextSibling(item); }
wxTreeItemId wxTreeListCtrl::GetPrevSibling(const wxTreeItemId& item) const { return m_main_win->GetPrevSibling(item); }
// The second argument is fixed at true here and in GetPrev, so users of this control cannot choose
// it.
wxTreeItemId wxTreeListCtrl::GetNext(const wxTreeItemId& item) const { return m_main_win->GetNext(item, true); }
wxTreeItemId wxTreeListCtrl::GetPrev(const wxTreeItemId& item) const { return m_main_win->GetPrev(item, true); }
wxTreeItemId wxTreeListCtrl::GetNextExpanded(const wxTreeItemId& item) const { return m_main_win->GetNextExpanded(item); }
wxTreeItemId wxTreeListCtrl::GetPrevExpanded(const wxTreeItemId& item) const { return m_main_win->GetPrevExpanded(item); }
wxTreeItemId wxTreeListCtrl::GetFirstExpandedItem() const { return m_main_win->GetFirstExpandedItem(); }

wxTreeItemId wxTreeListCtrl::GetNextVisible(const wxTreeItemId& item, bool fullRow) const
{
    return m_main_win->GetNextVisible(item, fullRow);
}

wxTreeItemId wxTreeListCtrl::GetPrevVisible(const wxTreeItemId& item, bool fullRow) const
{
    return m_main_win->GetPrevVisible(item, fullRow);
}

wxTreeItemId wxTreeListCtrl::GetFirstVisibleItem(bool fullRow) const
{
    return m_main_win->GetFirstVisibleItem(fullRow);
}

wxTreeItemId wxTreeListCtrl::FindItem(const wxTreeItemId& start, const wxString& text, int mode) const
{
    return m_main_win->FindItem(start, text, mode);
}

// --- counts and state -----------------------------------------------------------------------

size_t wxTreeListCtrl::GetCount() const { return m_main_win->GetCount(); }

size_t wxTreeListCtrl::GetChildrenCount(const wxTreeItemId& item, bool recursive) const
{
    return m_main_win->GetChildrenCount(item, recursive);
}

bool wxTreeListCtrl::HasChildren(const wxTreeItemId& item) const { return m_main_win->HasChildren(item); }
bool wxTreeListCtrl::IsExpanded(const wxTreeItemId& item) const { return m_main_win->IsExpanded(item); }
bool wxTreeListCtrl::IsSelected(const wxTreeItemId& item) const { return m_main_win->IsSelected(item); }

bool wxTreeListCtrl::IsVisible(const wxTreeItemId& item, bool fullRow) const
{
    return m_main_win->IsVisible(item, fullRow);
}

// --- expansion --------------------------------------------------------------------------------

void wxTreeListCtrl::Expand(const wxTreeItemId& item) { m_main_win->Expand(item); }
void wxTreeListCtrl::Collapse(const wxTreeItemId& item) { m_main_win->Collapse(item); }
void wxTreeListCtrl::Toggle(const wxTreeItemId& item) { m_main_win->Toggle(item); }
void wxTreeListCtrl::ExpandAll(const wxTreeItemId& item) { m_main_win->ExpandAll(item); }
void wxTreeListCtrl::EnsureVisible(const wxTreeItemId& item) { m_main_win->EnsureVisible(item); }
void wxTreeListCtrl::ScrollTo(const wxTreeItemId& item) { m_main_win->ScrollTo(item); }

// --- selection --------------------------------------------------------------------------------

void wxTreeListCtrl::SelectItem(const wxTreeItemId& item, const wxTreeItemId& last,
                                bool unselectOthers)
{
    m_main_win->SelectItem(item, last, unselectOthers);
}

void wxTreeListCtrl::SelectAll() { m_main_win->SelectAll(); }
void wxTreeListCtrl::Unselect() { m_main_win->Unselect(); }
void wxTreeListCtrl::UnselectAll() { m_main_win->UnselectAll(); }
wxTreeItemId wxTreeListCtrl::GetSelection() const { return m_main_win->GetSelection(); }

size_t wxTreeListCtrl::GetSelections(wxArrayTreeItemIds& selections) const
{
    return m_main_win->GetSelections(selections);
}

// --- geometry ---------------------------------------------------------------------------------

wxRect wxTreeListCtrl::GetItemRect(const wxTreeItemId& item, int column) const
{
    // The rectangle is returned just as the row window gives it. HitTest shifts its point between
    // the two windows; nothing is shifted here, nor in GetBoundingRect.
    return m_main_win->GetItemRect(item, column);
}

bool wxTreeListCtrl::GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly) const
{
    return m_main_win->GetBoundingRect(item, rect, textOnly);
}

// Takes a point in this control's coordinates and answers the item, with the flags and the column
// going out through the references. With the rows placed at y 19, the point (10, 30) is looked up
// as (10, 11). A point on the header, such as (10, 5), becomes (10, -14) and so lies above the row
// window.
wxTreeItemId wxTreeListCtrl::HitTest(const wxPoint& point, int& flags, int& column)
{
    // The row window is a child of this control, so its origin is its position here; unlike a
    // trip through screen coordinates this also holds while the control is not shown.
    const wxPoint inRows = point - m_main_win->GetPosition();
    return m_main_win->HitTest(inRows, flags, column);
}

wxTreeItemId wxTreeListCtrl::HitTest(const wxPoint& point, int& flags)
{
    // The column is required by the full version but not wanted here, so it goes into a local that
    // is dropped.
    int column = -1;
    return HitTest(point, flags, column);
}

// --- image lists ------------------------------------------------------------------------------

void wxTreeListCtrl::SetImageList(wxImageList* imageList) { m_main_win->SetImageList(imageList); }
void wxTreeListCtrl::AssignImageList(wxImageList* imageList) { m_main_win->AssignImageList(imageList); }
wxImageList* wxTreeListCtrl::GetImageList() const { return m_main_win->GetImageList(); }
void wxTreeListCtrl::SetButtonsImageList(wxImageList* imageList) { m_main_win->SetButtonsImageList(imageList); }
void wxTreeListCtrl::AssignButtonsImageList(wxImageList* imageList) { m_main_win->AssignButtonsImageList(imageList); }
wxImageList* wxTreeListCtrl::GetButtonsImageList() const { return m_main_win->GetButtonsImageList(); }
void wxTreeListCtrl::SetStateImageList(wxImageList* imageList) { m_main_win->SetStateImageList(imageList); }
void wxTreeListCtrl::AssignStateImageList(wxImageList* imageList) { m_main_win->AssignStateImageList(imageList); }
wxImageList* wxTreeListCtrl::GetStateImageList() const { return m_main_win->GetStateImageList(); }

// --- metrics and style ------------------------------------------------------------------------

void wxTreeListCtrl::SetIndent(unsigned int indent) { m_main_win->SetIndent(indent); }
unsigned int wxTreeListCtrl::GetIndent() const { return m_main_win->GetIndent(); }
void wxTreeListCtrl::SetLineSpacing(unsigned int spacing) { m_main_win->SetLineSpacing(spacing); }
unsigned int wxTreeListCtrl::GetLineSpacing() const { return m_main_win->GetLineSpacing(); }
void wxTreeListCtrl::SetFlag(long style) { m_main_win->SetFlag(style); }
long wxTreeListCtrl::GetFlag() const { return m_main_win->GetFlag(); }
void wxTreeListCtrl::SortChildren(const wxTreeItemId& item) { m_main_win->SortChildren(item); }
void wxTreeListCtrl::SetDragItem(const wxTreeItemId& item) { m_main_win->SetDragItem(item); }
void wxTreeListCtrl::EditLabel(const wxTreeItemId& WXUNUSED(item), int WXUNUSED(column)) {}

// --- hooks --------------------------------------------------------------------------------------

void wxTreeListCtrl::OnCheckStateChange(bool WXUNUSED(checked)) {}

// The default answer ignores both the row's data and the column.
wxString wxTreeListCtrl::OnGetItemText(wxTreeItemData* WXUNUSED(data), long WXUNUSED(column)) const
{
    return wxEmptyString;
}

// Orders two items by their texts: negative when a comes first, 0 when the texts are equal,
// positive when b comes first. The comparison knows no language rules and no case folding, so
// "Zebra" (first byte 0x5A) comes before "apple" (0x61), and a text that starts with an accented
// letter comes after both.
int wxTreeListCtrl::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b)
{
    // Byte-wise over the UTF-8 forms, as strcmp compares.
    const std::string first = GetItemText(a).utf8_string();
    const std::string second = GetItemText(b).utf8_string();
    const int order = first.compare(second);
    // compare promises only the sign of its result, so the value is reduced to exactly -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// --- wxWindow -----------------------------------------------------------------------------------

long wxTreeListCtrl::GetWindowStyleFlag() const
{
    // The answer joins two sources with OR: a bit set in either the outer control or the row
    // window's platform style is reported. Before the row window exists, the outer style alone is
    // returned.
    long style = wxControl::GetWindowStyleFlag();
    if (m_main_win)
        style |= m_main_win->GetPlatformStyle();
    return style;
}

void wxTreeListCtrl::SetWindowStyleFlag(long style)
{
    // The base class stores the style first, whether or not the row window exists yet; the row
    // window then receives the same value.
    wxControl::SetWindowStyleFlag(style);
    if (m_main_win)
        m_main_win->SetPlatformStyle(style);
}

void wxTreeListCtrl::SetFocus()
{
    // Keyboard focus goes to the rows instead of the outer control. Before Create has made them,
    // the call does nothing.
    if (m_main_win)
        m_main_win->SetFocus();
}

void wxTreeListCtrl::Refresh(bool eraseBackground, const wxRect* rect)
{
    // The rectangle is passed on unshifted, so it counts from the row window's corner, not from
    // this control's. It does not apply to the header, which is redrawn whole.
    if (m_main_win)
        m_main_win->Refresh(eraseBackground, rect);
    if (m_header_win)
        m_header_win->Refresh(eraseBackground);
}

bool wxTreeListCtrl::SetBackgroundColour(const wxColour& colour)
{
    // Once the row window exists, the colour goes to it alone and the outer control keeps its own.
    // Until then the base class takes the colour. SetForegroundColour follows the same pattern.
    if (!m_main_win)
        return wxControl::SetBackgroundColour(colour);
    return m_main_win->SetBackgroundColour(colour);
}

void wxTreeListCtrl::SetSkinColours(const wxColour& background, const wxColour& stripe, const wxColour& text)
{
    if (!m_main_win)
        return;
    // The control's own colours are saved once, on the first call and before anything is replaced.
    // Without the flag, a second skin would save the first skin's colours as the control's own,
    // and a later return to the plain look would bring back the wrong ones.
    if (!m_ownColoursTaken) {
        m_ownColoursTaken = true;
        m_ownBackground = m_main_win->GetBackgroundColour();
        m_ownStripe = m_main_win->GetStripeColour();
        m_ownText = m_main_win->GetForegroundColour();
    }
    // Each colour is decided separately: an invalid one stands for "not named by the skin" and
    // brings back the saved colour. A call with a valid background and two invalid colours
    // therefore changes the background and restores the stripe and text. A colour set directly
    // after the first call is not among the saved ones.
    SetBackgroundColour(background.IsOk() ? background : m_ownBackground);
    m_main_win->SetStripeColour(stripe.IsOk() ? stripe : m_ownStripe);
    SetForegroundColour(text.IsOk() ? text : m_ownText);
    // The header above the rows wears the same colours, or the native one where the skin names
    // none.
    if (m_header_win)
        m_header_win->SetSkinColours(background, text);
}

bool wxTreeListCtrl::SetForegroundColour(const wxColour& colour)
{
    if (!m_main_win)
        return wxControl::SetForegroundColour(colour);
    return m_main_win->SetForegroundColour(colour);
}

bool wxTreeListCtrl::SetFont(const wxFont& font)
{
    if (m_header_win) {
        // The font is set before the height calculation, which measures sample text in the header
        // window.
        m_header_win->SetFont(font);
        CalculateAndSetHeaderHeight();
        m_header_win->Refresh();
    }
    // The result returned is the row window's; the header's own result is not reported. Without a
    // row window the base class takes the font.
    if (!m_main_win)
        return wxControl::SetFont(font);
    return m_main_win->SetFont(font);
}

} // namespace fw
