// The folders are the architecture: each folder's build file says what its code must never
// include, and these tests hold the source tree to it.
#include "architecture/IncludeRules.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// Folders of the tree that hold no product code: tests, benchmarks, build outputs and tools.
std::vector<std::string> NonProductFolders(const fs::path& root)
{
    std::vector<std::string> skipped = {"tests", "bench", "resources", "cmake", "scripts"};
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0))
            skipped.push_back(name);
    }
    return skipped;
}

std::string Describe(const std::vector<fwtest::IncludeViolation>& violations)
{
    std::string text;
    for (const auto& v : violations)
        text += v.file.string() + ":" + std::to_string(v.line) + " includes " + v.included + " (rule \"" + v.token + "\")\n";
    return text;
}

} // namespace

TEST(IncludeRules, TheSourceTreeKeepsEveryFoldersRule)
{
    const fs::path root = fwtest::SourceDir();
    std::vector<fs::path> unruled;
    const auto violations = fwtest::FindIncludeViolations(root, NonProductFolders(root), &unruled);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
    std::string unruledText;
    for (const fs::path& file : unruled)
        unruledText += file.string() + "\n";
    EXPECT_TRUE(unruled.empty()) << "source files whose folder states no rule:\n" << unruledText;
}

TEST(IncludeRules, EverySourceFolderStatesItsRule)
{
    const fs::path root = fwtest::SourceDir();
    for (const char* folder : {"media", "app", "app/skin", "convert", "convert/profile", "convert/runner",
                               "convert/probe", "convert/jobs", "controls", "ui", "player", "preview", "dvd", "engine",
                               "main"}) {
        const auto rule = fwtest::ReadIncludeRule(root / folder / "CMakeLists.txt");
        ASSERT_TRUE(rule.has_value()) << folder;
        EXPECT_FALSE(rule->tokens.empty()) << folder;
    }
    // The rules the layering depends on most.
    const auto has = [&](const char* folder, const std::string& token) {
        const auto rule = fwtest::ReadIncludeRule(root / folder / "CMakeLists.txt");
        return rule && std::count(rule->tokens.begin(), rule->tokens.end(), token) > 0;
    };
    EXPECT_TRUE(has("engine", "wx/"));
    EXPECT_TRUE(has("media", "wx/"));
    EXPECT_TRUE(has("dvd", "wx/"));
    EXPECT_TRUE(has("player", "wx/"));
    EXPECT_TRUE(has("player", "preview/"));
    EXPECT_TRUE(has("dvd", "media/SourceOpener.h"));
    EXPECT_TRUE(has("convert", "wx/panel.h"));
    EXPECT_TRUE(has("app", "wx/window.h"));
    EXPECT_TRUE(has("controls", "ui/"));
}

// The checker itself, over a small tree with one fault of each kind.
TEST(IncludeRules, ViolationsAreFoundInTheFileThatMakesThem)
{
    const fs::path root = fwtest::ScratchDir("include-rules");
    WriteFile(root / "engine/CMakeLists.txt", "# The engine.\n# Never includes: wx/ app/\n");
    WriteFile(root / "engine/Run.cpp", "#include \"engine/Run.h\"\n#include <wx/string.h>\n  #  include \"app/Utils.h\"\n");
    WriteFile(root / "convert/CMakeLists.txt", "# Never includes: <window code> ui/\n");
    WriteFile(root / "convert/jobs/Job.cpp", "#include <wx/string.h>\n#include <wx/panel.h>\n#include \"ui/CMainFrame.h\"\n");
    WriteFile(root / "controls/CMakeLists.txt", "# Never includes: ui/\n");
    WriteFile(root / "controls/Grid.h", "#include <wx/panel.h>\n#include \"ui/CMediaListWnd.h\"\n");
    WriteFile(root / "loose/Thing.cpp", "#include \"ui/CMainFrame.h\"\n");
    WriteFile(root / "tests/T.cpp", "#include <wx/panel.h>\n");

    std::vector<fs::path> unruled;
    const auto violations = fwtest::FindIncludeViolations(root, {"tests"}, &unruled);
    std::vector<std::string> found;
    for (const auto& v : violations)
        found.push_back(fs::relative(v.file, root).generic_string() + ":" + std::to_string(v.line) + ":" + v.included);
    std::sort(found.begin(), found.end());
    const std::vector<std::string> expected = {
        "controls/Grid.h:2:ui/CMediaListWnd.h",
        "convert/jobs/Job.cpp:2:wx/panel.h",
        "convert/jobs/Job.cpp:3:ui/CMainFrame.h",
        "engine/Run.cpp:2:wx/string.h",
        "engine/Run.cpp:3:app/Utils.h",
    };
    EXPECT_EQ(found, expected);
    ASSERT_EQ(unruled.size(), 1u);
    EXPECT_EQ(unruled[0].filename(), "Thing.cpp");
}
