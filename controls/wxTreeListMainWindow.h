#pragma once
// The row window of the tree list: owns the rows, lays them out, paints them and handles the
// mouse and the keyboard. The control (wxTreeListCtrl) forwards its row operations here.
//
// Rows are addressed by wxTreeItemId; a null handle makes getters return a neutral value and
// setters do nothing. Structural changes (insert, delete, expand, collapse, sort, column
// changes) mark the window dirty; one layout pass, one repaint and one scroll-bar adjustment
// follow at idle time (or before the next paint or geometry query).
#include "controls/wxTreeListItem.h"

#include <wx/brush.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/pen.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>
#include <wx/treebase.h>

#include <memory>

namespace fw {

class wxTreeListCtrl;
class wxTreeListHeaderWindow;
class wxTreeListRenameTimer;

// Style bits of the tree list beyond the toolkit's tree styles.
constexpr long wxTR_SPAN_PARENT_ROWS = 0x0002;
constexpr long wxTR_COMPACT_LEAVES = 0x0100;
constexpr long wxTR_TEXT_ON_DEMAND = 0x4000;
constexpr long wxTR_NO_HEADER = 0x8000;

// FindItem modes.
constexpr int wxTL_SEARCH_LEVEL = 0x0004;        // siblings of the start row only
constexpr int wxTL_SEARCH_VISIBLE = 0x0002;      // rows on screen
constexpr int wxTL_SEARCH_EXPANDED = 0x0001;     // rows not hidden by a collapsed parent
constexpr int wxTL_SEARCH_FULL = 0x0000;         // the whole tree
constexpr int wxTL_SEARCH_PARTIAL = 0x0010;      // the text is a prefix
constexpr int wxTL_SEARCH_NOCASE = 0x0020;       // case does not matter

// Hit-test flags beyond the toolkit's wxTREE_HITTEST_* values.
constexpr int wxTREE_HITTEST_ONITEMCOLUMN = 0x2000;

class wxTreeListMainWindow : public wxScrolledWindow {
public:
    wxTreeListMainWindow();
    wxTreeListMainWindow(wxTreeListCtrl* parent, wxWindowID id = -1,
                         const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = "wxtreelistmainwindow");
    ~wxTreeListMainWindow() override;

    bool Create(wxTreeListCtrl* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "wxtreelistmainwindow");

    // --- metrics, style and image lists -------------------------------------------------
    size_t GetCount() const;
    unsigned int GetIndent() const { return m_indent; }
    void SetIndent(unsigned int indent);
    unsigned int GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(unsigned int spacing);
    int GetLineHeight() const { return m_lineHeight; }

    wxImageList* GetImageList() const { return m_imageListNormal; }
    wxImageList* GetStateImageList() const { return m_imageListState; }
    wxImageList* GetButtonsImageList() const { return m_imageListButtons; }
    void SetImageList(wxImageList* imageList);
    void SetStateImageList(wxImageList* imageList);
    void SetButtonsImageList(wxImageList* imageList);
    void AssignImageList(wxImageList* imageList);
    void AssignStateImageList(wxImageList* imageList);
    void AssignButtonsImageList(wxImageList* imageList);
    // A further list that only takes part in the line-height rule (borrowed).
    void SetOurImageList(wxImageList* imageList);

    long GetFlag() const { return m_styleWord; }
    void SetFlag(long style) { m_styleWord = style; }
    long GetPlatformStyle() const { return m_platformStyle; }
    void SetPlatformStyle(long style);
    void EnableMacStyle(bool enable) { m_macStyle = enable; }
    bool IsMacStyle() const { return m_macStyle; }
    // The tint of every other row band in the striped (mac) style.
    void SetStripeColour(const wxColour& colour);
    const wxColour& GetStripeColour() const { return m_stripeColour; }

    bool SetFont(const wxFont& font) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;

