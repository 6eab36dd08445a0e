#pragma once
#include <wx/string.h>
#include <cstdint>

// Flag bits of the converter option table. A profile's option carries the same word; of these,
// only ARGOPT_READONLY is ever set by a profile (its .pf file marks the option "readonly").
constexpr unsigned ARGOPT_SWITCH = 0x1;               // True/False; passed as "-name" alone when on
constexpr unsigned ARGOPT_EXPERT = 0x1000;            // hidden by the option grid unless audio/general/meta
constexpr unsigned ARGOPT_VIDEO = 0x2000;             // option grid categories
constexpr unsigned ARGOPT_AUDIO = 0x4000;
constexpr unsigned ARGOPT_GENERAL = 0x8000;
constexpr unsigned ARGOPT_META = 0x10000;
constexpr unsigned ARGOPT_READONLY = 0x100000;        // shown but not editable
constexpr unsigned ARGOPT_LIST = 0x200000;            // chosen from the list
constexpr unsigned ARGOPT_LIST_CUSTOM = 0x400000;     // chosen from the list or typed
constexpr unsigned ARGOPT_NOT_PASSED = 0x10000000;    // never written into the engine options
constexpr unsigned ARGOPT_CASE_SENSITIVE = 0x20000000;// free text that keeps its case

// Number of options in the table, and the most offered values an option (or a profile's option)
// may have.
constexpr int ARGOPT_COUNT = 137;
constexpr int ARGOPT_MAX_LIST = 200;

// One record of the converter option table. All texts are constant data of the program.
struct _ArgOptionDef {
    const char* name;          // the engine's option name without '-'; null ends the table
    uint32_t flags;            // ARGOPT_* bits
    int titleId;               // language text number of the option's title
    int commentId;             // language text number of its description (0: none)
    const char* defVal;        // default value; null means an empty default
    const char* const* list;   // offered values, ended by a null entry (never more than
                               // ARGOPT_MAX_LIST); never null itself: no values is a list
                               // whose first entry is null
};

// The table: ARGOPT_COUNT records in the engine's option order, then one whose name is null.
extern const _ArgOptionDef arg_opt[];

// Static lookups over `arg_opt`. Names match exactly (case-sensitive). No lookup allocates
// except the strings it returns.
class CArgOption {
public:
    // The record of that name, or null.
    static const _ArgOptionDef* GetArgOption(const wxString& name);
    // The record at that index, or null below 0 or at/after the end.
    static const _ArgOptionDef* GetArgOption(int index);
    // The name at that index; empty below 0 or at/after the end (callers walk the table by index
    // until the name is empty).
    static wxString GetOptionName(int index);
    // The index of the name, or -1.
    static int GetOptionID(const wxString& name);
    // The language texts of the option's title and description; empty for an unknown name.
    static wxString GetOptionTitle(const wxString& name);
    static wxString GetOptionComments(const wxString& name);
    // The default; empty when there is none or the name is unknown.
    static wxString GetOptionDefVal(const wxString& name);
    // True when the option's flags share a bit with the mask; false for an unknown name.
    static bool HasFlag(const wxString& name, int mask);
    // The offered values (null-ended), or null for an unknown name.
    static const char* const* GetListVal(const wxString& name);
};
