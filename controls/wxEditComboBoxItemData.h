#pragma once
#include <wx/string.h>

// Kinds of a drop-down choice.
constexpr long wxEDIT_ITEM_PLAIN = 16;    // an ordinary value of the list
constexpr long wxEDIT_ITEM_CUSTOM = 64;   // the entry that asks the user for a value of their own

// One choice of a drop-down editor: the text shown in the list and the value stored for it.
// List values keep an empty value; the custom entry keeps the value typed last.
class wxEditComboBoxItemData {
public:
    // The extra number stays 0.
    wxEditComboBoxItemData(const wxString& name, const wxString& value, long number, long kind);
    virtual ~wxEditComboBoxItemData();

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    wxString GetValue() const { return m_value; }
    // Replaces the value; always true.
    bool SetValue(const wxString& value);
    long GetNumber() const { return m_number; }
    long GetKind() const { return m_kind; }
    bool IsCustom() const { return m_kind == wxEDIT_ITEM_CUSTOM; }
    long GetExtraNumber() const { return m_extraNumber; }
    void SetExtraNumber(long number) { m_extraNumber = number; }

    // "hh:mm:ss" of a number of seconds (hours not limited to two digits).
    static wxString LongToTime(long seconds);
    // Seconds of an "h:m:s" text whose three parts are decimal numbers; -1 for any other text.
    static long TimeToLong(const wxString& text);

private:
    wxString m_name;
    wxString m_value;
    long m_number = 0;
    long m_kind = wxEDIT_ITEM_PLAIN;
    long m_extraNumber = 0;
};
