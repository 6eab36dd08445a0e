#pragma once
// The multi-column tree list: a tree of rows, each with one text per column, images, an attached
// record (owned by the row), a check mark and a trim marker, shown under a row of column
// headers. The control is a facade over the header window (columns) and the row window (rows,
// painting, input); every operation forwards to one of them.
//
// Rows are addressed by wxTreeItemId. A null handle makes getters return 0, false, -1, an empty
// text, a null colour or font, or a null handle, and makes setters do nothing. Column indices
// outside 0..count-1 make the column getters answer the values of wxInvalidTreeListColumnInfo
// (GetColumnWidth: -1) and the column setters change nothing.
//
// Notifications are wxTreeEvents (wxEVT_COMMAND_TREE_*) with the control's id and the control
// as event object; the -ING ones are vetoed by a handler that calls Veto(). The header sends
// wxListEvents (wxEVT_COMMAND_LIST_COL_*) for clicks on and resizing of columns. Destroying the
// control deletes the remaining rows and their records without sending notifications.
#include "controls/wxTreeListColumnInfo.h"
#include "controls/wxTreeListHeaderWindow.h"
#include "controls/wxTreeListItem.h"
#include "controls/wxTreeListMainWindow.h"

#include <wx/control.h>
#include <wx/treebase.h>

namespace fw {

class wxTreeListCtrl : public wxControl {
public:
    wxTreeListCtrl();
    wxTreeListCtrl(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                   const wxValidator& validator = wxDefaultValidator,
                   const wxString& name = "wxTreeListCtrl");
    ~wxTreeListCtrl() override;

    // False only when the control window itself cannot be created.
    bool Create(wxWindow* parent, wxWindowID id = -1, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "wxTreeListCtrl");

    wxTreeListMainWindow* GetMainWindow() const { return m_main_win; }

    // The list's colours as a skin gives them: its background, the tint of every other row
    // band and its text. A colour that is not valid gives back the list's own one, the one it
    // had before any skin coloured it.
    void SetSkinColours(const wxColour& background, const wxColour& stripe, const wxColour& text);
    wxTreeListHeaderWindow* GetHeaderWindow() const { return m_header_win; }

    // --- columns ---------------------------------------------------------------------------
    // alignment: 0 (left), wxALIGN_RIGHT or wxALIGN_CENTRE. Existing rows read an empty text
    // for a new column until it is set.
    void AddColumn(const wxString& text, int width = 100, int alignment = 0, int image = -1,
                   bool shown = true, bool editable = false);
    void AddColumn(const wxTreeListColumnInfo& info);
    // Only for 0 <= before < count; appending is AddColumn.
    void InsertColumn(int before, const wxTreeListColumnInfo& info);
    void RemoveColumn(int column);
    void RemoveAllColumns();
    void SetColumn(int column, const wxTreeListColumnInfo& info);
    const wxTreeListColumnInfo& GetColumn(int column) const;
    int GetColumnCount() const;
    void SetColumnText(int column, const wxString& text);
    wxString GetColumnText(int column) const;
    void SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;
    void SetColumnImage(int column, int image);
    int GetColumnImage(int column) const;
    void SetColumnAlignment(int column, int alignment);
    int GetColumnAlignment(int column) const;
    // The main column always stays shown.
    void SetColumnShown(int column, bool shown = true);
    bool IsColumnShown(int column) const;
    void SetColumnEditable(int column, bool editable = true);
    bool IsColumnEditable(int column) const;
    // Accepts only 0..count-1.
    void SetMainColumn(int column);
    int GetMainColumn() const;
    // Takes effect at the next layout (OnSize or DoHeaderLayout).
    void HideHeader(bool hide = true) { m_headerHidden = hide; }
    void DoHeaderLayout();
    void CalculateAndSetHeaderHeight();
    void OnSize(wxSizeEvent& event);

    // --- roots and rows -------------------------------------------------------------------
    // Null when a root exists already or there is no column. Under wxTR_HIDE_ROOT the root is
    // expanded and counts as having children.
    wxTreeItemId AddRoot(const wxString& text, int image = -1, int selectedImage = -1,
                         wxTreeItemData* data = nullptr);
    // Null for a null parent. New rows appear at the next idle time.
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
    // Deleting a row deletes its record and every row below it (one wxEVT_COMMAND_TREE_DELETE_ITEM
    // per row, parents first). Delete ignores the root.
    void Delete(const wxTreeItemId& item);
    void DeleteChildren(const wxTreeItemId& item);
    void DeleteRoot();
    void CollapseAndReset(const wxTreeItemId& item);