    // --- rows ----------------------------------------------------------------------------
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                         wxTreeItemData* data = nullptr);
    wxTreeItemId AppendItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                            int selectedImage = -1, wxTreeItemData* data = nullptr);
    wxTreeItemId PrependItem(const wxTreeItemId& parent, const wxString& text, int image = -1,
                             int selectedImage = -1, wxTreeItemData* data = nullptr);
    // An index past the child count appends.
    wxTreeItemId InsertItem(const wxTreeItemId& parent, size_t before, const wxString& text,
                            int image = -1, int selectedImage = -1,
                            wxTreeItemData* data = nullptr);
    wxTreeItemId InsertItem(const wxTreeItemId& parent, const wxTreeItemId& previous,
                            const wxString& text, int image = -1, int selectedImage = -1,
                            wxTreeItemData* data = nullptr);
    // The root cannot be deleted with Delete (use DeleteRoot). Every deleted row gets one
    // wxEVT_COMMAND_TREE_DELETE_ITEM, parents before their children; afterwards no state of
    // the window (current row, anchor, selection, drag target) refers to a deleted row.
    void Delete(const wxTreeItemId& item);
    void DeleteChildren(const wxTreeItemId& item);
    void DeleteRoot();
    void CollapseAndReset(const wxTreeItemId& item);

    // --- row attributes --------------------------------------------------------------------
    wxString GetItemText(const wxTreeItemId& item) const;
    wxString GetItemText(const wxTreeItemId& item, int column) const;
    // Setting the text a cell already holds does nothing.
    void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
    int GetItemImage(const wxTreeItemId& item, int column,
                     wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
    void SetItemImage(const wxTreeItemId& item, int column, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal);
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
    bool GetItemBold(const wxTreeItemId& item) const;
    void SetItemBold(const wxTreeItemId& item, bool bold = true);
    wxColour GetItemTextColour(const wxTreeItemId& item) const;
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
    wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
    wxFont GetItemFont(const wxTreeItemId& item) const;
    void SetItemFont(const wxTreeItemId& item, const wxFont& font);
    void SetItemHasChildren(const wxTreeItemId& item, bool has = true);
    virtual void SetItemHeight(const wxTreeItemId& item, int height);
    int GetItemHeight(const wxTreeItemId& item) const;
    void SetImageFlag(const wxTreeItemId& item, int flag);
    int GetImageFlag(const wxTreeItemId& item) const;
    void TagTopRoot(const wxTreeItemId& item, bool tag = true);

    void SetCheck(const wxTreeItemId& item, bool checked);
    bool IsChecked(const wxTreeItemId& item) const;
    void CheckAll();
    void UnCheckAll();

    // --- navigation ------------------------------------------------------------------------
    wxTreeItemId GetRootItem() const { return wxTreeItemId(m_rootItem); }
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetNextChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetPrevChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetLastChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetLastChild(const wxTreeItemId& item) const;
    wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
    wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
    wxTreeItemId GetNext(const wxTreeItemId& item, bool fullTree = true) const;
    wxTreeItemId GetPrev(const wxTreeItemId& item, bool fullTree = true) const;
    wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const { return GetNext(item, false); }
    wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const { return GetPrev(item, false); }
    wxTreeItemId GetFirstExpandedItem() const { return GetNextExpanded(GetRootItem()); }
    wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow = false) const;
    wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow = false) const;
    wxTreeItemId GetFirstVisibleItem(bool fullRow = false) const;
    // Searches the main-column texts (modes wxTL_SEARCH_*). Wraps round once to the first row
    // when a start row is given and stops there; never loops.
    wxTreeItemId FindItem(const wxTreeItemId& start, const wxString& text, int mode = 0) const;

    size_t GetChildrenCount(const wxTreeItemId& item, bool recursive = true) const;
    bool HasChildren(const wxTreeItemId& item) const;
    bool IsExpanded(const wxTreeItemId& item) const;
    bool IsSelected(const wxTreeItemId& item) const;
    bool IsBold(const wxTreeItemId& item) const { return GetItemBold(item); }
    bool IsVisible(const wxTreeItemId& item, bool fullRow = false) const;

    // --- expansion and sorting ------------------------------------------------------------
    void Expand(const wxTreeItemId& item);
    void ExpandAll(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    void Toggle(const wxTreeItemId& item);
    void SortChildren(const wxTreeItemId& item);
    // The sort order (asks the control's OnCompareItems).
    virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);

    // --- selection -------------------------------------------------------------------------
    void SelectItem(const wxTreeItemId& item, const wxTreeItemId& last = wxTreeItemId(),
                    bool unselectOthers = true);
    void SelectAll();
    void Unselect();
    void UnselectAll();
    wxTreeItemId GetSelection() const { return wxTreeItemId(m_selectItem); }
    size_t GetSelections(wxArrayTreeItemIds& selections) const;
    wxTreeItemId GetCurrentItem() const { return wxTreeItemId(m_current); }
    void SetCurrentItem(const wxTreeItemId& item);
    wxTreeItemId GetSelectionAnchor() const { return wxTreeItemId(m_anchor); }
    wxTreeItemId GetDragItem() const { return wxTreeItemId(m_dragItem); }
    void SetDragItem(const wxTreeItemId& item = wxTreeItemId());
    int GetCurrentColumn() const { return m_curColumn; }
    void EditLabel(const wxTreeItemId&, int) {}

    // --- geometry, scrolling and painting ------------------------------------------------
    void EnsureVisible(const wxTreeItemId& item);
    void ScrollTo(const wxTreeItemId& item);
    // Point in client coordinates of this window; flags get wxTREE_HITTEST_* bits and column
    // the column hit (-1 for none).
    wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
    wxTreeItemId HitTest(const wxPoint& point, int& flags);
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
    // The rectangle of one cell in client coordinates (for placing editors); empty for a null
    // row or a column out of range.
    wxRect GetItemRect(const wxTreeItemId& item, int column);
    int GetItemWidth(int column, const wxTreeItemId& item);
    int GetBestColumnWidth(int column, const wxTreeItemId& parent = wxTreeItemId());

    void CalculateLineHeight();
    void CalculatePositions();
    void AdjustMyScrollbars();
    void RefreshLine(const wxTreeItemId& item);
    void RefreshSubtree(const wxTreeItemId& item);
    void RefreshSelected();
    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }
    // Lays out now when dirty (the idle handler's work without waiting for idle time).
    void UpdateLayoutIfDirty();
    // Paints the rows that meet `update` (unscrolled pixels) onto a device context that is
    // already prepared for the scroll position. OnPaint uses it; tests paint on a memory DC.
    void PaintRows(wxDC& dc, const wxRect& update);
    // The main column as the header window knows it.
    int GetMainColumn() const { return m_mainColumn; }
    void SetMainColumn(int column) { m_mainColumn = column; }

    wxTreeListCtrl* GetOwner() const { return m_owner; }
    wxTreeListHeaderWindow* GetHeaderWindow() const;

    // Deletes every row without notifications; the control calls it when it is destroyed so
    // that no notification reaches a half-destroyed control.
    void DeleteAllSilently();

