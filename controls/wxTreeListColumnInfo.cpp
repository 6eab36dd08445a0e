/*
 * Sets up a column's starting values and keeps the owning list, whose insert and remove tolerate
 * an index past the end.
 */
#include "controls/wxTreeListColumnInfo.h"

wxIMPLEMENT_DYNAMIC_CLASS(fw::wxTreeListColumnInfo, wxObject);

namespace fw {

const wxTreeListColumnInfo wxInvalidTreeListColumnInfo;

wxTreeListColumnInfo::wxTreeListColumnInfo(const wxString& text, int width, int alignment,
                                           int image, bool shown, bool editable)
    : m_text(text), m_width(width), m_alignment(alignment), m_image(image), m_shown(shown),
      m_editable(editable)
{
}

void wxArrayTreeListColumnInfo::Add(const wxTreeListColumnInfo& info)
{
    m_columns.push_back(std::make_unique<wxTreeListColumnInfo>(info));
}

void wxArrayTreeListColumnInfo::Insert(const wxTreeListColumnInfo& info, size_t before)
{
    // With 3 columns, an index of 9 becomes 3 and the column is appended.
    if (before > m_columns.size())
        before = m_columns.size();
    // Each column has its own allocation, so references to the other columns survive when the
    // vector moves its pointers.
    m_columns.insert(m_columns.begin() + before, std::make_unique<wxTreeListColumnInfo>(info));
}

void wxArrayTreeListColumnInfo::RemoveAt(size_t index)
{
    if (index < m_columns.size())
        m_columns.erase(m_columns.begin() + index);
}

} // namespace fw
