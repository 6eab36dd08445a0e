#pragma once
#include <wx/datetime.h>
#include <wx/string.h>
#include <string>

namespace fw {

// Start-up's care of config.ini, run before anything reads it. The bundle ships a pristine copy
// of the settings file, config.default.ini, beside it; from that copy:
// - a missing config.ini is created;
// - a sound config.ini that lacks keys of the shipped copy's product sections (every section
//   but "Preferences", the user's own) gets them back, its own keys untouched;
// - a damaged config.ini is put aside under config.ini.damaged-<date>-<time> (nothing is
//   deleted) and replaced by the shipped copy, which resets the user's settings.
// A config.ini that is no regular file, or a folder that cannot be written, is left as it is.
// Main thread, before the settings store is used.
class SettingsRepair {
public:
    enum class Outcome {
        Intact,       // nothing done
        Created,      // there was no config.ini: the shipped copy was put in place
        Completed,    // missing product keys were added from the shipped copy
        Reset,        // damaged: put aside and replaced (or removed when no shipped copy exists)
        Unrepairable, // damaged, but it could not be put aside: it stays in place
    };
    struct Result {
        Outcome outcome = Outcome::Intact;
        wxString setAside;   // for Reset: the name the damaged file now has
    };

    static constexpr const char* kDefaultsName = "config.default.ini";

    explicit SettingsRepair(const wxString& resourceFolder);

    // Checks and repairs as described above; `now` dates the name of a damaged file.
    Result Run(const wxDateTime& now = wxDateTime::Now()) const;

    // Whether the bytes of a settings file are damaged: not UTF-8 text (or holding a NUL byte),
    // holding no section and no entry at all (an empty file, blanks or comments only), or
    // holding a line the settings store cannot read: a section line without its closing
    // bracket or with more than a comment after it, or a line that is neither a comment, a
    // section nor "key=value" with a key. Missing or extra keys do not make a file damaged.
    static bool IsDamaged(const std::string& bytes);

private:
    bool SetAside(const wxString& settings, const wxDateTime& now, wxString& setAside) const;
    bool AddMissingProductKeys(const wxString& settings, const wxString& defaults) const;

    wxString m_resources;
};

} // namespace fw
