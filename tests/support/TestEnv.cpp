/*
 * Finds the tests' folders through environment variables and runs shell commands, which the making
 * of media files builds on.
 */
#include "support/TestEnv.h"
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace fwtest {

static std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

std::string ScratchDir(const std::string& name)
{
    const fs::path dir = fs::path(EnvOr("FW_TEST_TMP", "/tmp/fw-tests")) / name;
    std::error_code ignored;
    // The same name gives the same path, so a second call deletes what the first caller put there.
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir.string();
}

std::string BundleDir() { return EnvOr("FW_TEST_BUNDLE", ""); }
std::string SourceDir() { return EnvOr("FW_SOURCE_DIR", ""); }

int RunShell(const std::string& command)
{
    const int status = std::system(command.c_str());
    // system() returns a wait status: exit code 3 comes out as 3, a shell killed by a signal as
    // -1.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string MakeMedia(const std::string& dir, const std::string& fileName, const std::string& arguments)
{
    const std::string path = (fs::path(dir) / fileName).string();
    // An existing file is kept whatever `arguments` say, so different content needs another name.
    if (!fs::exists(path))
        RunShell("ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "'");
    return path;
}

} // namespace fwtest
