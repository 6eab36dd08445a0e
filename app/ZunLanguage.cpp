/*
 * Loads one language file at a time into three tables keyed by id and answers text lookups from
 * them. Init lists the files, chooses a name and passes it to SetLanguage, which empties the
 * tables before the new file is parsed line by line. A line without '#' is a header and sets a
 * field; other lines are entries and go to the string, menu or dialog table. Lookups return
 * copies, so a text already fetched survives a change of language. Init must come first, because
 * it sets the folder that the later steps build their paths from.
 */
#include "app/ZunLanguage.h"
#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/fontenc.h>
#include <algorithm>
#include <cstdlib>
#include <string>

ZunLanguage g_language;

const wxString ZunLanguage::CODEPAGETAG = "CODEPAGE=";
const wxString ZunLanguage::LANGTAG = "LANGUAGE=";
const wxString ZunLanguage::SUBLANGTAG = "SUBLANG=";
const wxString ZunLanguage::LANGCODETAG = "LANGCODE=";
const wxString ZunLanguage::REVISIONTAG = "REVISION=";
const wxString ZunLanguage::LANGNAMETAG = "LANGNAME=";
const wxString ZunLanguage::m_strLangFileExt = ".lang";
const wxString ZunLanguage::DEFAULT_LANG_SELECTION = "english";

namespace {

struct LangTableRow {
    const char* country;
    int localeId;
    wxFontEncoding encoding;
    const char* charset;
    const char* region;
    const char* langCode;
};

// GetLangTable falls back to the first row and stops at the row with locale id 0, so new languages
// belong between the two. "cht" stands in two rows and the earlier one answers for it.
const LangTableRow s_langTable[] = {
    {"us", 1033, wxFONTENCODING_CP1252, "windows-1252", "", "enu"},
    {"hongkong", 1028, wxFONTENCODING_CP950, "big5", "hk", "cht"},
    {"taiwan", 1028, wxFONTENCODING_CP950, "big5", "tw", "cht"},
    {"china", 2052, wxFONTENCODING_CP936, "gb2312", "cn", "chs"},
    {"france", 1036, wxFONTENCODING_CP1252, "windows-1252", "fr", "fra"},
    {"german", 1031, wxFONTENCODING_CP1252, "windows-1252", "de", "deu"},
    {"italy", 1040, wxFONTENCODING_CP1252, "windows-1252", "it", "ita"},
    {"japan", 1041, wxFONTENCODING_CP932, "shift_jis", "jp", "jpn"},
    {"korea", 1042, wxFONTENCODING_CP949, "ks_c_5601-1987", "kr", "kor"},
    {"spain", 3082, wxFONTENCODING_CP1252, "windows-1252", "es", "esn"},
    {"russia", 1049, wxFONTENCODING_CP1251, "windows-1251", "ru", "rus"},
    {"hungary", 1038, wxFONTENCODING_CP1250, "windows-1250", "hu", "hun"},
    {"esthonia", 1061, wxFONTENCODING_CP1250, "windows-1250", "ee", "eti"},
    {"greece", 1032, wxFONTENCODING_CP1253, "windows-1253", "gr", "ell"},
    {"", 0, wxFONTENCODING_DEFAULT, "", "", ""},
};

// When an id occurs twice, the entry that came first in the file wins. The pointer leads into the
// vector and is valid only until that table is changed, so callers copy the text at once.
const wxString* FindText(const std::vector<CLangElement>& table, unsigned int id)
{
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const CLangElement& element) { return element.id == id; });
    return found == table.end() ? nullptr : &found->text;
}

// The decimal number at the start of a header value, as atoi reads it; 0 when there is none.
int LeadingInt(const wxString& text)
{
    return static_cast<int>(std::strtol(text.utf8_str(), nullptr, 10));
}

// The hex number at the start of an id text, as scanf's "%x" reads it (leading blanks, an
// optional "0x"); false when the text starts with no hex digit.
bool LeadingHex(const wxString& text, unsigned int& id)
{
    // Keep the buffer in a named variable: start and end point into it and are compared after the
    // conversion.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* start = utf8.data();
    char* end = nullptr;
    const unsigned long value = std::strtoul(start, &end, 16);
    // strtoul also returns 0 when it converts nothing; only the unmoved end pointer tells that
    // apart from a real id 0.
    if (end == start)
        return false;
    id = static_cast<unsigned int>(value);
    return true;
}

