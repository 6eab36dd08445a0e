#pragma once
// Scratch files for the profile tests.
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace profiletest {

// This test program's scratch folder (FW_TEST_TMP, else a folder under /tmp), made on first use.
inline const std::string& Scratch()
{
    static const std::string dir = [] {
        const char* base = std::getenv("FW_TEST_TMP");
        std::string path = base && *base ? base : "/tmp/fw-profile-tests";
        std::string partial;
        for (size_t pos = 0; pos != std::string::npos;) {
            pos = path.find('/', pos + 1);
            partial = path.substr(0, pos);
            ::mkdir(partial.c_str(), 0777);
        }
        return path;
    }();
    return dir;
}

// Writes `text` as the file `name` (folders allowed) in the scratch folder; returns its path.
inline std::string WriteFile(const std::string& name, const std::string& text)
{
    const std::string path = Scratch() + "/" + name;
    const size_t slash = path.rfind('/');
    const std::string dir = path.substr(0, slash);
    ::mkdir(dir.c_str(), 0777);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

} // namespace profiletest
