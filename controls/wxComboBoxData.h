#pragma once
#include "controls/wxEditComboBoxItemData.h"

#include <wx/arrstr.h>

#include <memory>
#include <vector>

// The choices of one drop-down editor of the option grid, in the order they were appended. The
// list owns its entries.
class wxComboBoxData {
public:
    wxComboBoxData();
    ~wxComboBoxData();
    wxComboBoxData(const wxComboBoxData&) = delete;
    wxComboBoxData& operator=(const wxComboBoxData&) = delete;

    void AppendItemData(const wxString& name, const wxString& value, long number, long kind);
    // An entry whose value is the decimal text of `value`, carrying `extraNumber`.
    void AppendItemData(const wxString& name, long value, long extraNumber, long number, long kind);

    size_t GetCount() const { return m_items.size(); }
    // Null past the end.
    wxEditComboBoxItemData* GetItem(size_t index) const;
    wxArrayString GetNameArray() const;
    wxArrayString GetValueArray() const;
    // The first entry whose name (value) equals the text exactly, else null.
    wxEditComboBoxItemData* FindItemByName(const wxString& name) const;
    wxEditComboBoxItemData* FindItemByValue(const wxString& value) const;
    // The first entry of the custom kind, else null.
    wxEditComboBoxItemData* FindCustomItem() const;

    const wxString& GetName() const { return m_name; }

    // The name of a drop-down's custom entry before anything was typed: the language's word for
    // "Custom" followed by " (...)".
    static wxString CustomItemName();
    // The custom entry's name once `value` was typed: the name up to its first "(" followed by
    // "(", the value and ")"; "Custom (...)" becomes "Custom (1500)".
    static wxString CustomItemName(const wxString& currentName, const wxString& value);

private:
    std::vector<std::unique_ptr<wxEditComboBoxItemData>> m_items;
    wxString m_name;
};
