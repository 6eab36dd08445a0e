#pragma once
// The include rules of the source tree: every source folder's CMakeLists.txt states what its code
// must never include, in one comment line
//     # Never includes: <token> <token> ...
// where a token is the start of an include path ("wx/", "ui/", "SDL", "libav") or "<window code>",
// which stands for the toolkit's window, drawing and dialog headers. A file answers to the rule of
// the nearest folder, itself or above, whose CMakeLists.txt has such a line.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fwtest {

struct IncludeRule {
    std::filesystem::path folder;     // where the rule's CMakeLists.txt lies
    std::vector<std::string> tokens;  // after "<window code>" has been expanded
};

struct IncludeViolation {
    std::filesystem::path file;
    int line = 0;
    std::string included;
    std::string token;
};

// The toolkit headers that "<window code>" stands for.
const std::vector<std::string>& WindowCodeHeaders();

// The rule stated in `cmakeLists`, or nothing when it states none.
std::optional<IncludeRule> ReadIncludeRule(const std::filesystem::path& cmakeLists);

// Every include of the C++ files below `root` (skipping the folders named in `skipped`, relative to
// `root`) that breaks the rule the file answers to. Files that answer to no rule are listed in
// `unruled` when it is given.
std::vector<IncludeViolation> FindIncludeViolations(const std::filesystem::path& root,
                                                    const std::vector<std::string>& skipped,
                                                    std::vector<std::filesystem::path>* unruled = nullptr);

} // namespace fwtest
