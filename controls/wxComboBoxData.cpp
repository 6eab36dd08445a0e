/*
 * Keeps a drop-down's entries in append order and finds them by position, name, value or custom
 * kind with linear scans that stop at the first match, so of two equal entries the earlier one
 * wins. Callers get plain pointers to entries the list still owns.
 */
#include "controls/wxComboBoxData.h"
#include "app/ZunLanguage.h"

namespace {
constexpr unsigned int kCustomText = 780;
}

wxComboBoxData::wxComboBoxData() = default;
wxComboBoxData::~wxComboBoxData() = default;

void wxComboBoxData::AppendItemData(const wxString& name, const wxString& value, long number, long kind)
{
    m_items.push_back(std::make_unique<wxEditComboBoxItemData>(name, value, number, kind));
}

void wxComboBoxData::AppendItemData(const wxString& name, long value, long extraNumber, long number,
                                    long kind)
{
    AppendItemData(name, wxString::Format("%ld", value), number, kind);
    // The call above has just appended this entry, so it is the last one.
    m_items.back()->SetExtraNumber(extraNumber);
}

// Each entry is allocated separately, so later appends may grow the vector without invalidating a
// returned pointer.
wxEditComboBoxItemData* wxComboBoxData::GetItem(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

wxArrayString wxComboBoxData::GetNameArray() const
{
    wxArrayString names;
    names.reserve(m_items.size());
    for (const auto& item : m_items) {
        if (item)
            names.Add(item->GetName());
    }
    return names;
}

wxArrayString wxComboBoxData::GetValueArray() const
{
    wxArrayString values;
    values.reserve(m_items.size());
    for (const auto& item : m_items) {
        if (item)
            values.Add(item->GetValue());
    }
    return values;
}

wxEditComboBoxItemData* wxComboBoxData::FindItemByName(const wxString& name) const
{
    for (const auto& item : m_items) {
        if (item && item->GetName() == name)
            return item.get();
    }
    return nullptr;
}

wxEditComboBoxItemData* wxComboBoxData::FindItemByValue(const wxString& value) const
{
    for (const auto& item : m_items) {
        if (item && item->GetValue() == value)
            return item.get();
    }
    return nullptr;
}

wxEditComboBoxItemData* wxComboBoxData::FindCustomItem() const
{
    for (const auto& item : m_items) {
        if (item && item->IsCustom())
            return item.get();
    }
    return nullptr;
}

wxString wxComboBoxData::CustomItemName()
{
    return g_language.GetStringOr(kCustomText, "Custom") + " (...)";
}

wxString wxComboBoxData::CustomItemName(const wxString& currentName, const wxString& value)
{
    // Cutting at the first bracket lets the name be rebuilt repeatedly: "Custom (1500)" with 2000
    // becomes "Custom (2000)". Without a bracket, BeforeFirst returns the whole name and the value
    // is appended directly.
    return currentName.BeforeFirst('(') + "(" + value + ")";
}
