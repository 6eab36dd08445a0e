#pragma once
// Names of the engine's own files beside its target (the target's temporary name, a two-pass run's
// statistics): hidden by a leading dot, made from the target's name so that a person who finds
// one knows whose it is, and never longer than a file name may be in that folder. A target
// whose name fills the folder's limit (255 bytes on most file systems) still gets its files.

#include <cstddef>
#include <string>

namespace tezo {

class HiddenName {
public:
    // The longest file name that `folder` takes, in bytes: what its file system says, or 255
    // where it says nothing (a folder that does not exist, a file system without a limit).
    static size_t LongestName(const std::string& folder);

    // folder + "/." + name + suffix, where `name` is cut (never inside a UTF-8 character) so that
    // the file name, with `reserve` more bytes that a library may append to it, fits the folder's
    // limit. `suffix` is kept whole: whatever makes the name unique (a process id, a counter,
    // mkstemp's "XXXXXX") belongs there.
    static std::string Beside(const std::string& folder, const std::string& name, const std::string& suffix,
        size_t reserve = 0);

    // The first `bytes` bytes of `name` or fewer, ending at the boundary of a UTF-8 character.
    static std::string CutName(const std::string& name, size_t bytes);
};

} // namespace tezo
