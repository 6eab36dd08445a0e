#include "engine/HiddenName.h"

#include <climits>
#include <unistd.h>

namespace tezo {

size_t HiddenName::LongestName(const std::string& folder)
{
    constexpr long kUsualLimit = NAME_MAX;
    const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    return static_cast<size_t>(limit > 0 ? limit : kUsualLimit);
}

std::string HiddenName::CutName(const std::string& name, size_t bytes)
{
    if (name.size() <= bytes)
        return name;
    size_t end = bytes;
    // A UTF-8 continuation byte (10xxxxxx) belongs to the character that began before it.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

std::string HiddenName::Beside(const std::string& folder, const std::string& name, const std::string& suffix,
    size_t reserve)
{
    const size_t limit = LongestName(folder);
    const size_t fixed = 1 + suffix.size() + reserve; // the dot, the suffix, what may be appended
    const size_t room = limit > fixed ? limit - fixed : 0;
    return folder + "/." + CutName(name, room) + suffix;
}

} // namespace tezo
