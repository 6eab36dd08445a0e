#pragma once
#include "convert/profile/CProfile.h"

#include <memory>

// What one reading of a .pf file gave: its [Main] keys and its [Parameter] options, completed
// from the option table. Immutable; shared by a profile and all its clones.
namespace fw {
struct ProfileFileContents;
} // namespace fw

// A profile backed by a .pf file: INI text in UTF-8 with the sections [Main] and [Parameter],
// section and key names matched ignoring case, values taken as written. The file is read once
// when it is bound; clones share what was read, so a clone costs no file access. Main thread
// only.
class CProfileFromFile : public CProfile {
public:
    // Bound to no file: empty path, no options.
    CProfileFromFile();
    // Default construction, then SetProfileFile(path).
    explicit CProfileFromFile(const wxString& path);
    ~CProfileFromFile() override;

    // Stores the path and reads the file. False, with no options, when the file gives no
    // profile name (missing or unreadable files included); true otherwise.
    bool SetProfileFile(const wxString& path);

    // true: [Main] Name; false: [Main] name_<LANGCODE of the current language>, else Name.
    wxString GetProfileName(bool ownName) const override;
    // [Main] SName, else the format in upper case.
    wxString GetProfileShortName() const override;
    wxString GetFormatString() const override;   // [Main] Format
    wxString GetDefExt() const override;         // [Main] ExtName
    // A new profile of the same file with the file's values (not the edited ones) and an empty
    // output base name (unbound when this profile is). The caller owns it.
    CProfile* Clone() const override;
    bool IsSysProfile() const override;          // [Main] IsSysProfile is "yes" or "true"
    wxString GetFilename() const override;       // the path
    // Drops the options and reads the same file again.
    bool Reload() override;

    // The value of a key as the file gave it (names ignoring case), or `def` when the key is
    // missing. Only [Main] and [Parameter] are kept.
    wxString GetString(const wxString& section, const wxString& key, const wxString& def = wxString()) const;

    // Pieces of the reading of one option line, public for their tests.
    // ARGOPT_READONLY when a '|'-separated word of the flags field, trimmed at its end, is
    // "readonly" (ignoring case); 0 otherwise.
    static unsigned ParseFlags(const wxString& field);
    // The entries of a list part (the text between the braces): split at ',' with '"' quoting,
    // quotes removed, trimmed; at most ARGOPT_MAX_LIST entries.
    static OptionValueListPtr ParseList(const wxString& listPart);
    // One option line's value taken apart; false (nothing filled) when its head is empty.
    static bool ParseOptionLine(const wxString& name, const wxString& line, fw::ArgOptionSource& out);

private:
    // Reads the file at m_path into m_contents and builds the option values from it.
    bool LoadVals();
    void Cleanup();

    wxString m_path;
    std::shared_ptr<const fw::ProfileFileContents> m_contents;
};