    // --- texts and images -----------------------------------------------------------------
    // Setting the text a cell already holds costs nothing and repaints nothing.
    void SetItemText(const wxTreeItemId& item, int column, const wxString& text);
    void SetItemText(const wxTreeItemId& item, const wxString& text);
    wxString GetItemText(const wxTreeItemId& item, int column) const;
    wxString GetItemText(const wxTreeItemId& item) const;
    // `which` other than the four wxTreeItemIcon kinds is ignored (getter: -1).
    void SetItemImage(const wxTreeItemId& item, int column, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal);
    void SetItemImage(const wxTreeItemId& item, int image,
                      wxTreeItemIcon which = wxTreeItemIcon_Normal);
    int GetItemImage(const wxTreeItemId& item, int column,
                     wxTreeItemIcon which = wxTreeItemIcon_Normal) const;
    int GetItemImage(const wxTreeItemId& item, wxTreeItemIcon which = wxTreeItemIcon_Normal) const;

    // --- row look --------------------------------------------------------------------------
    void SetItemBold(const wxTreeItemId& item, bool bold = true);
    bool GetItemBold(const wxTreeItemId& item) const;
    bool IsBold(const wxTreeItemId& item) const { return GetItemBold(item); }
    void SetItemTextColour(const wxTreeItemId& item, const wxColour& colour);
    wxColour GetItemTextColour(const wxTreeItemId& item) const;
    void SetItemBackgroundColour(const wxTreeItemId& item, const wxColour& colour);
    wxColour GetItemBackgroundColour(const wxTreeItemId& item) const;
    void SetItemFont(const wxTreeItemId& item, const wxFont& font);
    wxFont GetItemFont(const wxTreeItemId& item) const;
    void SetItemHasChildren(const wxTreeItemId& item, bool has = true);
    void SetItemHeight(const wxTreeItemId& item, int height);
    int GetItemHeight(const wxTreeItemId& item) const;
    // -1 removes the trim marker; any other value sets it (stored as 4).
    void SetImageFlag(const wxTreeItemId& item, int flag);
    int GetImageFlag(const wxTreeItemId& item) const;
    void TagTopRoot(const wxTreeItemId& item, bool tag = true);
    // Striped rows; the next paint uses it.
    void EnableMacStyle(bool enable = true);

    // --- records and check marks ----------------------------------------------------------
    wxTreeItemData* GetItemData(const wxTreeItemId& item) const;
    // Does not delete the previous record, which belongs to the caller again.
    void SetItemData(const wxTreeItemId& item, wxTreeItemData* data);
    // Stores the mark and sets the normal image to 1 (checked) or 0; no repaint.
    void SetCheck(const wxTreeItemId& item, bool checked = true);
    bool IsChecked(const wxTreeItemId& item) const;
    void CheckAll();
    void UnCheckAll();

    // --- navigation -------------------------------------------------------------------------
    wxTreeItemId GetRootItem() const;
    wxTreeItemId GetItemParent(const wxTreeItemId& item) const;
    wxTreeItemId GetFirstChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetNextChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetPrevChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetLastChild(const wxTreeItemId& item, long& cookie) const;
    wxTreeItemId GetLastChild(const wxTreeItemId& item) const;
    wxTreeItemId GetNextSibling(const wxTreeItemId& item) const;
    wxTreeItemId GetPrevSibling(const wxTreeItemId& item) const;
    wxTreeItemId GetNext(const wxTreeItemId& item) const;
    wxTreeItemId GetPrev(const wxTreeItemId& item) const;
    wxTreeItemId GetNextExpanded(const wxTreeItemId& item) const;
    wxTreeItemId GetPrevExpanded(const wxTreeItemId& item) const;
    wxTreeItemId GetFirstExpandedItem() const;
    wxTreeItemId GetNextVisible(const wxTreeItemId& item, bool fullRow = false) const;
    wxTreeItemId GetPrevVisible(const wxTreeItemId& item, bool fullRow = false) const;
    wxTreeItemId GetFirstVisibleItem(bool fullRow = false) const;
    // mode: wxTL_SEARCH_* bits. Wraps round once when a start row is given.
    wxTreeItemId FindItem(const wxTreeItemId& start, const wxString& text, int mode = 0) const;

