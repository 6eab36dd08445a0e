/*
 * Works out which options a grid shows for a set of profiles, and each row's category, texts,
 * editor and value. SetTable indexes the option table by name, BuildRows uses that index to line
 * up the profiles' records with the table, and FillEditor picks the editor from the option's
 * flags. Only options that every given profile has get a row, in table order. The model keeps a
 * pointer to the table, not a copy, so the table must outlive its use here.
 */
#include "controls/OptionGridModel.h"
#include "app/ZunLanguage.h"
#include "convert/profile/CProfile.h"

#include <algorithm>

namespace fw {

namespace {

const char* const kDurationOption = "t";
const char* const kWholeLength = "Full";            // stored: convert up to the end
constexpr unsigned int kWholeLengthText = 1031;   // how "Full" reads

wxString WholeLengthWord()
{
    return g_language.GetStringOr(kWholeLengthText, kWholeLength);
}

// Looks only at the first ARGOPT_MAX_LIST entries, the same limit BuildRows puts on the first
// list.
bool Offers(const OptionValueList& list, const wxString& value)
{
    const auto end = list.begin() + std::min<size_t>(list.size(), ARGOPT_MAX_LIST);
    return std::find(list.begin(), end, value) != end;
}

} // namespace

OptionGridModel::OptionGridModel(const _ArgOptionDef* table)
{
    SetTable(table);
}

void OptionGridModel::SetTable(const _ArgOptionDef* table)
{
    m_table = table;
    m_count = 0;
    m_index.clear();
    // The table ends at the entry with a null name, and a null table counts as empty. If a name
    // occurs twice, emplace keeps the first position.
    for (; m_table && m_table[m_count].name; ++m_count)
        m_index.emplace(wxString::FromUTF8(m_table[m_count].name), m_count);
}

// The order of the tests decides when several flags are set. A video option marked expert skips
// the first test and ends up Hidden unless an audio, general or metadata flag catches it; an
// expert audio option stays under Audio.
OptionCategory OptionGridModel::CategoryOf(unsigned flags)
{
    if ((flags & ARGOPT_VIDEO) && !(flags & ARGOPT_EXPERT))
        return OptionCategory::Video;
    if (flags & ARGOPT_AUDIO)
        return OptionCategory::Audio;
    if (flags & ARGOPT_GENERAL)
        return OptionCategory::General;
    if (flags & ARGOPT_META)
        return OptionCategory::Metadata;
    if (flags & ARGOPT_EXPERT)
        return OptionCategory::Hidden;
    return OptionCategory::General;
}

wxString OptionGridModel::MatchListValue(const wxArrayString& entries, const wxString& value)
{
    // Exact matches get a pass of their own, so one late in the list wins over an earlier entry
    // that only starts with the value.
    for (const wxString& entry : entries) {
        if (entry == value)
            return entry;
    }
    // "2 (Stereo)" and "352x288 (cif)" are the values 2 and 352x288 with a description, which
    // the converter drops; a value that merely occurs inside an entry (48 in 480) is another one.
    for (const wxString& entry : entries) {
        wxString tail;
        if (!value.empty() && entry.StartsWith(value + " ", &tail) && tail.Trim(false).StartsWith("(") &&
            entry.EndsWith(")"))
            return entry;
    }
    // No entry fits: the value is kept as it is, so a custom one survives.
    return value;
}

wxString OptionGridModel::ShownValue(const wxString& option, const wxString& value)
{
    return option == kDurationOption && value == kWholeLength ? WholeLengthWord() : value;
}

// Takes the word in the current language or the stored one, ignoring case and outer spaces, so "
// full " gives "Full". Other text is returned exactly as typed, spaces included.
wxString OptionGridModel::StoredValue(const wxString& option, const wxString& typed)
{
    if (option != kDurationOption)
        return typed;
    wxString word = typed;
    word.Trim(true).Trim(false);
    if (word.IsSameAs(WholeLengthWord(), false) || word.IsSameAs(kWholeLength, false))
        return kWholeLength;
    return typed;
}

std::vector<OptionGridRow> OptionGridModel::BuildRows(const ProfileList& list,
                                                      const CProfile& current) const
{
    std::vector<OptionGridRow> rows;
    // One null profile gives no rows at all. An empty list passes, and as no profile is there to
    // lack an option, each one that is not hidden gets a row.
    if (std::find(list.begin(), list.end(), nullptr) != list.end())
        return rows;

    // Each profile's record of each table option, found in one pass over the profile (a
    // profile's first record of a name is the one that counts).
    const size_t profiles = list.size();
    // One flat table, with option i of profile p at p * m_count + i: with 40 options, option 5 of
    // profile 2 is slot 85. Null means the profile has no such record.
    std::vector<const _ArgOptionVal*> slots(profiles * m_count, nullptr);
    for (size_t p = 0; p < profiles; ++p) {
        const CProfile& profile = *list[p];
        for (size_t i = 0; i < profile.GetOptionCount(); ++i) {
            const _ArgOptionVal* val = profile.GetArgOptionVal(i);
            // A record without a name ends the profile's list.
            if (val->GetName().empty())
                break;
            const auto found = m_index.find(val->GetName());
            if (found != m_index.end() && !slots[p * m_count + found->second])
                slots[p * m_count + found->second] = val;
        }
    }

    for (size_t option = 0; option < m_count; ++option) {
        const _ArgOptionDef& def = m_table[option];
        bool everyProfile = true;
        bool readOnly = false;
        std::vector<const OptionValueList*> lists;
        for (size_t p = 0; p < profiles && everyProfile; ++p) {
            const _ArgOptionVal* val = slots[p * m_count + option];
            if (!val) {
                everyProfile = false;
                break;
            }
            // A single profile with a read-only record makes the row read-only for all of them.
            readOnly = readOnly || (val->GetFlags() & ARGOPT_READONLY);
            // Lists are told apart by address, so one shared by several profiles is compared only
            // once.
            if (std::find(lists.begin(), lists.end(), &val->GetList()) == lists.end())
                lists.push_back(&val->GetList());
        }
        const OptionCategory category = CategoryOf(def.flags);
        if (!everyProfile || category == OptionCategory::Hidden)
            continue;

        // The first profile's offered values that every other profile offers too.
        wxArrayString offered;
        if (!lists.empty()) {
            const OptionValueList& first = *lists.front();
            const size_t count = std::min<size_t>(first.size(), ARGOPT_MAX_LIST);
            for (size_t k = 0; k < count; ++k) {
                const wxString& candidate = first[k];
                if (candidate.empty())
                    continue;
                // With a single list there is nothing to compare against, all_of is true, and each
                // non-empty value is offered.
                const bool common = std::all_of(lists.begin() + 1, lists.end(),
                                                [&](const OptionValueList* other) { return Offers(*other, candidate); });
                if (common)
                    offered.Add(candidate);
            }
        }

        OptionGridRow row;
        row.category = category;
        row.name = wxString::FromUTF8(def.name);
        row.title = g_language.GetStringOr(static_cast<unsigned int>(def.titleId), row.name);
        row.description = g_language.GetStringOr(static_cast<unsigned int>(def.commentId), row.name);
        FillEditor(row, def, current, offered);
        // Must follow FillEditor, which sets kind itself. The row keeps its value and entries but
        // gets no editor.
        if (readOnly)
            row.kind = wxCTRL_NONE;
        // The row owns its entries through a unique_ptr, so it can be moved but not copied.
        rows.push_back(std::move(row));
    }
    return rows;
}

// The switch flag is tested before the list flags, and an option with neither gets a plain edit
// field. Values come from the current profile, while the entries come from all of them.
void OptionGridModel::FillEditor(OptionGridRow& row, const _ArgOptionDef& def, const CProfile& current,
                                 const wxArrayString& offered) const
{
    if (def.flags & ARGOPT_SWITCH) {
        row.entries = std::make_unique<wxComboBoxData>();
        row.entries->AppendItemData("True", wxEmptyString, 0, wxEDIT_ITEM_PLAIN);
        row.entries->AppendItemData("False", wxEmptyString, 0, wxEDIT_ITEM_PLAIN);
        const wxString value = current.GetVal(row.name);
        // Anything but the two exact words, an empty value included, reads as False.
        row.value = value == "True" || value == "False" ? value : wxString("False");
        row.shown = row.value;
        row.kind = wxCTRL_COMBO;
        return;
    }
    if (def.flags & (ARGOPT_LIST | ARGOPT_LIST_CUSTOM)) {
        row.entries = std::make_unique<wxComboBoxData>();
        for (const wxString& value : offered)
            row.entries->AppendItemData(value, wxEmptyString, 0, wxEDIT_ITEM_PLAIN);
        row.value = current.GetVal(row.name);
        // Only list options fall back to the profile's default when no value is set.
        if (row.value.empty())
            row.value = current.GetDefVal(row.name);
        // A stored "2" becomes the offered "2 (Stereo)", so the row's value equals one of its
        // entries.
        if ((def.flags & ARGOPT_LIST_CUSTOM) && !row.value.empty())
            row.value = MatchListValue(offered, row.value);
        row.shown = row.value;
        if (def.flags & ARGOPT_LIST_CUSTOM) {
            // Added after the offered values, so the custom item is always the last entry.
            row.entries->AppendItemData(wxComboBoxData::CustomItemName(), wxEmptyString, 0,
                                        wxEDIT_ITEM_CUSTOM);
            row.kind = wxCTRL_COMBO_CUSTOM;
        } else {
            row.kind = wxCTRL_COMBO;
        }
        return;
    }
    row.value = current.GetVal(row.name);
    // Only here can the shown text differ from the value: a duration of "Full" is shown in the
    // user's language.
    row.shown = ShownValue(row.name, row.value);
    row.kind = wxCTRL_EDIT;
}

} // namespace fw
