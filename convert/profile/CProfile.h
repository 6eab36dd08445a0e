#pragma once
#include "convert/profile/ProfileList.h"

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <cstdint>
#include <memory>
#include <vector>

// Offered values of one option. Once built a list never changes, so every profile that offers
// the same values, and every clone of it, shares one list.
using OptionValueList = std::vector<wxString>;
using OptionValueListPtr = std::shared_ptr<const OptionValueList>;

// Value lists handed out to callers (each call appends copies; the caller owns them).
using wxStringLst = std::vector<wxString>;

namespace fw {

// What a profile's source says about one option, before the option table completes it.
// Empty default, value or a null list mean "not given".
struct ArgOptionSource {
    wxString name;             // a name of the option table
    unsigned flags = 0;        // profile flags (only ARGOPT_READONLY is used)
    wxString def;
    wxString value;
    OptionValueListPtr list;   // null: take the option table's list
};
using ArgOptionSourceList = std::vector<ArgOptionSource>;

// The fixed part of one option of a profile, completed from the option table.
struct ArgOptionFixed : ArgOptionSource {
    unsigned tableFlags = 0;   // the option table's flags of this name (0 for a name not in it)
};

using ArgOptionFixedList = std::vector<ArgOptionFixed>;

} // namespace fw

// One option of a profile. Name, flags, default and offered values are fixed when the profile
// is built and shared, read-only, by the profile and all its clones; the value is shared as
// well until it is edited. A record stays valid as long as the profile that handed it out.
class _ArgOptionVal {
public:
    _ArgOptionVal() = default;
    explicit _ArgOptionVal(std::shared_ptr<const fw::ArgOptionFixed> fixed);

    const wxString& GetName() const;
    unsigned GetFlags() const;                 // profile flags: ARGOPT_READONLY or 0
    unsigned GetTableFlags() const;            // the option table's flags of this name
    const wxString& GetDefault() const;
    const wxString& GetValue() const;
    const OptionValueList& GetList() const;    // empty when nothing is offered
    void SetValue(const wxString& value);

private:
    std::shared_ptr<const fw::ArgOptionFixed> m_fixed;
    std::shared_ptr<const wxString> m_edited;  // null while the value is the initial one
};
using ArgOptionValArray = std::vector<_ArgOptionVal>;

// An output profile: one value per converter option, an output format and an extension.
// Main thread only.
class CProfile {
public:
    CProfile();
    virtual ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // With true the profile's own name, with false its name in the interface language.
    virtual wxString GetProfileName(bool ownName) const = 0;
    // GetFormatString in upper case unless the source names a short name.
    virtual wxString GetProfileShortName() const;
    // The engine's output format name, and the output file extension (no dot).
    virtual wxString GetFormatString() const = 0;
    virtual wxString GetDefExt() const = 0;
    // A new profile made from the same source, with the source's values (edits made in memory
    // are not carried over) and an empty output base name. The caller owns it.
    virtual CProfile* Clone() const = 0;
    // Clone, handed over in an owner.
    std::unique_ptr<CProfile> CloneOwned() const { return std::unique_ptr<CProfile>(Clone()); }
    virtual bool IsEqual(const CProfile* other) const;   // always false

    // Lookups by option name (case-sensitive). Absent options give false, null, empty or 0.
    virtual bool HasOption(const wxString& name) const;
    virtual const _ArgOptionVal* GetArgOptionVal(const wxString& name) const;
    virtual wxString GetVal(const wxString& name) const;
    virtual wxString GetDefVal(const wxString& name) const;
    virtual unsigned GetFlags(const wxString& name) const;
    virtual bool HasFlag(const wxString& name, unsigned mask) const;
    // Stores the value; false when the option is absent.
    virtual bool SetVal(const wxString& name, const wxString& value);
    // Appends the offered values of the option to the list; returns the list's size.
    virtual int GetListVal(const wxString& name, wxStringLst& list) const;

