#include "convert/profile/CProfileFromFile.h"

#include "app/ZunLanguage.h"
#include "convert/profile/CArgOption.h"
#include "convert/profile/CQStringParser.h"

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/tokenzr.h>
#include <algorithm>
#include <map>
#include <memory>

// What one reading of a .pf file gave. Keys are kept lower-cased, since the file's section and
// key names are matched ignoring case.
struct fw::ProfileFileContents {
    using Section = std::map<wxString, wxString>;
    Section main;
    Section parameter;
    std::shared_ptr<const fw::ArgOptionFixedList> options;   // null until the file named a profile

    const Section* FindSection(const wxString& name) const
    {
        const wxString lower = name.Lower();
        if (lower == "main")
            return &main;
        if (lower == "parameter")
            return &parameter;
        return nullptr;
    }
    Section* FindSection(const wxString& name)
    {
        return const_cast<Section*>(static_cast<const fw::ProfileFileContents*>(this)->FindSection(name));
    }
};

namespace {

// The file's text: UTF-8, or, for a file that is not valid UTF-8, Latin-1, so that a stray
// byte does not lose the whole profile. Empty when the file cannot be read.
wxString ReadFileText(const wxString& path)
{
    // Unreadable files read as files without keys; the caller decides what the user hears.
    wxLogNull quiet;
    wxFFile file;
    if (path.empty() || !file.Open(path, "rb"))
        return wxString();
    wxString text;
    if (!file.ReadAll(&text, wxConvUTF8) || (text.empty() && file.Length() > 0)) {
        file.Seek(0);
        file.ReadAll(&text, wxConvISO8859_1);
    }
    // Editors on some systems begin UTF-8 files with a byte-order mark.
    if (!text.empty() && text[0] == wxUniChar(0xFEFF))
        text.erase(0, 1);
    return text;
}

// Reads INI text: "[Section]" lines, "key=value" lines and comment lines beginning with ';' or
// '#'; names and values are trimmed of blanks. Sections and keys are matched ignoring case,
// and the first of equal keys wins. Values are taken as written: no escapes and no
// environment variables are expanded, since values hold paths and expressions. Only [Main]
// and [Parameter] are kept.
void ParseIniText(const wxString& text, fw::ProfileFileContents& contents)
{
    fw::ProfileFileContents::Section* section = nullptr;
    wxStringTokenizer lines(text, "\r\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        line.Trim(true).Trim(false);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.rfind(']');
            wxString name = line.Mid(1, close == wxString::npos ? wxString::npos : close - 1);
            section = contents.FindSection(name.Trim(true).Trim(false));
            continue;
        }
        const size_t equals = line.find('=');
        if (!section || equals == wxString::npos)
            continue;
        wxString key = line.Left(equals);
        wxString value = line.Mid(equals + 1);
        key.Trim(true);
        value.Trim(false);
        if (!key.empty())
            section->emplace(key.Lower(), value);
    }
}

std::shared_ptr<fw::ProfileFileContents> ReadProfileFile(const wxString& path)
{
    auto contents = std::make_shared<fw::ProfileFileContents>();
    ParseIniText(ReadFileText(path), *contents);
    return contents;
}

wxString Unquoted(wxString field)
{
    field.Replace("\"", wxString());
    field.Trim(true).Trim(false);
    return field;
}

} // namespace

CProfileFromFile::CProfileFromFile() = default;

CProfileFromFile::CProfileFromFile(const wxString& path)
{
    SetProfileFile(path);
}

CProfileFromFile::~CProfileFromFile()
{
    Cleanup();
}

bool CProfileFromFile::SetProfileFile(const wxString& path)
{
    m_path = path;
    return LoadVals();
}

