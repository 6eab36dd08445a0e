/*
 * Holds one choice of a drop-down list and converts between seconds and clock text with two static
 * helpers that touch no object.
 */
#include "controls/wxEditComboBoxItemData.h"
#include <wx/arrstr.h>
#include <wx/tokenzr.h>

wxEditComboBoxItemData::wxEditComboBoxItemData(const wxString& name, const wxString& value,
                                               long number, long kind)
    : m_name(name), m_value(value), m_number(number), m_kind(kind)
{
}

wxEditComboBoxItemData::~wxEditComboBoxItemData() = default;

bool wxEditComboBoxItemData::SetValue(const wxString& value)
{
    m_value = value;
    return true;
}

wxString wxEditComboBoxItemData::LongToTime(long seconds)
{
    // 3723 seconds give 01:02:03, as 3723 / 3600 is 1, 3723 % 3600 / 60 is 2 and 3723 % 60 is 3.
    return wxString::Format("%02ld:%02ld:%02ld", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

long wxEditComboBoxItemData::TimeToLong(const wxString& text)
{
    if (text.Freq(':') != 2)
        return -1;
    // The '\0' switches off wxSplit's escape character, so a backslash stays in its part and fails
    // the number test.
    const wxArrayString parts = wxSplit(text, ':', '\0');
    long total = 0;
    for (const wxString& part : parts) {
        long number = 0;
        // IsNumber: digits after an optional sign; a number too large for a long fails too.
        if (!part.IsNumber() || !part.ToLong(&number, 10))
            return -1;
        // For 1:02:03 the total runs 1, 62, 3723.
        total = total * 60 + number;
    }
    return total;
}
