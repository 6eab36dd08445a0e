#pragma once
#include "controls/wxDRMItemData.h"
#include "convert/profile/CArgOption.h"
#include "convert/profile/ProfileList.h"

#include <wx/hashmap.h>

#include <memory>
#include <unordered_map>
#include <vector>

class CProfile;

namespace fw {

// The category row an option is listed under; Hidden options are not listed.
enum class OptionCategory { General, Video, Audio, Metadata, Hidden };

// One option as the option grid lists it.
struct OptionGridRow {
    OptionCategory category = OptionCategory::General;
    wxString name;          // the converter option
    wxString title;         // language text of the option's title, else its name
    wxString description;   // language text of its description, else its name
    wxCtrlStyle kind = wxCTRL_EDIT;
    wxString value;         // the value as the profiles store it (and the drop-down's text)
    wxString shown;         // the value as the grid shows it (ShownValue)
    std::unique_ptr<wxComboBoxData> entries;   // null for text rows
};

// What the option grid shows for a list of profiles: which options of the converter option
// table every profile has, under which category, edited how, with which choices and which
// value. Window-free, so that it can be checked on its own; main thread only (texts come from
// the current language table).
//
// The choices of a list option are the values every profile offers, in the first profile's
// order. Profiles cloned from one file share their value lists, so a list of a thousand copies
// costs one list comparison, not a thousand.
class OptionGridModel {
public:
    // `table` ends with a record whose name is null; it must outlive the model.
    explicit OptionGridModel(const _ArgOptionDef* table = arg_opt);

    void SetTable(const _ArgOptionDef* table);
    const _ArgOptionDef* GetTable() const { return m_table; }

    // First match wins: video (unless expert), audio, general, metadata; an expert option
    // without those is hidden; an option with no category flag is general.
    static OptionCategory CategoryOf(unsigned flags);
    // The entry that is `value`: the first equal to it, else the first that is it followed by a
    // description in brackets ("2" is "2 (Stereo)"); else `value` itself.
    static wxString MatchListValue(const wxArrayString& entries, const wxString& value);
    // A stored value as the grid shows it: the duration's "Full" (up to the end) in the user's
    // language; any other value as it is.
    static wxString ShownValue(const wxString& option, const wxString& value);
    // A typed value as the profiles store it: for the duration, the shown word for "Full" (in
    // the current language or English, in any letter case) is stored as "Full"; any other value
    // as it is. The stored word is what profile files and the converter read.
    static wxString StoredValue(const wxString& option, const wxString& typed);

    // The rows, in table order, for the profiles in `list` with the values of `current`. An
    // option is listed when every profile of the list has it (an empty list has every
    // option); a list holding a null profile lists nothing. A read-only mark in any profile
    // makes the row uneditable.
    std::vector<OptionGridRow> BuildRows(const ProfileList& list, const CProfile& current) const;

private:
    void FillEditor(OptionGridRow& row, const _ArgOptionDef& def, const CProfile& current,
                    const wxArrayString& offered) const;

    const _ArgOptionDef* m_table = nullptr;
    size_t m_count = 0;
    std::unordered_map<wxString, size_t, wxStringHash, wxStringEqual> m_index;   // name -> row
};

} // namespace fw