    // The option part of the engine's command line: empty, or ending with a blank. Refreshes
    // the start time, duration, frame size and frame rate below, and right-trims the stored
    // values that it writes.
    virtual wxString GetOptionString();
    // The same options as the engine receives them, one entry per argument: a switch, or an
    // option's name followed by its value (not quoted; a double quote in it is the character
    // 0x0B, as in the text). Refreshes and trims as GetOptionString does; splitting
    // GetOptionString's text as a command line gives the same list.
    wxArrayString GetOptionArguments();
    // Each runs GetOptionString first. Times in microseconds.
    virtual int64_t GetStartTime();
    virtual int64_t GetDuration();
    virtual wxSize GetSize();
    virtual double GetFrameRate();
    // The frame size of the last GetOptionString, without running it.
    virtual wxSize GetSizeDirect() const;

    virtual bool IsSysProfile() const;        // true
    virtual wxString GetFilename() const;     // empty
    virtual bool Reload();                    // true, nothing else
    // Asked before each edit by ListSetVal; every change is accepted.
    virtual bool OnOptionValChanged(const wxString& name, const wxString& value);

    // Base name of the output file; the conversion list sets it on a row's clone.
    const wxString& GetOutputBaseName() const { return m_outputBaseName; }
    void SetOutputBaseName(const wxString& name) { m_outputBaseName = name; }

    // Number of options the profile holds, and the record at an index (null past the end).
    size_t GetOptionCount() const { return m_vals.size(); }
    const _ArgOptionVal* GetArgOptionVal(size_t index) const;

    // Completes a source's options from the option table (default, value, offered values).
    // Done once per source; the result is shared by every profile built from it.
    static std::shared_ptr<const fw::ArgOptionFixedList> CompleteOptions(const fw::ArgOptionSourceList& raw);
    // Appends one option value per completed option (existing values are kept).
    void InitVals(const std::shared_ptr<const fw::ArgOptionFixedList>& options);
    // Sets start time, duration, width, height and frame rate back to 0.
    void InitVals();

    // Over a list of profiles (which it does not own):
    // every profile has the option (true for an empty list);
    static bool ListHasOption(const ProfileList* list, const wxString& name);
    // all: every profile has a flag of the mask (true when empty); else any profile (false when empty);
    static bool ListHasFlag(const ProfileList* list, const wxString& name, unsigned mask, bool all);
    // the common value: empty when a profile lacks the option or differs from the first
    // non-empty value;
    static wxString ListGetVal(const ProfileList* list, const wxString& name);
    // sets the value in each profile that accepts it, in order; false at the first profile that
    // lacks the option (those before it keep the new value);
    static bool ListSetVal(const ProfileList* list, const wxString& name, const wxString& value);
    // appends the first profile's offered values that every other profile offers too; 0 when
    // the list holds a null profile, else the list's size;
    static int ListGetListVal(const ProfileList* list, const wxString& name, wxStringLst& values);
    // adds the non-empty values of ListGetListVal to the array; always true.
    static bool ListGetArrayVal(const ProfileList* list, const wxString& name, wxArrayString& array);

protected:
    const _ArgOptionVal* FindVal(const wxString& name) const;
    _ArgOptionVal* FindVal(const wxString& name);
    // Drops every option value (for a reload).
    void ClearVals();

private:
    // What one option gives the engine: nothing, a switch ("-name"), or "-name" followed by the
    // value left in `written` (trimmed and, unless the option keeps its case, lower-cased).
    // Notes on the way what the option parses (ss, t, s, r) and trims the stored value it writes.
    enum class OptionForm { None, Switch, WithValue };
    OptionForm TakeOption(_ArgOptionVal& val, wxString& written);

    wxString m_outputBaseName;
    ArgOptionValArray m_vals;
    int64_t m_startTime = 0;     // microseconds, from ss
    int64_t m_duration = 0;      // microseconds, from t (0 for "Full")
    int m_width = 0;             // pixels, from s
    int m_height = 0;
    double m_frameRate = 0;      // frames per second, from r
};
