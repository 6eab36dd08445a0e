#pragma once
#include "controls/wxComboBoxData.h"

#include <wx/treebase.h>

#include <memory>

// How the value of an option-grid row is edited.
enum wxCtrlStyle {
    wxCTRL_NONE = -1,          // not at all: category rows and read-only options
    wxCTRL_EDIT = 0,           // the text editor
    wxCTRL_COMBO = 1,          // a drop-down list of fixed choices
    wxCTRL_COMBO_CUSTOM = 2,   // a drop-down list whose last entry asks for a value
};

// The record of one option-grid row; the row owns it.
class wxDRMItemData : public wxTreeItemData {
public:
    wxDRMItemData(const wxString& description, const wxString& optionName);
    ~wxDRMItemData() override;

    // Stores kind, value and label; an empty label takes the value.
    void SetCtrl(wxCtrlStyle kind, const wxString& value, const wxString& label);

    const wxString& GetDescription() const { return m_description; }
    const wxString& GetOptionName() const { return m_optionName; }
    wxCtrlStyle GetKind() const { return m_kind; }
    void SetKind(wxCtrlStyle kind) { m_kind = kind; }
    const wxString& GetValue() const { return m_value; }
    void SetValue(const wxString& value) { m_value = value; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    // The drop-down choices; null for text rows and category rows.
    wxComboBoxData* GetEntries() const { return m_entries.get(); }
    void SetEntries(std::unique_ptr<wxComboBoxData> entries) { m_entries = std::move(entries); }

private:
    wxString m_description;
    wxString m_optionName;
    std::unique_ptr<wxComboBoxData> m_entries;
    wxCtrlStyle m_kind = wxCTRL_NONE;
    wxString m_value;
    wxString m_label;
};
