#pragma once
// The include rules of the source tree: every source folder's CMakeLists.txt states what its code
// may use besides its own folder and the C and C++ libraries, in one comment line
//     # May use: <name> <name> ...
// where a name is a library the checker knows ("wx", "<window code>", "FFmpeg", "SDL", "dvdread":
// see LibraryOf) or the start of an include path of the project ("app/", "convert/probe/", or one
// header such as "media/UniqueFd.h"). "wx" is the toolkit's window-free part only; "<window code>"
// is its window, drawing and dialog headers (WindowCodeHeaders), so window code lists both.
//
// A file answers to the rule of its folder: the nearest folder, itself or above, that holds a
// CMakeLists.txt. When that CMakeLists.txt states no rule, the file answers to none, and that is a
// fault too: a new folder cannot slip past. A file answers for everything it reaches: its own
// includes and, through the project's own headers, theirs, however deep (each of its own includes
// outside the rule is told, and of the rest the nearest header of each library or folder). And no
// two folders may reach each other, directly or round a longer circle of folders.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fwtest {

struct IncludeRule {
    std::filesystem::path folder;     // where the rule's CMakeLists.txt lies
    std::vector<std::string> tokens;  // the names on its line, as written ("<window code>" as one)

    // True when one of the names covers `included` (an include path as written): the library it
    // belongs to, or a path it starts with. Says nothing of the file's own folder or of the C and
    // C++ libraries, which every file may use.
    bool Lists(const std::string& included) const;
};

struct IncludeViolation {
    std::filesystem::path file;          // the file that answers for the include
    int line = 0;                        // of the include in `file` that leads to it
    std::string included;                // the include its rule does not allow
    std::string uses;                    // what that is: a library's name or a folder ("ui/")
    std::vector<std::string> through;    // the project headers on the way, in order; empty when
                                         // `file` includes it itself
};

// Folders that reach each other: each reaches the next, the last reaches the first.
struct FolderCycle {
    std::vector<std::string> folders;    // "media/", "dvd/"
    std::vector<std::string> evidence;   // for each step, a file and the includes that take it there
};

struct IncludeCheck {
    std::vector<IncludeViolation> violations;
    std::vector<FolderCycle> cycles;
    std::vector<std::filesystem::path> unruled;   // source files whose folder states no rule
    std::vector<std::string> unknownNames;        // names on rule lines that stand for nothing
};

// The toolkit headers that "<window code>" stands for (a name ending in '/' stands for a folder).
const std::vector<std::string>& WindowCodeHeaders();

// The known library `included` belongs to ("wx", "<window code>", "FFmpeg", "SDL", "dvdread"), or
// "" when it belongs to none of them.
std::string LibraryOf(const std::string& included);

// The rule stated in `cmakeLists`, or nothing when it states none.
std::optional<IncludeRule> ReadIncludeRule(const std::filesystem::path& cmakeLists);

// Checks the C++ files below `root`, skipping the folders named in `skipped` (relative to `root`).
IncludeCheck CheckIncludeRules(const std::filesystem::path& root, const std::vector<std::string>& skipped);

// One line for a report: where, what, the way there and what it is.
std::string Describe(const IncludeViolation& violation);
std::string Describe(const FolderCycle& cycle);

} // namespace fwtest
