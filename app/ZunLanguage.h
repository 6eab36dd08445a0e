#pragma once
#include <wx/object.h>
#include <wx/string.h>
#include <vector>

class wxMenu;
class wxMenuBar;

// One entry of a language table: an id and its text.
struct CLangElement {
    unsigned int id = 0;
    wxString text;
};

// One row of the static table of known language codes.
struct tag_LangTable {
    wxString country;
    int localeId = 0;
    int fontEncoding = 0;
    wxString charset;
    wxString region;
    wxString langCode;
};

// Every user-visible text by number, from the current language file in <Resources>/lang.
// A missing number yields the empty text.
class ZunLanguage : public wxObject {
public:
    ZunLanguage();
    virtual ~ZunLanguage();

    bool Init(const wxString& baseFolder, const wxString& wantedLanguage);
    bool SetLanguage(const wxString& name);
    wxString GetLanguage() const;
    wxString GetLangCode() const;

    size_t GetLanguageCount() const;
    wxString GetLanguageString(size_t index) const;

    wxString GetString(unsigned int id) const;        // "language text N"
    wxString GetSubMenuItem(unsigned int id) const;   // "menu label N"
    wxString GetDialogString(unsigned int id) const;  // "dialog text N"

    void SetMenuBar(wxMenuBar* menuBar);
    void SetLangMenu(wxMenu* menu, int unused1 = 0, int unused2 = 0);

    static wxString MakeLangString(const ZunLanguage& tables, const wxString& key);
    static bool GetLangTable(const wxString& code, tag_LangTable& row);

private:
    wxString m_language;
    std::vector<wxString> m_languages;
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
