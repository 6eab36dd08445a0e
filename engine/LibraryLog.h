#pragma once
// Messages of the FFmpeg libraries on standard error, kept few: a damaged source can make a
// decoder complain about every picture, and the application keeps only the first lines of a
// job, where the engine's own error line must still fit.

namespace tezo {

class LibraryLog {
public:
    // Routes the libraries' messages of `level` (an AV_LOG_* value) and more severe through a
    // filter that prints them as "[component] message" lines, at most `maxLines` of them.
    static void Install(int level, int maxLines);
};

} // namespace tezo
