/*
 * Keeps one row's texts, images, attributes and place in the tree. The constructor records the
 * parent, but the row joins the parent's child list only through InsertChild; RemoveChild takes it
 * out again without deleting it, and the destructor frees whatever subtree is still attached.
 * Column values may be stored for fewer columns than exist: reads past the stored arrays give an
 * empty text or -1, and writes grow the arrays to the column count the caller passes.
 */
#include "controls/wxTreeListItem.h"

#include <algorithm>

namespace fw {

wxTreeListItem::wxTreeListItem(wxTreeListMainWindow* owner, wxTreeListItem* parent,
                               const wxArrayString& texts, int image, int selectedImage,
                               wxTreeItemData* data)
    : m_owner(owner), m_texts(texts), m_data(data), m_parent(parent)
{
    m_images[wxTreeItemIcon_Normal] = image;
    m_images[wxTreeItemIcon_Selected] = selectedImage;
    // -1 means that the row has no image for this state, so GetCurrentImage shows the normal one.
    m_images[wxTreeItemIcon_Expanded] = -1;
    m_images[wxTreeItemIcon_SelectedExpanded] = -1;
}

wxTreeListItem::~wxTreeListItem()
{
    for (wxTreeListItem* child : m_children)
        delete child;
    delete m_data;
    if (m_ownsAttr)
        delete m_attr;
}

int wxTreeListItem::GetIndexInParent() const
{
    if (!m_parent)
        return -1;
    const wxArrayTreeListItems& siblings = m_parent->m_children;
    // Walks over siblings ask for the index of every row in turn; remembering the last answer
    // keeps them linear.
    if (m_indexHint >= 0 && size_t(m_indexHint) < siblings.size() && siblings[m_indexHint] == this)
        return m_indexHint;
    // A stale hint, left by an insertion, removal or sort among the siblings, fails the check
    // above and ends in this search.
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found == siblings.end())
        return -1;
    m_indexHint = int(found - siblings.begin());
    return m_indexHint;
}

void wxTreeListItem::InsertChild(wxTreeListItem* child, size_t index)
{
    index = std::min(index, m_children.size());
    m_children.insert(m_children.begin() + index, child);
    child->m_indexHint = int(index);
}

void wxTreeListItem::RemoveChild(wxTreeListItem* child)
{
    // The index refers to the child's own parent, so it is used only when that parent is this row.
    const int index = child->GetIndexInParent();
    if (index >= 0 && child->m_parent == this)
        m_children.erase(m_children.begin() + index);
}

bool wxTreeListItem::IsInSubtreeOf(const wxTreeListItem* ancestor) const
{
    for (const wxTreeListItem* row = this; row; row = row->m_parent) {
        if (row == ancestor)
            return true;
    }
    return false;
}

const wxString& wxTreeListItem::GetText(int column) const
{
    static const wxString empty;
    if (column < 0 || size_t(column) >= m_texts.size())
        return empty;
    return m_texts[column];
}

bool wxTreeListItem::SetText(int column, int columnCount, const wxString& text)
{
    if (column < 0 || column >= columnCount)
        return false;
    if (size_t(column) < m_texts.size() && m_texts[column] == text)
        return false;
    // Setting column 2 of 4 on a row with one text grows the array to four entries, the new ones
    // empty.
    while (m_texts.size() < size_t(columnCount))
        m_texts.Add(wxString());
    m_texts[column] = text;
    return true;
}

int wxTreeListItem::GetCurrentImage() const
{
    int image;
    if (m_collapsed)
        image = m_selected ? m_images[wxTreeItemIcon_Selected] : m_images[wxTreeItemIcon_Normal];
    else
        image = m_selected ? m_images[wxTreeItemIcon_SelectedExpanded]
                           : m_images[wxTreeItemIcon_Expanded];
    // With normal 3, selected 5 and selected-expanded -1, a selected expanded row shows 3, not 5.
    return image == -1 ? m_images[wxTreeItemIcon_Normal] : image;
}

int wxTreeListItem::GetColumnImage(int column) const
{
    if (column < 0 || size_t(column) >= m_columnImages.size())
        return -1;
    return m_columnImages[column];
}

bool wxTreeListItem::SetColumnImage(int column, int columnCount, int image)
{
    if (column < 0 || column >= columnCount)
        return false;
    if (m_columnImages.size() < size_t(columnCount))
        m_columnImages.resize(columnCount, -1);
    m_columnImages[column] = image;
    return true;
}

wxItemAttr& wxTreeListItem::Attr()
{
    if (!m_attr) {
        m_attr = new wxItemAttr;
        // Makes the destructor delete the attributes.
        m_ownsAttr = true;
    }
    return *m_attr;
}

} // namespace fw
