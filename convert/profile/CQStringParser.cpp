/*
 * Keeps a text and its fields in one vector, the whole text in slot 0 and the fields from slot 1,
 * and holds the two in step. Parsing goes from slot 0 to the fields; inserting, setting and
 * deleting change the fields and then join them back into slot 0 without a new parse. Adding a
 * field at the end takes the first path, so the added text is itself split.
 */
#include "convert/profile/CQStringParser.h"

CQStringParser::CQStringParser(const wxString& text, char delimiter, char quote)
{
    ResetOriginalString(text, delimiter, quote);
}

int CQStringParser::ResetOriginalString(const wxString& text, char delimiter, char quote)
{
    m_delimiter = static_cast<unsigned char>(delimiter);
    m_quote = static_cast<unsigned char>(quote);
    m_fields.assign(1, text);
    return ParseString();
}

int CQStringParser::ParseString()
{
    const wxString text = m_fields.front();
    m_fields.resize(1);
    if (m_delimiter == 0) {
        m_fields.push_back(text);
        return GetCount();
    }
    // The loop stops once pos reaches the length, so it cannot see the empty field after a final
    // delimiter: "a," must give "a" and "", and an empty text one empty field.
    const bool endsWithEmptyField = text.empty() || text.Last() == m_delimiter;

    size_t pos = 0;
    const size_t length = text.length();
    while (pos < length) {
        const size_t delimiter = text.find(m_delimiter, pos);
        if (delimiter == wxString::npos) {
            m_fields.push_back(text.substr(pos));
            break;
        }
        size_t fieldEnd = delimiter;
        // In "x,y",z the comma found first lies inside the quotes; the search starts again behind
        // the closing quote and gives "x,y", quotes kept, and then z.
        if (m_quote != 0 && text[pos] == m_quote) {
            // A quoted field runs to its closing quote and then on to the next delimiter.
            const size_t closing = text.find(m_quote, pos + 1);
            // Without a closing quote the field takes the rest of the text, delimiters included.
            const size_t afterQuote = closing == wxString::npos ? length : closing + 1;
            fieldEnd = text.find(m_delimiter, afterQuote);
            if (fieldEnd == wxString::npos)
                fieldEnd = length;
        }
        m_fields.push_back(text.substr(pos, fieldEnd - pos));
        pos = fieldEnd + 1;
    }
    if (endsWithEmptyField)
        m_fields.emplace_back();
    return GetCount();
}

wxString CQStringParser::GetField(int index, bool removeQuotes) const
{
    if (index < 0 || index > GetCount())
        return wxString();
    wxString field = m_fields[static_cast<size_t>(index)];
    if (removeQuotes && m_quote != 0)
        field.Replace(wxString(m_quote), wxString());
    return field;
}

void CQStringParser::AddField(const wxString& text)
{
    m_fields.front() << m_delimiter << text;
    ParseString();
}

void CQStringParser::InsertField(int index, const wxString& text)
{
    if (index <= 0)
        index = 1;
    if (index > GetCount()) {
        AddField(text);
        return;
    }
    // A delimiter inside the text does not split it here, but does at the next ParseString, which
    // AddField also runs.
    m_fields.insert(m_fields.begin() + index, text);
    RebuildOriginalString();
}

void CQStringParser::SetField(int index, const wxString& text)
{
    if (index < 1 || index > GetCount())
        return;
    m_fields[static_cast<size_t>(index)] = text;
    RebuildOriginalString();
}

void CQStringParser::DeleteField(int index)
{
    if (index < 1 || index > GetCount())
        return;
    // Deleting the only field leaves a count of 0, whereas parsing an empty text gives a count of
    // 1.
    m_fields.erase(m_fields.begin() + index);
    RebuildOriginalString();
}

void CQStringParser::RebuildOriginalString()
{
    wxString whole;
    for (size_t i = 1; i < m_fields.size(); ++i) {
        if (i > 1)
            whole << m_delimiter;
        whole << m_fields[i];
    }
    m_fields.front() = whole;
}

wxString CQStringParser::Find(const wxString& text, int* index, bool caseSensitive) const
{
    const wxString wanted = caseSensitive ? text : text.Upper();
    for (int i = 1; i <= GetCount(); ++i) {
        const wxString field = caseSensitive ? m_fields[i] : m_fields[i].Upper();
        if (field.Contains(wanted)) {
            if (index)
                *index = i;
            return m_fields[i];
        }
    }
    if (index)
        *index = -1;
    return wxString();
}

wxString CQStringParser::FindExact(const wxString& text, int* index, bool caseSensitive) const
{
    for (int i = 1; i <= GetCount(); ++i) {
        const bool equal = caseSensitive ? m_fields[i] == text : m_fields[i].CmpNoCase(text) == 0;
        if (equal) {
            if (index)
                *index = i;
            return m_fields[i];
        }
    }
    // A match on an empty field returns an empty text too, so only the -1 tells a miss from it.
    if (index)
        *index = -1;
    return wxString();
}

void CQStringParser::Clear()
{
    // Slot 0 has to stay: GetCount subtracts it, and front() needs an element.
    m_fields.assign(1, wxString());
}