    // --- counts and state -------------------------------------------------------------------
    // Rows below the root (0 without a root).
    size_t GetCount() const;
    size_t GetChildrenCount(const wxTreeItemId& item, bool recursive = true) const;
    bool HasChildren(const wxTreeItemId& item) const;
    bool IsExpanded(const wxTreeItemId& item) const;
    bool IsSelected(const wxTreeItemId& item) const;
    bool IsVisible(const wxTreeItemId& item, bool fullRow = false) const;

    // --- expansion ------------------------------------------------------------------------
    void Expand(const wxTreeItemId& item);
    void Collapse(const wxTreeItemId& item);
    void Toggle(const wxTreeItemId& item);
    void ExpandAll(const wxTreeItemId& item);
    void EnsureVisible(const wxTreeItemId& item);
    void ScrollTo(const wxTreeItemId& item);

    // --- selection --------------------------------------------------------------------------
    void SelectItem(const wxTreeItemId& item, const wxTreeItemId& last = wxTreeItemId(),
                    bool unselectOthers = true);
    void SelectAll();
    void Unselect();
    void UnselectAll();
    wxTreeItemId GetSelection() const;
    // Empties the array, appends every selected row in depth-first order, returns the count.
    size_t GetSelections(wxArrayTreeItemIds& selections) const;

    // --- geometry ---------------------------------------------------------------------------
    // Cell rectangle in client coordinates of the row window.
    wxRect GetItemRect(const wxTreeItemId& item, int column) const;
    bool GetBoundingRect(const wxTreeItemId& item, wxRect& rect, bool textOnly = false) const;
    // Point in the control's client coordinates.
    wxTreeItemId HitTest(const wxPoint& point, int& flags, int& column);
    wxTreeItemId HitTest(const wxPoint& point, int& flags);

    // --- image lists ------------------------------------------------------------------------
    // Assign* hands the list over (the control deletes it); Set* only borrows it.
    void SetImageList(wxImageList* imageList);
    void AssignImageList(wxImageList* imageList);
    wxImageList* GetImageList() const;
    void SetButtonsImageList(wxImageList* imageList);
    void AssignButtonsImageList(wxImageList* imageList);
    wxImageList* GetButtonsImageList() const;
    void SetStateImageList(wxImageList* imageList);
    void AssignStateImageList(wxImageList* imageList);
    wxImageList* GetStateImageList() const;

    // --- metrics and style ------------------------------------------------------------------
    void SetIndent(unsigned int indent);
    unsigned int GetIndent() const;
    void SetLineSpacing(unsigned int spacing);
    unsigned int GetLineSpacing() const;
    void SetFlag(long style);
    long GetFlag() const;
    void SortChildren(const wxTreeItemId& item);
    void SetDragItem(const wxTreeItemId& item = wxTreeItemId());
    // Label editing is not offered: does nothing.
    void EditLabel(const wxTreeItemId& item, int column = 0);

    // --- hooks for derived controls -------------------------------------------------------
    // Called after a mouse click toggled a row's check mark.
    virtual void OnCheckStateChange(bool checked);
    // Text source under wxTR_TEXT_ON_DEMAND.
    virtual wxString OnGetItemText(wxTreeItemData* data, long column) const;
    // Sort order: negative when a sorts first (byte-wise comparison of the main-column texts).
    virtual int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b);

    // --- wxWindow ---------------------------------------------------------------------------
    long GetWindowStyleFlag() const override;
    void SetWindowStyleFlag(long style) override;
    void SetFocus() override;
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    bool SetBackgroundColour(const wxColour& colour) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetFont(const wxFont& font) override;

protected:
    wxSize DoGetBestSize() const override;
    // No frame of its own unless a border style asks for one.
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    void OnMouse(wxMouseEvent& event);

private:
    friend class wxTreeListHeaderWindow;
    friend class wxTreeListMainWindow;

    wxTreeListHeaderWindow* m_header_win = nullptr;
    wxTreeListMainWindow* m_main_win = nullptr;
    bool m_headerHidden = false;
    // The list's own colours, taken when a skin first colours it.
    bool m_ownColoursTaken = false;
    wxColour m_ownBackground;
    wxColour m_ownStripe;
    wxColour m_ownText;
    int m_headerHeight = 0;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListCtrl);
    wxDECLARE_EVENT_TABLE();
};

} // namespace fw
