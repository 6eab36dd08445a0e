#pragma once
// Scratch bundles and working-directory handling for the foundation tests.
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fwtest {

// Enters a folder for the lifetime of the object and returns to the previous one afterwards.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::string& dir) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedWorkingDirectory()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty bundle <root>/Framewell.app with Contents/MacOS and Contents/Resources/lang;
// returns the resource folder.
inline std::string MakeEmptyBundle(const std::string& root)
{
    const std::string resources = root + "/Framewell.app/Contents/Resources";
    std::filesystem::create_directories(resources + "/lang");
    std::filesystem::create_directories(root + "/Framewell.app/Contents/MacOS");
    return resources;
}

// A small language file: the header and the given entry lines.
inline void WriteLanguageFile(const std::string& resources, const std::string& name, const std::string& entries,
                              const std::string& langCode = "enu")
{
    WriteTextFile(resources + "/lang/" + name + ".lang",
                  "CODEPAGE=65001\nLANGUAGE=9\nSUBLANG=1\nLANGCODE=" + langCode + "\nREVISION=1\n" + entries);
}

} // namespace fwtest
