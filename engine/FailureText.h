#pragma once
// The engine's error and warning texts that several steps share, each built in one place. A
// failure names the operation and, with it, the stream or file; an FFmpeg error code becomes
// words here and nowhere else in the engine.

#include <string>

namespace tezo {

class FailureText {
public:
    // "<operation> failed (<the library's reason>)", as in "encoding the audio with aac failed (...)".
    static std::string Failed(const std::string& operation, int errorCode);
    // "cannot <operation> (<the library's reason>)", as in "cannot open the video decoder h264 (...)".
    static std::string Cannot(const std::string& operation, int errorCode);
    // "writing the target failed (...)": the target file or its container could not be written.
    static std::string WritingTargetFailed(int errorCode) { return Failed("writing the target", errorCode); }
    // The library's reason for `errorCode`, for the few texts that add more inside the brackets.
    static std::string Reason(int errorCode);

    // "option -<name> \"<value>\": <why>": an option's value that cannot be used as given.
    static std::string Option(const std::string& name, const std::string& value, const std::string& why);
    // "the source \"<path>\" <what>" and "the target \"<path>\" <what>".
    static std::string Source(const std::string& path, const std::string& what);
    static std::string Target(const std::string& path, const std::string& what);

    // When the library or the C++ library could not get memory.
    static std::string OutOfMemory() { return "out of memory"; }
};

} // namespace tezo
