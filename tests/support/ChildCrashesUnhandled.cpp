/*
 * Saves two environment variables, appends a flag to each and later writes the saved values back.
 * Child processes inherit the environment as it is when they start, so only those started in
 * between see the flag. Nested instances must end in reverse order.
 */
#include "support/ChildCrashesUnhandled.h"

#include <cstdlib>

namespace fwtest {
namespace {

std::optional<std::string> ReadVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Both sanitizers split their options at ':' and blanks; the last setting of a flag wins.
void AddFlag(const char* name, const std::optional<std::string>& before, const char* flag)
{
    // "a=1" becomes "a=1:handle_segv=0"; an unset or empty value becomes the flag alone.
    const std::string value = before && !before->empty() ? *before + ":" + flag : flag;
    setenv(name, value.c_str(), 1);
}

void Restore(const char* name, const std::optional<std::string>& before)
{
    // A variable that was set but empty comes back empty, not unset.
    if (before)
        setenv(name, before->c_str(), 1);
    else
        unsetenv(name);
}

} // namespace

ChildCrashesUnhandled::ChildCrashesUnhandled()
    : m_asanOptions(ReadVariable("ASAN_OPTIONS")), m_tsanOptions(ReadVariable("TSAN_OPTIONS"))
{
    AddFlag("ASAN_OPTIONS", m_asanOptions, "handle_segv=0");
    AddFlag("TSAN_OPTIONS", m_tsanOptions, "handle_segv=0");
}

ChildCrashesUnhandled::~ChildCrashesUnhandled()
{
    Restore("ASAN_OPTIONS", m_asanOptions);
    Restore("TSAN_OPTIONS", m_tsanOptions);
}

} // namespace fwtest
