#pragma once
#include <wx/string.h>
#include <vector>

// Splits a text into fields at a delimiter character; a field that begins with the quote
// character may hold the delimiter up to its closing quote. Quotes stay in the fields unless
// asked to remove them. Field 0 is the whole text, fields 1..count its parts.
class CQStringParser {
public:
    CQStringParser(const wxString& text, char delimiter, char quote);

    // Replaces the text and splits it; returns the number of fields.
    int ResetOriginalString(const wxString& text, char delimiter, char quote);
    int ParseString();
    int GetCount() const { return static_cast<int>(m_fields.size()) - 1; }

    // Field `index` (0 the whole text), with every quote character removed when asked.
    // Empty for an index outside 0..count.
    wxString GetField(int index, bool removeQuotes = false) const;
    wxString GetOriginalString() const { return m_fields.front(); }

    void AddField(const wxString& text);
    void InsertField(int index, const wxString& text);
    void SetField(int index, const wxString& text);
    void DeleteField(int index);
    void RebuildOriginalString();

    // The first field (from 1) that contains / equals the text, and its index in *index
    // (-1 and an empty text when none). Letter case is ignored unless caseSensitive.
    wxString Find(const wxString& text, int* index, bool caseSensitive) const;
    wxString FindExact(const wxString& text, int* index, bool caseSensitive) const;

    // Removes every stored text (the whole text becomes empty, with no fields).
    void Clear();

private:
    std::vector<wxString> m_fields{wxString()};   // [0] the whole text
    wxChar m_delimiter = ',';
    wxChar m_quote = '"';
};
