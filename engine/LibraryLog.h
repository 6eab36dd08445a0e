#pragma once
// Messages of the FFmpeg libraries on standard error, kept few: a damaged source can make a
// decoder complain about every picture, and the application keeps only the first lines of a
// job, where the engine's own error line must still fit.

#include <string>

namespace tezo {

class LibraryLog {
public:
    // Routes the libraries' messages of `level` (an AV_LOG_* value) and more severe through a
    // filter that prints them as "[component] message" lines, at most `maxLines` of them.
    static void Install(int level, int maxLines);

    // For a refusal that a library follows with a crash in its own clean-up: while this object
    // lives, a library message (of any level) that contains `fragment` is printed and then ends
    // the engine at once (EmergencyExit::Now) with the error line `errorText`. One at a time.
    class FatalMessage {
    public:
        FatalMessage(const std::string& fragment, const std::string& errorText);
        ~FatalMessage();
        FatalMessage(const FatalMessage&) = delete;
        FatalMessage& operator=(const FatalMessage&) = delete;
    };
};

} // namespace tezo