// The file's lines as text: UTF-8 (a leading byte-order mark dropped), else, for a file that is
// no valid UTF-8, its bytes as Latin-1 so that it still shows something. Lines end in LF,
// CR LF or CR.
bool ReadLines(const wxString& path, wxArrayString& lines)
{
    wxFile file;
    if (!wxFile::Exists(path) || !file.Open(path))
        return false;
    const wxFileOffset length = file.Length();
    // A negative length means failure and would turn into a huge size in the cast below.
    if (length < 0)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    if (file.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return false;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    // FromUTF8 gives an empty string for invalid input, so empty text from a non-empty file is the
    // sign to fall back to Latin-1. An empty file passes through and yields no lines.
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());

    wxString line;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.Add(line);
            line.clear();
            // CR LF is one line end; without this step each such pair would add an extra empty
            // line.
            if (c == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end. A file that does end in one gets no extra empty
    // line.
    if (!line.empty())
        lines.Add(line);
    return true;
}

} // namespace

ZunLanguage::ZunLanguage() = default;
ZunLanguage::~ZunLanguage() = default;

bool ZunLanguage::Init(const wxString& baseFolder, const wxString& wantedLanguage)
{
    const wxString wanted = wantedLanguage.empty() ? wxString("English") : wantedLanguage;
    m_baseFolder = baseFolder;
    // SearchLanguageFiles only appends, so a second Init would otherwise list every language
    // twice.
    m_languages.clear();
    m_ownNames.clear();
    SearchLanguageFiles();
    return SetLanguage(AutoSelectLang(wanted));
}

void ZunLanguage::SearchLanguageFiles()
{
    wxDir dir(m_baseFolder + "/lang");
    if (!dir.IsOpened())
        return;
    wxString fileName;
    for (bool more = dir.GetFirst(&fileName, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&fileName)) {
        const size_t extLength = m_strLangFileExt.length();
        // The name must be longer than the extension: a file called just ".lang" would be listed
        // under an empty name, which SetLanguage would find contained in any name.
        if (fileName.length() > extLength && fileName.Right(extLength).CmpNoCase(m_strLangFileExt) == 0)
            m_languages.push_back(fileName.Left(fileName.length() - extLength));
    }
    // A fixed order: the language menu shows index i as item kFirstLanguageLabel + i.
    std::sort(m_languages.begin(), m_languages.end());
    // Runs after the sort and adds exactly one name per language, even for an unreadable file, so
    // that one index fits both lists.
    for (const wxString& language : m_languages) {
        wxArrayString lines;
        wxString ownName;
        if (ReadLines(m_baseFolder + "/lang/" + language + m_strLangFileExt, lines)) {
            for (const wxString& line : lines) {
                if (line.Find('#') == wxNOT_FOUND && line.StartsWith(LANGNAMETAG, &ownName))
                    break;
            }
        }
        ownName.Trim().Trim(false);
        m_ownNames.push_back(ownName.empty() ? language : ownName);
    }
}

wxString ZunLanguage::AutoSelectLang(const wxString& wanted) const
{
    // "English (UK)" is reduced to "English". The comparison below respects letter case, and a
    // text without a blank is used whole.
    const wxString key = wanted.BeforeFirst(' ');
    for (const wxString& language : m_languages) {
        if (language.Contains(key))
            return language;
    }
    // This name need not be in the list; SetLanguage copes with one that is not.
    return "English";
}

bool ZunLanguage::SetLanguage(const wxString& name)
{
    // Set beforehand, so that it stays in place when no listed name matches.
    m_language = DEFAULT_LANG_SELECTION;
    for (const wxString& language : m_languages) {
        // The match works in both directions and the first hit in name order wins. An empty name
        // selects the first listed language, because every string contains the empty one.
        if (language == name || language.Contains(name) || name.Contains(language)) {
            m_language = language;
            break;
        }
    }
    // Parsing appends and lookups take the first match, so entries left from the old language
    // would hide the new ones. If the new file cannot be read, the tables stay empty.
    ClearTables();
    ParseLanguageFile(m_language);
    return true;
}

