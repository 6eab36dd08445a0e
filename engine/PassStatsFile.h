#pragma once
// Where the video encoder of a two-pass run keeps its statistics between the passes, when it
// keeps them in a file of its own (libx264 does; the library's own encoders hand them over in
// memory): a hidden name beside the target, made from the target's name (or the "passlogfile"
// option's file name where given, either cut to fit the folder's limit on names) and this
// process's id, so that no two jobs share one and no working folder is written. Every file of that name goes when this object goes, whether the run
// succeeded, failed or was stopped.

#include "engine/EngineOptions.h"

#include <string>

namespace tezo {

class ProgressReporter;

class PassStatsFile {
public:
    explicit PassStatsFile(const EngineOptions& options);
    ~PassStatsFile();
    PassStatsFile(const PassStatsFile&) = delete;
    PassStatsFile& operator=(const PassStatsFile&) = delete;

    const std::string& Path() const { return m_path; }
    // Whether the file can be written where it goes (the target's folder); false after an
    // error line.
    bool CanBeWritten(ProgressReporter& reporter) const;

private:
    std::string m_folder;
    std::string m_path;
};

} // namespace tezo
