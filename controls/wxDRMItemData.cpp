/*
 * Holds one grid row's texts and edit state; SetCtrl replaces kind, value and label together and
 * leaves the drop-down choices untouched.
 */
#include "controls/wxDRMItemData.h"

wxDRMItemData::wxDRMItemData(const wxString& description, const wxString& optionName)
    : m_description(description), m_optionName(optionName)
{
}

wxDRMItemData::~wxDRMItemData() = default;

void wxDRMItemData::SetCtrl(wxCtrlStyle kind, const wxString& value, const wxString& label)
{
    m_kind = kind;
    m_value = value;
    m_label = label.empty() ? value : label;
}
