#pragma once
#include <wx/string.h>
#include <memory>

class ZunLanguage;
class wxFileConfig;

// Margins and spacings of one skinned panel, in pixels.
struct _SpacingInfo {
    int TopMargin = 2;
    int BottomMargin = 2;
    int LeftMargin = 2;
    int RightMargin = 2;
    int VSpacing = 2;
    int HSpacing = 2;
};

// Reader of one skin's description: <folder>/skin_imac_<LANGCODE>.ini when that file exists
// (LANGCODE of the reader's language tables), else <folder>/skin_imac.ini. The file is chosen
// again on every read, so a change of language switches the variant at the next read.
// Arguments: key first, then default, then section; an empty section means "Main".
// The parsed file is kept until the chosen file, its size or its time stamp changes, so reading
// many keys does not parse the file again; the skin system never writes the file.
class CSkinInfo {
public:
    CSkinInfo();
    explicit CSkinInfo(const wxString& folder);
    CSkinInfo(const CSkinInfo& other);
    CSkinInfo& operator=(const CSkinInfo& other);
    virtual ~CSkinInfo();

    // Binds the reader to an existing folder; returns whether the skin is valid ([Main] Name is
    // not empty). A folder that does not exist: returns false and keeps the previous binding.
    bool Load(const wxString& folder);

    wxString GetIniFilename() const;
    // The value, or `def` when the key is missing; a key present with an empty value gives "".
    wxString GetString(const wxString& key, const wxString& def = wxEmptyString,
                       const wxString& section = wxEmptyString) const;
    // The value as a decimal integer. The default is ignored on purpose: a missing key or a value
    // that is not a decimal number gives 0, whatever the caller names.
    int GetInt(const wxString& key, int def = 0, const wxString& section = wxEmptyString) const;
    // LeftMargin, RightMargin, TopMargin, BottomMargin, VSpacing, HSpacing of the section
    // (each through GetInt, so a missing key gives 0).
    void GetSpacingInfo(_SpacingInfo& spacing, const wxString& section = wxEmptyString) const;
    // [Main] Name; empty when missing.
    wxString GetName() const;

    bool IsValid() const { return m_valid; }
    const wxString& GetFolder() const { return m_folder; }
    // The language tables whose LANGCODE picks the variant; null means g_language.
    void SetLanguage(const ZunLanguage* tables) { m_pLanguage = tables; }
    const ZunLanguage* GetLanguage() const { return m_pLanguage; }

private:
    const wxFileConfig* Config() const;

    wxString m_folder;
    bool m_valid = false;
    const ZunLanguage* m_pLanguage = nullptr;

    // Cache of the parsed description, keyed by the file's path, size and time stamp.
    mutable std::unique_ptr<wxFileConfig> m_pConfig;
    mutable wxString m_cachedPath;
    mutable long long m_cachedSize = -1;
    mutable long long m_cachedTime = -1;
};
