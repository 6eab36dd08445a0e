#pragma once
#include <wx/object.h>
#include <wx/string.h>
#include <vector>

class wxMenu;
class wxMenuBar;
class wxWindow;

// One entry of a language table: an id and its text.
struct CLangElement {
    unsigned int id = 0;
    wxString text;
};

// One row of the static table of known language codes.
struct tag_LangTable {
    wxString country;
    int localeId = 0;
    int fontEncoding = 0;   // wxFontEncoding of the language's Windows code page
    wxString charset;       // charset name of that code page
    wxString region;
    wxString langCode;
};

// Every user-visible text by number, from the current language file
// <base folder>/lang/<language>.lang, in three numbering spaces: strings ("#1F4#"text""),
// menu labels ("#M7001#"label"") and dialog texts ("#D12#"text""), ids in hex.
// A missing number yields the empty text. Main thread only.
//
// Language files are UTF-8 text. Their names are looked up without regard to letter case, so
// the fallback "english" finds "English.lang".
class ZunLanguage : public wxObject {
public:
    static const wxString CODEPAGETAG;        // "CODEPAGE="
    static const wxString LANGTAG;            // "LANGUAGE="
    static const wxString SUBLANGTAG;         // "SUBLANG="
    static const wxString LANGCODETAG;        // "LANGCODE="
    static const wxString REVISIONTAG;        // "REVISION="
    static const wxString LANGNAMETAG;        // "LANGNAME=": the language's name in itself
    static const wxString m_strLangFileExt;   // ".lang"
    static const wxString DEFAULT_LANG_SELECTION;  // "english"

    ZunLanguage();
    virtual ~ZunLanguage();

    // Lists the language files under baseFolder/lang (ascending by name), picks the first one
    // whose name contains the part of `wantedLanguage` before its first blank ("English" when
    // none does or nothing is wanted) and loads it. Always true; without a usable file every
    // text is empty.
    bool Init(const wxString& baseFolder, const wxString& wantedLanguage);
    // Makes the first listed language that equals, contains or is contained in `name` current
    // (else "english") and loads its file. Always true.
    bool SetLanguage(const wxString& name);
    wxString GetLanguage() const;   // name of the language in use (its file name without ".lang")
    wxString GetLangCode() const;   // LANGCODE of the current file, e.g. "enu"

    size_t GetLanguageCount() const;
    wxString GetLanguageString(size_t index) const;   // empty when out of range
    // The name of listed language `index` in that language ("Deutsch"), as its file's
    // "LANGNAME=" header line gives it; the file's name when it has no such line; empty when
    // out of range. For the language menu: a user finds the own language by its own name.
    wxString GetLanguageOwnName(size_t index) const;

    // The first entry with that id in the string, menu or dialog table, else empty.
    wxString GetString(unsigned int id) const;        // "language text N"
    // Language text N, or `english` where the language file lacks it: for texts added after
    // the shipped language files, which a user's own older file may not have.
    wxString GetStringOr(unsigned int id, const wxString& english) const;
    wxString GetSubMenuItem(unsigned int id) const;   // "menu label N"
    wxString GetDialogString(unsigned int id) const;  // "dialog text N"
    // One '#'-separated field of a menu entry's text; empty when there is no such field.
    wxString GetMainMenuItem(unsigned int id, int index) const;

    // Menu label numbers that the language tables and the main window's menus share: the titles
    // of the menu bar's first five menus (File, Edit, Convert, Settings, Help), and the items of
    // the language list, which show language i as item kFirstLanguageLabel + i.
    static constexpr unsigned int kMenuTitleLabels[5] = {28672, 28671, 28676, 28673, 28674};
    static constexpr int kFirstLanguageLabel = 33007;
    static constexpr int kLastLanguageLabel = 33020;

    // Window code, defined with the skins (app/skin/ZunLanguageMenus.cpp), which may draw.
    // Relabels a menu bar after a change of language: the titles of its first five menus from
    // menu labels 28672, 28671, 28676, 28673, 28674 (also when empty), and every item below them
    // from the menu label numbered by its id, when that is not empty. Language-list items
    // (33007 to 33020) and separators keep their labels.
    void SetMenuBar(wxMenuBar* menuBar);
    void SetLangMenu(wxMenu* menu, int unused1 = 0, int unused2 = 0);
    // Gives a window and all its children the language text numbered by their window ids,
    // where that text is not empty.
    void InitDialogStrings(wxWindow* window) const;

    // key + "_" + LANGCODE of the given tables.
    static wxString MakeLangString(const ZunLanguage& tables, const wxString& key);
    // fileName with "_" + LANGCODE inserted before its last '.', or appended when it has none.
    wxString GetLangFilename(const wxString& fileName) const;
    // Looks a language code up in the table of known languages; false (and the row of "enu")
    // when it is unknown.
    static bool GetLangTable(const wxString& code, tag_LangTable& row);

    // Escapes of the language files: "/t", "/n", "/r" become TAB, LF, CR, and back.
    static wxString TranslateTab(const wxString& line);
    static wxString EncodeTab(const wxString& text);

private:
    void SearchLanguageFiles();
    wxString AutoSelectLang(const wxString& wanted) const;
    wxString FindLanguageFile(const wxString& language) const;
    bool ParseLanguageFile(const wxString& language);
    void ParseLine(const wxString& rawLine);
    void ParseHeaderLine(const wxString& line);
    void ParseEntryLine(const wxString& line);
    void ClearTables();

    wxString m_language;
    std::vector<wxString> m_languages;
    std::vector<wxString> m_ownNames;   // of m_languages, in the same order
    std::vector<CLangElement> m_menuEntries;
    std::vector<CLangElement> m_stringEntries;
    std::vector<CLangElement> m_dialogEntries;
    wxString m_baseFolder;
    int m_codePage = 0;
    int m_subLang = 0;
    int m_langId = 0;
    wxString m_langCode;
};

extern ZunLanguage g_language;
