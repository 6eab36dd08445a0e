// Placeholder implementation; the language tables land with the foundation work.
#include "app/ZunLanguage.h"

ZunLanguage g_language;

ZunLanguage::ZunLanguage() = default;
ZunLanguage::~ZunLanguage() = default;
bool ZunLanguage::Init(const wxString& baseFolder, const wxString&) { m_baseFolder = baseFolder; return true; }
bool ZunLanguage::SetLanguage(const wxString& name) { m_language = name; return true; }
wxString ZunLanguage::GetLanguage() const { return m_language; }
wxString ZunLanguage::GetLangCode() const { return m_langCode; }
size_t ZunLanguage::GetLanguageCount() const { return m_languages.size(); }
wxString ZunLanguage::GetLanguageString(size_t index) const { return index < m_languages.size() ? m_languages[index] : wxString(); }
wxString ZunLanguage::GetString(unsigned int) const { return wxString(); }
wxString ZunLanguage::GetSubMenuItem(unsigned int) const { return wxString(); }
wxString ZunLanguage::GetDialogString(unsigned int) const { return wxString(); }
void ZunLanguage::SetMenuBar(wxMenuBar*) {}
void ZunLanguage::SetLangMenu(wxMenu*, int, int) {}
wxString ZunLanguage::MakeLangString(const ZunLanguage& tables, const wxString& key) { return key + "_" + tables.m_langCode; }
bool ZunLanguage::GetLangTable(const wxString&, tag_LangTable&) { return false; }
