#pragma once
#include <optional>
#include <string>

namespace fwtest {

// While it lives, processes this test starts die by SIGSEGV as a release build does. In a
// sanitizer build the sanitizer's own handler would catch the signal, print its report and exit
// with status 1, so a test of how the runner reports an engine killed by a signal would see an
// ordinary failure instead. Adds handle_segv=0 to ASAN_OPTIONS and TSAN_OPTIONS for the children
// (the test program itself read its options at start) and puts both back when it goes.
class ChildCrashesUnhandled {
public:
    ChildCrashesUnhandled();
    ~ChildCrashesUnhandled();
    ChildCrashesUnhandled(const ChildCrashesUnhandled&) = delete;
    ChildCrashesUnhandled& operator=(const ChildCrashesUnhandled&) = delete;

private:
    std::optional<std::string> m_asanOptions;   // as they were, unset when empty
    std::optional<std::string> m_tsanOptions;
};

} // namespace fwtest
