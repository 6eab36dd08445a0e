#pragma once
// Ending the engine at once, from wherever it is, when carrying on would only crash: a library
// that has refused its work may be about to corrupt memory while it cleans up (FFmpeg 5.1's
// MPEG-4 rate control frees a buffer twice after it finds a second pass's bit rate too low).
// The engine then says why in its own error line, removes the files of its own that have names
// (a nameless target file vanishes by itself), and exits with the failure status, without running
// any library's clean-up.
//
// The files to remove live in one process-wide list: the library reports the refusal through its
// log callback, which knows nothing of the conversion that is running.

#include <string>

namespace tezo {

class EmergencyExit {
public:
    // Files that are to go if the engine ends at once; any thread.
    static void Remember(const std::string& path);
    static void Forget(const std::string& path);

    // Writes "|Error>>> <text>" on standard error, removes the remembered files and exits with
    // the failure status. Any thread, also inside a library's callback.
    [[noreturn]] static void Now(const std::string& errorText);
};

} // namespace tezo
