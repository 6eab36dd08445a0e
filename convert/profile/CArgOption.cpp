/*
 * Answers questions about the constant option table by name or by index. Lookups by name go
 * through GetOptionID, a linear search, and those that need the record through GetArgOption, so an
 * unknown name is handled in one place and comes back as null, empty, false or -1. Nothing is
 * cached or changed.
 */
#include "convert/profile/CArgOption.h"

#include "app/ZunLanguage.h"

#include <cstring>

namespace {

// Exact comparison of a name with a table name, without building a string.
bool NameIs(const wxString& name, const char* tableName)
{
    const size_t length = std::strlen(tableName);
    // Equal lengths are settled first, so the loop can index both texts without a further bounds
    // check.
    if (name.length() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        // Plain char may be signed; the cast keeps a byte above 127 from turning into a negative
        // character code.
        if (name[i] != wxUniChar(static_cast<unsigned char>(tableName[i])))
            return false;
    }
    return true;
}

} // namespace

const _ArgOptionDef* CArgOption::GetArgOption(const wxString& name)
{
    const int index = GetOptionID(name);
    return index < 0 ? nullptr : &arg_opt[index];
}

const _ArgOptionDef* CArgOption::GetArgOption(int index)
{
    // An index equal to ARGOPT_COUNT is refused too, since that slot is the closing record with
    // the null name.
    if (index < 0 || index >= ARGOPT_COUNT)
        return nullptr;
    return &arg_opt[index];
}

wxString CArgOption::GetOptionName(int index)
{
    const _ArgOptionDef* def = GetArgOption(index);
    return def ? wxString(def->name) : wxString();
}

int CArgOption::GetOptionID(const wxString& name)
{
    // Ends at the record with the null name, not at ARGOPT_COUNT, so that closing record must stay
    // last in the table.
    for (int i = 0; arg_opt[i].name; ++i) {
        if (NameIs(name, arg_opt[i].name))
            return i;
    }
    return -1;
}

wxString CArgOption::GetOptionTitle(const wxString& name)
{
    const _ArgOptionDef* def = GetArgOption(name);
    return def ? g_language.GetString(def->titleId) : wxString();
}

wxString CArgOption::GetOptionComments(const wxString& name)
{
    const _ArgOptionDef* def = GetArgOption(name);
    return def ? g_language.GetString(def->commentId) : wxString();
}

wxString CArgOption::GetOptionDefVal(const wxString& name)
{
    const _ArgOptionDef* def = GetArgOption(name);
    // The null test comes before the conversion because a null default stands for an empty one.
    return def && def->defVal ? wxString(def->defVal) : wxString();
}

bool CArgOption::HasFlag(const wxString& name, int mask)
{
    const _ArgOptionDef* def = GetArgOption(name);
    return def && (def->flags & static_cast<uint32_t>(mask)) != 0;
}

const char* const* CArgOption::GetListVal(const wxString& name)
{
    const _ArgOptionDef* def = GetArgOption(name);
    return def ? def->list : nullptr;
}
