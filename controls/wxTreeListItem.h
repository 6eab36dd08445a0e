#pragma once
// One row of the tree list. Rows are owned by the row window (wxTreeListMainWindow); a row owns
// its children, its record and, when it created them, its attributes. Callers outside the
// control reach rows only through wxTreeItemId handles.
#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/itemattr.h>
#include <wx/treebase.h>

#include <vector>

namespace fw {

class wxTreeListItem;
class wxTreeListMainWindow;

// The children of a row, in display order.
using wxArrayTreeListItems = std::vector<wxTreeListItem*>;

class wxTreeListItem {
public:
    // `texts` holds one entry per column; `data` becomes the row's (may be null).
    wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent, const wxArrayString& texts,
                   int image, int selectedImage, wxTreeItemData* data);
    // Deletes the record, the owned attributes and every child (without notifications; the row
    // window sends them before it destroys rows).
    ~wxTreeListItem();
    wxTreeListItem(const wxTreeListItem&) = delete;
    wxTreeListItem& operator=(const wxTreeListItem&) = delete;

    static wxTreeListItem* FromId(const wxTreeItemId& id)
    {
        return static_cast<wxTreeListItem*>(id.GetID());
    }
    wxTreeItemId GetId() { return wxTreeItemId(this); }

    // Tree structure.
    wxTreeListItem* GetItemParent() const { return m_parent; }
    wxArrayTreeListItems& GetChildren() { return m_children; }
    const wxArrayTreeListItems& GetChildren() const { return m_children; }
    // Index among the parent's children (-1 for the root); constant time for unchanged parents.
    int GetIndexInParent() const;
    void InsertChild(wxTreeListItem* child, size_t index);
    // Removes `child` from the children without deleting it.
    void RemoveChild(wxTreeListItem* child);
    // True when `this` is `ancestor` or lies below it.
    bool IsInSubtreeOf(const wxTreeListItem* ancestor) const;
    // Children in the control's sense: a child or the has-button flag.
    bool HasChildren() const { return m_hasPlus || !m_children.empty(); }
    bool HasPlus() const { return m_hasPlus; }
    void SetHasPlus(bool has) { m_hasPlus = has; }

    // Texts, one per column.
    const wxArrayString& GetTexts() const { return m_texts; }
    // The stored text, or an empty text when the row has none for the column.
    const wxString& GetText(int column) const;
    // Stores the text, growing the array up to `columnCount`; false when the column is out of
    // range or the row already holds this text.
    bool SetText(int column, int columnCount, const wxString& text);

    // Images: the four kinds of wxTreeItemIcon for the main column, one per other column.
    int GetImage(wxTreeItemIcon which = wxTreeItemIcon_Normal) const { return m_images[which]; }
    void SetImage(int image, wxTreeItemIcon which) { m_images[which] = image; }
    // The image of the row's current state (expanded/selected), falling back to the normal one.
    int GetCurrentImage() const;
    int GetColumnImage(int column) const;
    // False when `column` is out of range.
    bool SetColumnImage(int column, int columnCount, int image);

    wxTreeItemData* GetData() const { return m_data; }
    void SetData(wxTreeItemData* data) { m_data = data; }

    // Attributes; GetAttributes may be null. Attr() creates owned attributes on first use.
    wxItemAttr* GetAttributes() const { return m_attr; }
    wxItemAttr& Attr();

    // State flags.
    bool IsExpanded() const { return !m_collapsed; }
    void Expand() { m_collapsed = false; }
    void Collapse() { m_collapsed = true; }
    bool IsSelected() const { return m_selected; }
    void SetHilight(bool selected) { m_selected = selected; }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    bool IsChecked() const { return m_checked; }
    void SetChecked(bool checked) { m_checked = checked; }
    bool IsTopRoot() const { return m_topRoot; }
    void SetTopRoot(bool tagged) { m_topRoot = tagged; }
    // -1 for none; any other value shows the trim marker.
    int GetImageFlag() const { return m_imageFlag; }
    void SetImageFlag(int flag) { m_imageFlag = flag; }

    // Geometry in unscrolled row-window pixels, kept by layout and painting.
    int GetX() const { return m_x; }
    void SetX(int x) { m_x = x; }
    int GetY() const { return m_y; }
    void SetY(int y) { m_y = y; }
    int GetTextX() const { return m_textX; }
    void SetTextX(int x) { m_textX = x; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWidth(int width) { m_width = width; }
    void SetHeight(int height) { m_height = height; }
    // The measured size is valid until the main-column text, image or font changes.
    bool IsSizeValid() const { return m_sizeValid; }
    void InvalidateSize() { m_sizeValid = false; }
    void SetSizeValid() { m_sizeValid = true; }

    wxTreeListMainWindow* GetOwner() const { return m_owner; }

private:
    bool m_checked = false;
    bool m_topRoot = false;
    int m_imageFlag = -1;
    wxTreeListMainWindow* m_owner;
    wxArrayString m_texts;
    wxTreeItemData* m_data;
    wxArrayTreeListItems m_children;
    wxTreeListItem* m_parent;
    wxItemAttr* m_attr = nullptr;
    int m_images[wxTreeItemIcon_Max];
    std::vector<int> m_columnImages;
    int m_x = 0;
    int m_y = 0;
    int m_textX = 0;
    int m_width = 0;
    int m_height = 0;
    mutable int m_indexHint = 0;
    bool m_collapsed = true;
    bool m_selected = false;
    bool m_hasPlus = false;
    bool m_bold = false;
    bool m_ownsAttr = false;
    bool m_sizeValid = false;
};

} // namespace fw