void ZunLanguage::ClearTables()
{
    m_menuEntries.clear();
    m_stringEntries.clear();
    m_dialogEntries.clear();
    // The header fields are reset too, or a file without a LANGCODE= line would keep the code of
    // the previous language.
    m_codePage = 0;
    m_subLang = 0;
    m_langId = 0;
    m_langCode.clear();
}

wxString ZunLanguage::FindLanguageFile(const wxString& language) const
{
    const wxString folder = m_baseFolder + "/lang";
    const wxString wantedName = language + m_strLangFileExt;
    if (wxFileName::FileExists(folder + "/" + wantedName))
        return folder + "/" + wantedName;
    // The names were chosen on a file system that ignores letter case ("english" for
    // "English.lang"); take the first file, in name order, that matches that way.
    wxArrayString candidates;
    wxDir dir(folder);
    wxString fileName;
    for (bool more = dir.IsOpened() && dir.GetFirst(&fileName, wxEmptyString, wxDIR_FILES); more; more = dir.GetNext(&fileName)) {
        if (fileName.CmpNoCase(wantedName) == 0)
            candidates.Add(fileName);
    }
    if (candidates.empty())
        return wxEmptyString;
    // A directory is read in no fixed order; sorting makes the choice repeatable when several
    // names differ only in letter case.
    candidates.Sort();
    return folder + "/" + candidates[0];
}

bool ZunLanguage::ParseLanguageFile(const wxString& language)
{
    const wxString path = FindLanguageFile(language);
    wxArrayString lines;
    if (path.empty() || !ReadLines(path, lines))
        return false;
    // The language in use is the file's own name, whatever letter case asked for it.
    wxFileName::SplitPath(path, nullptr, &m_language, nullptr);
    for (const wxString& line : lines)
        ParseLine(line);
    return true;
}

void ZunLanguage::ParseLine(const wxString& rawLine)
{
    const wxString line = TranslateTab(rawLine);
    if (line.Find('#') == wxNOT_FOUND)
        ParseHeaderLine(line);
    else
        ParseEntryLine(line);
}

// Tags count only at the start of the line and in this letter case. None is the beginning of
// another, so the order of the tests is free; a repeated tag overwrites the earlier value.
void ZunLanguage::ParseHeaderLine(const wxString& line)
{
    wxString rest;
    if (line.StartsWith(CODEPAGETAG, &rest))
        m_codePage = LeadingInt(rest);
    else if (line.StartsWith(LANGTAG, &rest))
        m_langId = LeadingInt(rest);
    else if (line.StartsWith(SUBLANGTAG, &rest))
        m_subLang = LeadingInt(rest);
    else if (line.StartsWith(LANGCODETAG, &rest))
        m_langCode = rest;
    // REVISION= and anything else: nothing to keep.
}

// Example: #M7001#"File" has its hashes at 0 and 6 and an M at 1, so the id text is "7001", which
// is 28673. The quotes at 7 and 12 enclose File, and the entry goes to the menu table. A line that
// fails a check is dropped without a message.
void ZunLanguage::ParseEntryLine(const wxString& line)
{
    const size_t firstHash = line.find('#');
    const size_t lastHash = line.rfind('#');

    // The numbering space: an upper-case M or D right after the first '#', counting only the
    // first M and the first D of the line.
    std::vector<CLangElement>* table = &m_stringEntries;
    size_t idStart = firstHash + 1;
    if (line.find('M') == firstHash + 1) {
        table = &m_menuEntries;
        idStart = firstHash + 2;
    } else if (line.find('D') == firstHash + 1) {
        // D is a hex digit as well, but here it always means the dialog table: #D12# is dialog
        // text 0x12, while #d12# is string 0xd12.
        table = &m_dialogEntries;
        idStart = firstHash + 2;
    }

    // The id runs up to the last '#', which must stand at position 3 or later.
    if (lastHash < 3)
        return;
    // The last '#' may lie inside the text, as in #M7000#"a#b". The id text is then 7000#"a, and
    // LeadingHex still gets 0x7000 because it stops at the first character that is no hex digit.
    const wxString idText = lastHash == firstHash ? line.Mid(idStart)
                          : lastHash > idStart   ? line.Mid(idStart, lastHash - idStart)
                                                 : wxString();
    CLangElement element;
    if (!LeadingHex(idText, element.id))
        return;

    // The text lies between the first and the last double quote; the last one must stand at
    // position 3 or later. A single quote opens a text that runs to the end of the line.
    const size_t firstQuote = line.find('"');
    const size_t lastQuote = line.rfind('"');
    if (firstQuote == wxString::npos || lastQuote < 3)
        return;
    // Quotes between the outer two stay part of the text.
    element.text = lastQuote == firstQuote ? line.Mid(firstQuote + 1)
                                           : line.Mid(firstQuote + 1, lastQuote - firstQuote - 1);
    table->push_back(element);
}

