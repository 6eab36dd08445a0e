#pragma once
// One column of the tree list: its title, width, alignment, image and flags. The header window
// keeps the list of columns (wxArrayTreeListColumnInfo), which owns copies of what it is given.
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

namespace fw {

class wxTreeListColumnInfo : public wxObject {
public:
    // alignment: 0 (wxALIGN_LEFT), wxALIGN_RIGHT (0x200) or wxALIGN_CENTRE (0x900).
    explicit wxTreeListColumnInfo(const wxString& text = wxEmptyString, int width = 100,
                                  int alignment = 0, int image = -1, bool shown = true,
                                  bool editable = false);

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }
    int GetAlignment() const { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    // Index into the row image list; -1 for none.
    int GetImage() const { return m_image; }
    void SetImage(int image) { m_image = image; }
    // Kept for completeness; the header never draws it.
    int GetSelectedImage() const { return m_selectedImage; }
    void SetSelectedImage(int image) { m_selectedImage = image; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }
    bool IsEditable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }

private:
    wxString m_text;
    int m_width;
    int m_alignment;
    int m_image;
    int m_selectedImage = -1;
    bool m_shown;
    bool m_editable;

    wxDECLARE_DYNAMIC_CLASS(wxTreeListColumnInfo);
};

// What the column getters answer for an index outside the column list: empty text, width 100,
// left aligned, no image, shown, not editable.
extern const wxTreeListColumnInfo wxInvalidTreeListColumnInfo;

// The header's columns, in display order. Elements are owned: removing or clearing deletes them,
// adding stores a copy.
class wxArrayTreeListColumnInfo {
public:
    size_t GetCount() const { return m_columns.size(); }
    bool IsValidIndex(int index) const { return index >= 0 && size_t(index) < m_columns.size(); }
    wxTreeListColumnInfo& operator[](size_t index) { return *m_columns[index]; }
    const wxTreeListColumnInfo& operator[](size_t index) const { return *m_columns[index]; }
    void Add(const wxTreeListColumnInfo& info);
    void Insert(const wxTreeListColumnInfo& info, size_t before);
    void RemoveAt(size_t index);
    void Clear() { m_columns.clear(); }

private:
    std::vector<std::unique_ptr<wxTreeListColumnInfo>> m_columns;
};

} // namespace fw
