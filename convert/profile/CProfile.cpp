/*
 * Keeps the option values of one output profile and turns them into the engine's options.
 * CompleteOptions merges a source with the option table once, InitVals makes one record per
 * completed option, and SetVal edits the records. TakeOption then decides what each option
 * contributes, for both the text and the argument list, and notes start time, duration, frame size
 * and rate in members on the way. The getters for those four therefore build the option text
 * first. The static List functions combine the answers of several profiles.
 */
#include "convert/profile/CProfile.h"

#include "app/Utils.h"
#include "convert/profile/CArgOption.h"

#include <algorithm>
#include <charconv>

namespace {

const OptionValueList& EmptyList()
{
    // Callers receive a reference, so the empty list has to outlive every call.
    static const OptionValueList empty;
    return empty;
}

// Option values that are paths or expressions whose meaning depends on letter case, beyond the
// free-text options the table marks case-sensitive: lower-casing them would change what the
// engine does (a log file's path, a rate-control formula, a filter's path and arguments).
bool KeepsCase(const _ArgOptionVal& val)
{
    // The table's flags are asked here, not the profile's, because a profile's own flags carry
    // only the read-only bit.
    if (val.GetTableFlags() & ARGOPT_CASE_SENSITIVE)
        return true;
    const wxString& name = val.GetName();
    return name == "passlogfile" || name == "rc_eq" || name == "vhook";
}

// The table's offered values as a shared list (up to ARGOPT_MAX_LIST entries).
OptionValueListPtr TableList(const wxString& name)
{
    const char* const* slots = CArgOption::GetListVal(name);
    auto list = std::make_shared<OptionValueList>();
    // An unknown name gives null slots and so an empty list, never a null pointer.
    for (int i = 0; slots && slots[i] && i < ARGOPT_MAX_LIST; ++i)
        list->emplace_back(slots[i]);
    return list;
}

// Leading number of a frame-rate text: "25", "29.97", or a ratio such as "30000/1001";
// 0 when there is none. Independent of the locale.
double ParseFrameRate(const wxString& value)
{
    const std::string text = value.utf8_string();
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // from_chars does not skip leading blanks itself, so " 25" would otherwise count as no number.
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    double numerator = 0;
    // Parsing stops at the first character that does not belong to the number, so text after it is
    // ignored: "25 fps" gives 25.
    auto [afterNumber, error] = std::from_chars(begin, end, numerator);
    if (error != std::errc())
        return 0;
    if (afterNumber < end && *afterNumber == '/') {
        double denominator = 0;
        auto [afterDenominator, denomError] = std::from_chars(afterNumber + 1, end, denominator);
        (void)afterDenominator;
        // "30000/1001" gives about 29.97. With a missing, unreadable or zero denominator the
        // numerator alone is the result, so "25/0" gives 25.
        if (denomError == std::errc() && denominator != 0)
            return numerator / denominator;
    }
    return numerator;
}

// The engine reads this character back as a double quote, which a value cannot carry itself.
const wxUniChar kEngineQuote(0x0B);

// A value as the engine receives it: every double quote becomes kEngineQuote.
wxString EngineValue(const wxString& value)
{
    wxString result = value;
    result.Replace(wxString('"'), wxString(kEngineQuote));
    return result;
}

// A value as the engine's command line text carries it inside double quotes: the line is split
// at blanks with quotes grouping and a backslash escaping the next character, so a double quote
// becomes kEngineQuote and a backslash is escaped. Splitting gives back EngineValue(value).
wxString QuoteForCommandLine(const wxString& value)
{
    wxString quoted;
    quoted.reserve(value.length() + 2);
    quoted += '"';
    // One pass over the original characters, so a backslash added as an escape is not escaped
    // again: C:\a comes out as "C:\\a", quotes included.
    for (wxUniChar c : value) {
        if (c == '"')
            quoted += kEngineQuote;
        else if (c == '\\')
            quoted += "\\\\";
        else
            quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace

// ---- _ArgOptionVal --------------------------------------------------------------------------

_ArgOptionVal::_ArgOptionVal(std::shared_ptr<const fw::ArgOptionFixed> fixed) : m_fixed(std::move(fixed)) {}

// These accessors dereference the fixed part without a test, so they may be called only on a
// record built from a fixed option, not on a default-constructed one.
const wxString& _ArgOptionVal::GetName() const { return m_fixed->name; }
unsigned _ArgOptionVal::GetFlags() const { return m_fixed->flags; }
unsigned _ArgOptionVal::GetTableFlags() const { return m_fixed->tableFlags; }
const wxString& _ArgOptionVal::GetDefault() const { return m_fixed->def; }

// An edited value hides the initial one. The reference may point into the edited text, so it must
// not be used after a SetValue that changes the value.
const wxString& _ArgOptionVal::GetValue() const
{
    return m_edited ? *m_edited : m_fixed->value;
}

const OptionValueList& _ArgOptionVal::GetList() const
{
    return m_fixed->list ? *m_fixed->list : EmptyList();
}

void _ArgOptionVal::SetValue(const wxString& value)
{
    // Also covers a caller that passes back the reference GetValue returned: the string is not
    // released while it is still being read.
    if (value == GetValue())
        return;
    // Going back to the initial value drops the edit, so the record shares the fixed text again.
    // Any other value gets a new string instead of changing the old one, because a copy of this
    // record may share it.
    if (value == m_fixed->value)
        m_edited.reset();
    else
        m_edited = std::make_shared<const wxString>(value);
}

// ---- CProfile: values -----------------------------------------------------------------------

CProfile::CProfile() = default;
CProfile::~CProfile() = default;

wxString CProfile::GetProfileShortName() const { return GetFormatString().Upper(); }
bool CProfile::IsEqual(const CProfile*) const { return false; }
bool CProfile::IsSysProfile() const { return true; }
wxString CProfile::GetFilename() const { return wxString(); }
bool CProfile::Reload() { return true; }
bool CProfile::OnOptionValChanged(const wxString&, const wxString&) { return true; }

// Linear search in option order; the first record of a name wins. An empty name ends the search,
// matching CompleteOptions, which stops at the first empty name.
const _ArgOptionVal* CProfile::FindVal(const wxString& name) const
{
    for (const _ArgOptionVal& val : m_vals) {
        if (val.GetName().empty())
            break;
        if (val.GetName() == name)
            return &val;
    }
    return nullptr;
}

_ArgOptionVal* CProfile::FindVal(const wxString& name)
{
    // Reuses the const search; casting const away is sound because this overload runs only on a
    // non-const profile.
    return const_cast<_ArgOptionVal*>(static_cast<const CProfile*>(this)->FindVal(name));
}

void CProfile::ClearVals() { m_vals.clear(); }

const _ArgOptionVal* CProfile::GetArgOptionVal(size_t index) const
{
    return index < m_vals.size() ? &m_vals[index] : nullptr;
}

bool CProfile::HasOption(const wxString& name) const { return FindVal(name) != nullptr; }
const _ArgOptionVal* CProfile::GetArgOptionVal(const wxString& name) const { return FindVal(name); }

wxString CProfile::GetVal(const wxString& name) const
{
    const _ArgOptionVal* val = FindVal(name);
    return val ? val->GetValue() : wxString();
}

wxString CProfile::GetDefVal(const wxString& name) const
{
    const _ArgOptionVal* val = FindVal(name);
    return val ? val->GetDefault() : wxString();
}

unsigned CProfile::GetFlags(const wxString& name) const
{
    const _ArgOptionVal* val = FindVal(name);
    return val ? val->GetFlags() : 0;
}

bool CProfile::HasFlag(const wxString& name, unsigned mask) const
{
    return (GetFlags(name) & mask) != 0;
}

bool CProfile::SetVal(const wxString& name, const wxString& value)
{
    _ArgOptionVal* val = FindVal(name);
    if (!val)
        return false;
    val->SetValue(value);
    return true;
}

int CProfile::GetListVal(const wxString& name, wxStringLst& list) const
{
    for (const _ArgOptionVal& val : m_vals) {
        // Unlike FindVal, this goes on after a match, so records sharing a name would each add
        // their values.
        if (val.GetName() != name)
            continue;
        const OptionValueList& offered = val.GetList();
        // A list that came from the profile's source has not been cut to the limit as TableList
        // does, so it is capped here.
        const size_t count = std::min<size_t>(offered.size(), ARGOPT_MAX_LIST);
        list.insert(list.end(), offered.begin(), offered.begin() + count);
    }
    // Counts entries the caller already had in the list as well, not just those appended here.
    return static_cast<int>(list.size());
}

std::shared_ptr<const fw::ArgOptionFixedList> CProfile::CompleteOptions(const fw::ArgOptionSourceList& raw)
{
    auto options = std::make_shared<fw::ArgOptionFixedList>();
    options->reserve(raw.size());
    for (const fw::ArgOptionSource& source : raw) {
        // An empty name ends the source list; entries after it are dropped.
        if (source.name.empty())
            break;
        fw::ArgOptionFixed option;
        // Assigns only the source part of the record; tableFlags keeps its 0 until the table
        // lookup below.
        static_cast<fw::ArgOptionSource&>(option) = source;
        if (option.def.empty())
            option.def = CArgOption::GetOptionDefVal(option.name);
        // Must follow the step above, so that an option given with neither default nor value
        // starts with the table's default as its value.
        if (!option.def.empty() && option.value.empty())
            option.value = option.def;
        // Only a null list is replaced. A source that supplies an empty list keeps it and so
        // offers nothing.
        if (!option.list)
            option.list = TableList(option.name);
        if (const _ArgOptionDef* def = CArgOption::GetArgOption(option.name))
            option.tableFlags = def->flags;
        options->push_back(std::move(option));
    }
    return options;
}

void CProfile::InitVals(const std::shared_ptr<const fw::ArgOptionFixedList>& options)
{
    if (!options)
        return;
    m_vals.reserve(m_vals.size() + options->size());
    for (const fw::ArgOptionFixed& option : *options)
        m_vals.emplace_back(std::shared_ptr<const fw::ArgOptionFixed>(options, &option));
}

// Resets only the numbers noted by TakeOption; the option values themselves stay as they are.
void CProfile::InitVals()
{
    m_startTime = 0;
    m_duration = 0;
    m_width = 0;
    m_height = 0;
    m_frameRate = 0;
}

// ---- CProfile: the engine option string -----------------------------------------------------

wxString CProfile::GetOptionString()
{
    wxString result;
    wxString value;
    for (_ArgOptionVal& val : m_vals) {
        switch (TakeOption(val, value)) {
        case OptionForm::Switch:
            result << '-' << val.GetName();
            break;
        case OptionForm::WithValue:
            result << '-' << val.GetName() << ' ' << QuoteForCommandLine(value) << ' ';
            break;
        case OptionForm::None:
            break;
        }
        // Once the text has begun, even an option that gives nothing adds a blank, and a value is
        // followed by two. Text that is not empty therefore ends with a blank.
        if (!result.empty())
            result += ' ';
    }
    return result;
}

wxArrayString CProfile::GetOptionArguments()
{
    wxArrayString arguments;
    wxString value;
    for (_ArgOptionVal& val : m_vals) {
        const OptionForm form = TakeOption(val, value);
        // Name and value become separate entries, so the value needs no quotes or backslash
        // escapes, only the replacement of double quotes.
        if (form != OptionForm::None)
            arguments.Add('-' + val.GetName());
        if (form == OptionForm::WithValue)
            arguments.Add(EngineValue(value));
    }
    return arguments;
}

// Tests run from cheapest to most specific: empty or unpassed options, switches, the options
// parsed into members, then values equal to the default. What is left is trimmed and written. The
// order matters, because an option that leaves early is neither parsed nor trimmed.
CProfile::OptionForm CProfile::TakeOption(_ArgOptionVal& val, wxString& written)
{
    const wxString& name = val.GetName();
    const wxString value = val.GetValue();
    const unsigned tableFlags = val.GetTableFlags();
    if (value.empty() || (tableFlags & ARGOPT_NOT_PASSED))
        return OptionForm::None;

    if (tableFlags & ARGOPT_SWITCH) {
        // Anything but "true" or "yes", in any letter case, counts as off, and an off switch is
        // left out instead of being passed with a value.
        const bool on = value.CmpNoCase("true") == 0 || value.CmpNoCase("yes") == 0;
        return on ? OptionForm::Switch : OptionForm::None;
    }

    const std::string utf8 = value.utf8_string();
    // Start time, duration and frame rate are only noted in members and never reach the option
    // text; a caller fetches them through the getters.
    if (name.CmpNoCase("ss") == 0) {
        m_startTime = Utils::parse_date(utf8.c_str(), 1);
        return OptionForm::None;
    }
    if (name.CmpNoCase("t") == 0) {
        m_duration = Utils::parse_date(utf8.c_str(), 1);
        return OptionForm::None;
    }
    if (name.CmpNoCase("r") == 0) {
        m_frameRate = ParseFrameRate(value);
        return OptionForm::None;
    }
    if (name.CmpNoCase("s") == 0) {
        int width = 0;
        int height = 0;
        Utils::parse_image_size(&width, &height, utf8.c_str());
        // Stored before the default test below, so GetSize also reports a size that equals the
        // default and is therefore not written. Unlike the three options above, a positive size
        // goes on to be written.
        m_width = width;
        m_height = height;
        if (width <= 0 || height <= 0)
            return OptionForm::None;
    }

    const bool keepCase = KeepsCase(val);
    // Letter case counts only where it has a meaning: with the default "mp3", "MP3" is left out,
    // while a log path differing only in case is passed.
    const bool isDefault = keepCase ? value == val.GetDefault() : value.CmpNoCase(val.GetDefault()) == 0;
    if (isDefault)
        return OptionForm::None;

    written = value;
    written.Trim(true);
    // The stored value is trimmed but keeps its letter case; lower-casing below touches only the
    // written copy. "LibX " is stored as "LibX" and written as "libx".
    val.SetValue(written);
    // A value of blanks only would hand the engine an empty argument.
    if (written.empty())
        return OptionForm::None;
    if (!keepCase)
        written.MakeLower();
    return OptionForm::WithValue;
}

int64_t CProfile::GetStartTime()
{
    // The text is thrown away; the call is made for the members that TakeOption sets. It can also
    // trim stored values, which is why these getters are not const.
    GetOptionString();
    return m_startTime;
}

int64_t CProfile::GetDuration()
{
    GetOptionString();
    return m_duration;
}

wxSize CProfile::GetSize()
{
    GetOptionString();
    return wxSize(m_width, m_height);
}

double CProfile::GetFrameRate()
{
    GetOptionString();
    return m_frameRate;
}

wxSize CProfile::GetSizeDirect() const { return wxSize(m_width, m_height); }

// ---- CProfile: lists of profiles ------------------------------------------------------------

bool CProfile::ListHasOption(const ProfileList* list, const wxString& name)
{
    if (!list)
        return true;
    // A null entry counts as a profile without the option and makes the answer false.
    return std::all_of(list->begin(), list->end(),
                       [&](const CProfile* profile) { return profile && profile->HasOption(name); });
}

bool CProfile::ListHasFlag(const ProfileList* list, const wxString& name, unsigned mask, bool all)
{
    // A null list answers as an empty one does: true when all must match, false when any may.
    if (!list)
        return all;
    auto hasFlag = [&](const CProfile* profile) { return profile && profile->HasFlag(name, mask); };
    return all ? std::all_of(list->begin(), list->end(), hasFlag)
               : std::any_of(list->begin(), list->end(), hasFlag);
}

wxString CProfile::ListGetVal(const ProfileList* list, const wxString& name)
{
    if (!list)
        return wxString();
    wxString common;
    for (const CProfile* profile : *list) {
        if (!profile || !profile->HasOption(name))
            return wxString();
        const wxString value = profile->GetVal(name);
        // Empty values are passed over: "", "128k", "128k" gives "128k", while "128k", "64k" gives
        // an empty text. An empty result can thus mean no value anywhere, differing values or an
        // absent option.
        if (common.empty())
            common = value;
        else if (!value.empty() && value != common)
            return wxString();
    }
    return common;
}

bool CProfile::ListSetVal(const ProfileList* list, const wxString& name, const wxString& value)
{
    if (!list)
        return true;
    for (CProfile* profile : *list) {
        if (!profile)
            return false;
        // A profile that declines the edit is skipped without making the whole call fail.
        if (!profile->OnOptionValChanged(name, value))
            continue;
        if (!profile->SetVal(name, value))
            return false;
    }
    return true;
}

int CProfile::ListGetListVal(const ProfileList* list, const wxString& name, wxStringLst& values)
{
    // Besides answering for no profiles, this guards front() and the size() - 1 below, which need
    // at least one entry.
    if (!list || list->empty())
        return static_cast<int>(values.size());
    // Looks for null entries before any profile is used, so the caller's list is untouched when 0
    // is returned.
    if (std::find(list->begin(), list->end(), nullptr) != list->end())
        return 0;
    wxStringLst first;
    list->front()->GetListVal(name, first);
    // The other profiles' lists are fetched once here instead of once per candidate.
    std::vector<wxStringLst> others(list->size() - 1);
    for (size_t i = 1; i < list->size(); ++i)
        (*list)[i]->GetListVal(name, others[i - 1]);
    // The first profile decides the order: with a, b, c there and c, a in the other, a and c are
    // appended.
    for (const wxString& candidate : first) {
        const bool offeredByAll = std::all_of(others.begin(), others.end(), [&](const wxStringLst& other) {
            return std::find(other.begin(), other.end(), candidate) != other.end();
        });
        if (offeredByAll)
            values.push_back(candidate);
    }
    return static_cast<int>(values.size());
}

bool CProfile::ListGetArrayVal(const ProfileList* list, const wxString& name, wxArrayString& array)
{
    wxStringLst values;
    ListGetListVal(list, name, values);
    // After a null profile the values are empty, so nothing is added and the result is still true.
    for (const wxString& value : values) {
        if (!value.empty())
            array.Add(value);
    }
    return true;
}