// The pairs are replaced wherever they occur, even inside a word: "on/to" becomes "on", a TAB and
// "o".
wxString ZunLanguage::TranslateTab(const wxString& line)
{
    wxString result = line;
    result.Replace("/t", "\t");
    result.Replace("/n", "\n");
    result.Replace("/r", "\r");
    return result;
}

wxString ZunLanguage::EncodeTab(const wxString& text)
{
    wxString result = text;
    result.Replace("\t", "/t");
    result.Replace("\n", "/n");
    result.Replace("\r", "/r");
    return result;
}

wxString ZunLanguage::GetLanguage() const { return m_language; }
wxString ZunLanguage::GetLangCode() const { return m_langCode; }
size_t ZunLanguage::GetLanguageCount() const { return m_languages.size(); }

wxString ZunLanguage::GetLanguageString(size_t index) const
{
    return index < m_languages.size() ? m_languages[index] : wxString();
}

wxString ZunLanguage::GetLanguageOwnName(size_t index) const
{
    return index < m_ownNames.size() ? m_ownNames[index] : wxString();
}

wxString ZunLanguage::GetString(unsigned int id) const
{
    const wxString* text = FindText(m_stringEntries, id);
    return text ? *text : wxString();
}

// An entry that exists with an empty text also gives `english`, since GetString returns the same
// for both cases.
wxString ZunLanguage::GetStringOr(unsigned int id, const wxString& english) const
{
    const wxString text = GetString(id);
    return text.empty() ? english : text;
}

wxString ZunLanguage::GetSubMenuItem(unsigned int id) const
{
    const wxString* text = FindText(m_menuEntries, id);
    return text ? *text : wxString();
}

wxString ZunLanguage::GetDialogString(unsigned int id) const
{
    const wxString* text = FindText(m_dialogEntries, id);
    return text ? *text : wxString();
}

wxString ZunLanguage::GetMainMenuItem(unsigned int id, int index) const
{
    // The '\0' switches off wxSplit's escape character, so a backslash in a label is kept. An
    // entry text a#b gives "a" for index 0 and "b" for index 1.
    const wxArrayString fields = wxSplit(GetSubMenuItem(id), '#', '\0');
    return index >= 0 && static_cast<size_t>(index) < fields.size() ? fields[index] : wxString();
}

wxString ZunLanguage::MakeLangString(const ZunLanguage& tables, const wxString& key)
{
    return key + "_" + tables.m_langCode;
}

wxString ZunLanguage::GetLangFilename(const wxString& fileName) const
{
    const int dot = fileName.Find('.', true);
    if (dot == wxNOT_FOUND)
        return fileName + "_" + m_langCode;
    // With the code "enu", "skin.ini" has its dot at 4 and becomes "skin_enu.ini".
    return fileName.Left(dot) + "_" + m_langCode + fileName.Mid(dot);
}

bool ZunLanguage::GetLangTable(const wxString& code, tag_LangTable& row)
{
    const LangTableRow* found = &s_langTable[0];
    bool known = false;
    for (const LangTableRow& candidate : s_langTable) {
        // Stopping before the closing row keeps an empty code from matching its empty langCode and
        // being reported as known.
        if (candidate.localeId == 0)
            break;
        if (code == candidate.langCode) {
            found = &candidate;
            known = true;
            break;
        }
    }
    row.country = found->country;
    row.localeId = found->localeId;
    row.fontEncoding = found->encoding;
    row.charset = found->charset;
    row.region = found->region;
    row.langCode = found->langCode;
    return known;
}
