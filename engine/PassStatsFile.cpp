/*
 * Picks the hidden path for the encoder's statistics and looks after each file the library may
 * make from it. The constructor registers the names for an emergency exit before any file exists,
 * and the destructor deletes the files.
 */
#include "engine/PassStatsFile.h"

#include "engine/EmergencyExit.h"
#include "engine/HiddenName.h"
#include "engine/PathParts.h"
#include "engine/ProgressReporter.h"
#include "media/FileStatus.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tezo {

namespace {

// libx264 writes the statistics and its macroblock tree, each first under ".temp".
constexpr const char* kLibrarySuffixes[] = { "", ".temp", ".mbtree", ".mbtree.temp" };
// 12 characters, without the terminator. It must match the longest entry above so that a shortened
// name still leaves room for it.
constexpr size_t kLongestLibrarySuffix = sizeof ".mbtree.temp" - 1;

} // namespace

PassStatsFile::PassStatsFile(const EngineOptions& options)
{
    // Only the file name of the option is used; the folder is the target's.
    std::string name = NameOf(options.passLogFile);
    if (name.empty())
        name = NameOf(options.targetPath);
    m_folder = FolderOf(options.targetPath);
    m_path = HiddenName::Beside(m_folder, name, ".tezo-" + std::to_string(getpid()) + "-pass.log", kLongestLibrarySuffix);
    for (const char* suffix : kLibrarySuffixes)
        EmergencyExit::Remember(m_path + suffix);
}

bool PassStatsFile::CanBeWritten(ProgressReporter& reporter) const
{
    // The same words as for the target itself, which goes into the same folder.
    if (!fw::IsFolder(m_folder)) {
        reporter.Error("the target's folder \"" + m_folder + "\" does not exist");
        return false;
    }
    if (access(m_folder.c_str(), W_OK) != 0) {
        reporter.Error("cannot write into the target's folder \"" + m_folder + "\" (" + std::strerror(errno) + ")");
        return false;
    }
    return true;
}

PassStatsFile::~PassStatsFile()
{
    for (const char* suffix : kLibrarySuffixes) {
        // Removed before it is forgotten, so a stop in between is still covered. A file that was
        // never made is no error.
        std::remove((m_path + suffix).c_str());
        EmergencyExit::Forget(m_path + suffix);
    }
}

} // namespace tezo