protected:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}
    void OnMouse(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    // Keeps the header above its columns while the rows scroll sideways.
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;

private:
    friend class wxTreeListHeaderWindow;
    friend class wxTreeListCtrl;

    void Init();
    wxTreeListItem* Item(const wxTreeItemId& id) const { return wxTreeListItem::FromId(id); }
    wxTreeItemId DoInsertItem(const wxTreeItemId& parent, size_t index, const wxString& text,
                              int image, int selectedImage, wxTreeItemData* data);
    wxArrayString MakeTexts(const wxString& mainText) const;
    int ColumnCount() const;
    int TotalWidth() const;
    int ColumnWidth(int column) const;
    bool IsColumnShown(int column) const;
    int ColumnAlignment(int column) const;
    bool HasButtons() const;
    bool HasFlag(long flag) const { return (m_styleWord & flag) != 0; }
    wxTreeListItem* FirstShownRow() const;

    // Deletion helpers.
    void SendDeleteEvent(wxTreeListItem* item);
    void DeleteChildrenOf(wxTreeListItem* item, bool notify);
    void ForgetRowsIn(wxTreeListItem* subtree, wxTreeListItem* fallback);

    // Sending notifications; SendTreeEvent returns false when a handler vetoed it.
    bool SendTreeEvent(wxEventType type, wxTreeListItem* item, wxTreeListItem* oldItem = nullptr);

    // Layout and painting.
    int GetLineHeight(wxTreeListItem* item) const;
    int GetStartX() const;
    void CalculateSize(wxTreeListItem* item, wxDC& dc);
    void EnsureSize(wxTreeListItem* item);
    void CalculateLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0);
    void MeasureImagesAndButtons();
    wxFont ItemFont(const wxTreeListItem* item) const;
    int ItemWidth(wxDC& dc, int column, wxTreeListItem* item);
    bool HasOwnFont(const wxTreeListItem* item) const;
    void PaintStripes(wxDC& dc, const wxRect& update);
    void PaintLevel(wxTreeListItem* item, wxDC& dc, int level, int& y, int x0,
                    const wxRect& update);
    size_t FirstChildToPaint(wxTreeListItem* item, const wxRect& update, int& y);
    void PaintItem(wxTreeListItem* item, wxDC& dc);
    void PaintButton(wxTreeListItem* item, wxDC& dc, int middle);
    void PaintResizeGuide(wxDC& dc);
    void RefreshItemRect(wxTreeListItem* item);
    void RefreshSelectedUnder(wxTreeListItem* item);
    void SetScrollbarsKeepingPosition(int virtualWidth, int virtualHeight, int xPos, int yPos);
    int VirtualHeight() const { return m_virtualHeight; }

    // Input helpers.
    wxTreeListItem* HitTestItem(wxTreeListItem* item, const wxPoint& point, int& flags,
                                int& column, int level);
    void SelectRange(wxTreeListItem* first, wxTreeListItem* last);
    void UnselectAllIn(wxTreeListItem* item);
    void SelectAllIn(wxTreeListItem* item, wxTreeListItem* last, bool& reached);
    void FillSelections(wxTreeListItem* item, wxArrayTreeItemIds& selections) const;
    void HandleNavigationKey(wxKeyEvent& event);
    wxTreeListItem* FindAsYouType(int keyChar);
    void MoveToItem(wxTreeListItem* newItem, const wxKeyEvent& event);
    void EndDrag(wxTreeListItem* item, const wxPoint& point);

    wxTreeListCtrl* m_owner = nullptr;

    // Rows and the rows the window refers to. None of these may point to a deleted row.
    wxTreeListItem* m_rootItem = nullptr;
    wxTreeListItem* m_current = nullptr;
    wxTreeListItem* m_anchor = nullptr;
    wxTreeListItem* m_selectItem = nullptr;
    wxTreeListItem* m_dragItem = nullptr;
    int m_mainColumn = 0;
    int m_curColumn = -1;

    long m_styleWord = 0;
    long m_platformStyle = 0;
    bool m_macStyle = false;
    bool m_hasFocus = false;
    bool m_dirty = false;
    bool m_isDragging = false;
    bool m_silent = false;          // no notifications (destruction)

    int m_lineHeight = 10;
    unsigned int m_indent = 16;
    unsigned int m_lineSpacing = 4;
    int m_virtualHeight = 0;

    wxFont m_normalFont;
    wxFont m_boldFont;
    wxPen m_dottedPen;
    wxColour m_stripeColour{237, 243, 254};
    wxBrush m_hilightBrush;
    wxBrush m_hilightUnfocusedBrush;

    wxImageList* m_imageListNormal = nullptr;
    wxImageList* m_imageListState = nullptr;
    wxImageList* m_imageListButtons = nullptr;
    wxImageList* m_ourImageList = nullptr;
    bool m_ownsImageListNormal = false;
    bool m_ownsImageListState = false;
    bool m_ownsImageListButtons = false;

    int m_imgWidth = 0, m_imgWidth2 = 0, m_imgHeight = 0, m_imgHeight2 = 0;
    int m_btnWidth = 0, m_btnWidth2 = 0, m_btnHeight = 0, m_btnHeight2 = 0;

    int m_dragCount = 0;
    wxTimer m_dragTimer;
    std::unique_ptr<wxTreeListRenameTimer> m_renameTimer;
    wxTimer m_findTimer;
    wxString m_findStr;
    bool m_leftDownSelect = false;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListMainWindow);
    wxDECLARE_EVENT_TABLE();
};

} // namespace fw