bool CProfileFromFile::LoadVals()
{
    Cleanup();
    auto contents = ReadProfileFile(m_path);
    m_contents = contents;
    if (GetProfileName(false).empty())
        return false;

    fw::ArgOptionSourceList raw;
    raw.reserve(ARGOPT_COUNT);
    for (int index = 0;; ++index) {
        const wxString name = CArgOption::GetOptionName(index);
        if (name.empty())
            break;
        const wxString line = GetString("Parameter", name);
        fw::ArgOptionSource option;
        if (ParseOptionLine(name, line, option))
            raw.push_back(std::move(option));
    }
    contents->options = CompleteOptions(raw);
    InitVals(contents->options);
    return true;
}

void CProfileFromFile::Cleanup()
{
    ClearVals();
    m_contents.reset();
}

bool CProfileFromFile::ParseOptionLine(const wxString& name, const wxString& line, fw::ArgOptionSource& out)
{
    wxString head = line;
    wxString listPart;
    bool hasList = false;
    const int open = line.Find('{', true);
    if (open != wxNOT_FOUND) {
        head = line.Left(static_cast<size_t>(open));
        listPart = line.Mid(static_cast<size_t>(open) + 1);
        const int close = listPart.Find('}');
        if (close != wxNOT_FOUND)
            listPart.Truncate(static_cast<size_t>(close));
        hasList = true;
    }
    if (head.empty())
        return false;

    const CQStringParser fields(head, ',', '"');
    out = fw::ArgOptionSource();
    out.name = name;
    out.flags = ParseFlags(Unquoted(fields.GetField(1)));
    out.def = Unquoted(fields.GetField(2));
    out.value = Unquoted(fields.GetField(3));
    if (hasList)
        out.list = ParseList(listPart);
    return true;
}

unsigned CProfileFromFile::ParseFlags(const wxString& field)
{
    unsigned flags = 0;
    const CQStringParser words(field, '|', 0);
    for (int i = 1; i <= words.GetCount(); ++i) {
        wxString word = words.GetField(i);
        word.Trim(true);
        if (word.CmpNoCase("readonly") == 0)
            flags |= ARGOPT_READONLY;
    }
    return flags;
}

OptionValueListPtr CProfileFromFile::ParseList(const wxString& listPart)
{
    const CQStringParser entries(listPart, ',', '"');
    auto list = std::make_shared<OptionValueList>();
    const int count = std::min(entries.GetCount(), ARGOPT_MAX_LIST);
    list->reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        list->push_back(Unquoted(entries.GetField(i)));
    return list;
}

wxString CProfileFromFile::GetString(const wxString& section, const wxString& key, const wxString& def) const
{
    if (!m_contents)
        return def;
    const fw::ProfileFileContents::Section* keys = m_contents->FindSection(section);
    if (!keys)
        return def;
    const auto found = keys->find(key.Lower());
    return found == keys->end() ? def : found->second;
}

wxString CProfileFromFile::GetProfileName(bool ownName) const
{
    if (!ownName) {
        const wxString localName = GetString("Main", ZunLanguage::MakeLangString(g_language, "name"));
        if (!localName.empty())
            return localName;
    }
    return GetString("Main", "Name");
}

wxString CProfileFromFile::GetProfileShortName() const
{
    const wxString shortName = GetString("Main", "SName");
    return shortName.empty() ? GetFormatString().Upper() : shortName;
}

wxString CProfileFromFile::GetFormatString() const { return GetString("Main", "Format"); }
wxString CProfileFromFile::GetDefExt() const { return GetString("Main", "ExtName"); }
wxString CProfileFromFile::GetFilename() const { return m_path; }

bool CProfileFromFile::IsSysProfile() const
{
    const wxString mark = GetString("Main", "IsSysProfile");
    return mark.CmpNoCase("yes") == 0 || mark.CmpNoCase("true") == 0;
}

CProfile* CProfileFromFile::Clone() const
{
    // The file does not change while the program runs, so what was read when this profile was
    // bound is what reading it again would give.
    auto clone = std::make_unique<CProfileFromFile>();
    clone->m_path = m_path;
    clone->m_contents = m_contents;
    if (m_contents && m_contents->options)
        clone->InitVals(m_contents->options);
    return clone.release();
}

bool CProfileFromFile::Reload()
{
    return LoadVals();
}
