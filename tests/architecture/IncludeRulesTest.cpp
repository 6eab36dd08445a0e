// The folders are the architecture: each folder's build file says what its code may use, and these
// tests hold the source tree to it, through every header a file reaches, with no two folders
// reaching each other.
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
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the checker reads it.
    std::ofstream(path) << text;
}

// A synthetic tree in a fresh scratch folder: pairs of a path and its text.
fs::path WriteTree(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files)
{
    const fs::path root = fwtest::ScratchDir(name);   // emptied first
    for (const auto& [path, text] : files)
        WriteFile(root / path, text);
    return root;
}

// Folders of the tree that hold no product code: tests, benchmarks, build outputs and tools.
std::vector<std::string> NonProductFolders(const fs::path& root)
{
    std::vector<std::string> skipped = {"tests", "bench", "resources", "cmake", "scripts"};
    // Looks at the top level only, and takes each folder whose name begins with "build" or a dot,
    // so "build-debug" is skipped as well as "build".
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && (name.rfind("build", 0) == 0 || name.rfind(".", 0) == 0))
            skipped.push_back(name);
    }
    return skipped;
}

// The calls name fwtest::Describe in full to reach the one for a single violation. As the text
// follows an expectation, it is built only when that expectation fails.
std::string Describe(const std::vector<fwtest::IncludeViolation>& violations)
{
    std::string text;
    for (const auto& v : violations)
        text += fwtest::Describe(v) + "\n";
    return text;
}

std::string Describe(const std::vector<fwtest::FolderCycle>& cycles)
{
    std::string text;
    for (const auto& cycle : cycles)
        text += fwtest::Describe(cycle) + "\n";
    return text;
}

// "file:line:included" of each violation, relative to `root`, sorted.
std::vector<std::string> Found(const fwtest::IncludeCheck& check, const fs::path& root)
{
    // The checker reports in the order of its walk. Sorting here lets a test write its expected
    // list in plain text order, where "ui/Files.cpp" stands before "ui/Panel.h".
    std::vector<std::string> found;
    for (const auto& v : check.violations)
        found.push_back(fs::relative(v.file, root).generic_string() + ":" + std::to_string(v.line) + ":" + v.included);
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(IncludeRules, TheSourceTreeKeepsEveryFoldersRule)
{
    const fs::path root = fwtest::SourceDir();
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, NonProductFolders(root));
    // These are expectations rather than assertions, so one run shows the violations, the unruled
    // files and the unknown names together.
    EXPECT_TRUE(check.violations.empty()) << Describe(check.violations);
    std::string unruledText;
    for (const fs::path& file : check.unruled)
        unruledText += file.string() + "\n";
    EXPECT_TRUE(check.unruled.empty()) << "source files whose folder states no rule:\n" << unruledText;
    std::string unknownText;
    for (const std::string& name : check.unknownNames)
        unknownText += name + "\n";
    EXPECT_TRUE(check.unknownNames.empty()) << "names on rule lines that stand for nothing:\n" << unknownText;
}

TEST(IncludeRules, NoTwoFoldersOfTheSourceTreeReachEachOther)
{
    const fs::path root = fwtest::SourceDir();
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, NonProductFolders(root));
    // Kept apart from the rules above, because two folders can each list the other and so break no
    // rule while still forming a circle.
    EXPECT_TRUE(check.cycles.empty()) << Describe(check.cycles);
}

TEST(IncludeRules, EverySourceFolderStatesItsRule)
{
    const fs::path root = fwtest::SourceDir();
    // A check of the tree alone would miss a nested folder losing its build file: "app/skin" would
    // then quietly answer to the rule of "app". Here every folder named must hold a rule of its
    // own.
    for (const char* folder : {"ffmpeg", "media", "app", "app/skin", "convert", "convert/profile", "convert/runner",
                               "convert/probe", "convert/jobs", "controls", "ui", "player", "preview", "dvd", "engine",
                               "main"}) {
        const auto rule = fwtest::ReadIncludeRule(root / folder / "CMakeLists.txt");
        // An assertion, since the next line reads through the optional.
        ASSERT_TRUE(rule.has_value()) << folder;
        EXPECT_FALSE(rule->tokens.empty()) << folder;
    }
    // The rules the layering depends on most.
    const auto refuses = [&](const char* folder, const std::string& included) {
        const auto rule = fwtest::ReadIncludeRule(root / folder / "CMakeLists.txt");
        // A missing rule gives false, so a folder that lost its build file fails these checks
        // instead of seeming to refuse everything.
        return rule && !rule->Lists(included);
    };
    // Each line asks only what the rule says, whether or not a file in the folder includes such a
    // header today. That catches a rule being widened before any code makes use of it.
    EXPECT_TRUE(refuses("engine", "wx/string.h"));
    EXPECT_TRUE(refuses("media", "wx/string.h"));
    EXPECT_TRUE(refuses("dvd", "wx/string.h"));
    EXPECT_TRUE(refuses("player", "wx/string.h"));
    EXPECT_TRUE(refuses("player", "preview/SDLPanel.h"));
    EXPECT_TRUE(refuses("dvd", "media/SourceOpener.h"));
    // A window header needs "<window code>" on the line, so this holds whether or not the folder
    // lists plain "wx".
    EXPECT_TRUE(refuses("convert", "wx/panel.h"));
    EXPECT_TRUE(refuses("app", "wx/window.h"));
    EXPECT_TRUE(refuses("controls", "ui/CMainFrame.h"));
    // The FFmpeg ownership header lies below both the DVD library and the media base, and no
    // window reaches FFmpeg.
    EXPECT_TRUE(refuses("ffmpeg", "media/SourceOpener.h"));
    EXPECT_TRUE(refuses("ffmpeg", "dvd/DvdTitleSet.h"));
    EXPECT_TRUE(refuses("dvd", "media/FileStatus.h"));
    EXPECT_TRUE(refuses("ui", "libavformat/avformat.h"));
    // The project's own FFmpeg header has to be refused along with the library's, or a window
    // could reach FFmpeg through it.
    EXPECT_TRUE(refuses("ui", "ffmpeg/FFmpeg.h"));
    EXPECT_TRUE(refuses("preview", "libavformat/avformat.h"));
    EXPECT_TRUE(refuses("main", "engine/ConversionPass.h"));
}

// What the names on a rule line stand for.
TEST(IncludeRules, RuleNamesCoverTheirLibrariesAndPaths)
{
    fwtest::IncludeRule rule;
    // Covers the forms a name can take: a library without its window part, another library, a
    // whole folder and a single header.
    rule.tokens = {"wx", "FFmpeg", "app/", "media/UniqueFd.h"};
    struct Case {
        const char* included;
        bool listed;
    };
    // The false cases mark the limits. "wx/panel.h" and "wx/generic/grid.h" are window code, which
    // plain "wx" leaves out; "application/Thing.h" begins with "app" but not with "app/";
    // "media/SourceOpener.h" shares only its folder with the one header listed; "glib.h" belongs
    // to no known library.
    for (const Case& c : {Case{"wx/string.h", true}, Case{"wx/panel.h", false}, Case{"wx/generic/grid.h", false},
                          Case{"libavformat/avformat.h", true}, Case{"libswscale/swscale.h", true},
                          Case{"SDL2/SDL.h", false}, Case{"dvdread/ifo_read.h", false},
                          Case{"app/Utils.h", true}, Case{"app/skin/CSkinPanel.h", true},
                          Case{"media/UniqueFd.h", true}, Case{"media/SourceOpener.h", false},
                          Case{"application/Thing.h", false}, Case{"glib.h", false}}) {
        EXPECT_EQ(rule.Lists(c.included), c.listed) << c.included;
    }
    // With both toolkit names listed, window headers and the rest are covered alike. The folder
    // entry "wx/generic/" is what takes in "wx/generic/grid.h".
    rule.tokens = {"wx", "<window code>", "SDL", "dvdread"};
    for (const char* included : {"wx/panel.h", "wx/string.h", "wx/generic/grid.h", "SDL2/SDL.h", "dvdread/ifo_read.h"})
        EXPECT_TRUE(rule.Lists(included)) << included;
    EXPECT_EQ(fwtest::LibraryOf("wx/dc.h"), "<window code>");
    // System headers are no library to LibraryOf; CheckFile lets them through before it asks.
    EXPECT_EQ(fwtest::LibraryOf("vector"), "");
}

// The checker itself, over a small tree with one fault of each kind.
TEST(IncludeRules, ViolationsAreFoundInTheFileThatMakesThem)
{
    // Most of the headers named here do not exist, so they are judged by their paths alone.
    // "engine/Run.h" still counts as the engine's own, because its folder has a build file. The
    // odd spacing before "app/Utils.h" tries the include pattern, and "convert/jobs" has no build
    // file, so Job.cpp answers to "convert".
    const fs::path root = WriteTree("include-rules", {
        {"engine/CMakeLists.txt", "# The engine.\n# May use: FFmpeg\n"},
        {"engine/Run.cpp", "#include \"engine/Run.h\"\n#include <wx/string.h>\n  #  include \"app/Utils.h\"\n"},
        {"convert/CMakeLists.txt", "# May use: wx\n"},
        {"convert/jobs/Job.cpp", "#include <wx/string.h>\n#include <wx/panel.h>\n#include \"ui/CMainFrame.h\"\n"},
        {"controls/CMakeLists.txt", "# May use: wx <window code>\n"},
        {"controls/Grid.h", "#include <wx/panel.h>\n#include \"ui/CMediaListWnd.h\"\n"},
        {"loose/Thing.cpp", "#include \"ui/CMainFrame.h\"\n"},
        {"tests/T.cpp", "#include <wx/panel.h>\n"},
    });

    // Skipping "tests" keeps T.cpp out altogether; otherwise it would be listed as unruled.
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, {"tests"});
    const std::vector<std::string> expected = {
        "controls/Grid.h:2:ui/CMediaListWnd.h",
        "convert/jobs/Job.cpp:2:wx/panel.h",
        "convert/jobs/Job.cpp:3:ui/CMainFrame.h",
        "engine/Run.cpp:2:wx/string.h",
        "engine/Run.cpp:3:app/Utils.h",
    };
    EXPECT_EQ(Found(check, root), expected);
    // Thing.cpp has no build file above it in the tree. It is reported here and not among the
    // violations, although it includes a window header. The size is asserted because the element
    // is read next.
    ASSERT_EQ(check.unruled.size(), 1u);
    EXPECT_EQ(check.unruled[0].filename(), "Thing.cpp");
}

// A header that passes on what its own folder may use: every file that includes it answers for
// that, at the line of its own include, with the way there named (once per library or folder).
TEST(IncludeRules, WhatAHeaderPassesOnIsCaughtWithItsChain)
{
    // The rule of "ui" allows "convert/", which covers "convert/probe/" too, but names neither
    // FFmpeg nor "ffmpeg/". AVFileInfo.h may include the FFmpeg header under its own rule, so the
    // fault lies with the files of "ui" that include AVFileInfo.h.
    const fs::path root = WriteTree("include-rules-reexport", {
        {"ffmpeg/CMakeLists.txt", "# May use: FFmpeg\n"},
        {"ffmpeg/FFmpeg.h",
         "#pragma once\nextern \"C\" {\n#include <libavformat/avformat.h>\n#include <libavcodec/avcodec.h>\n}\n"},
        {"convert/probe/CMakeLists.txt", "# May use: wx FFmpeg ffmpeg/\n"},
        {"convert/probe/AVFileInfo.h", "#pragma once\n#include \"ffmpeg/FFmpeg.h\"\n#include <wx/string.h>\n"},
        {"convert/probe/AVFileInfo.cpp", "#include \"convert/probe/AVFileInfo.h\"\n"},
        {"ui/CMakeLists.txt", "# May use: wx <window code> convert/\n"},
        {"ui/Panel.h", "#pragma once\n#include <wx/panel.h>\n#include \"convert/probe/AVFileInfo.h\"\n"},
        {"ui/Files.cpp", "#include <vector>\n#include \"ui/Panel.h\"\n"},
    });
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, {});
    const std::vector<std::string> expected = {
        "ui/Files.cpp:2:ffmpeg/FFmpeg.h",
        "ui/Files.cpp:2:libavformat/avformat.h",
        "ui/Panel.h:3:ffmpeg/FFmpeg.h",
        "ui/Panel.h:3:libavformat/avformat.h",
    };
    EXPECT_EQ(Found(check, root), expected) << Describe(check.violations);
    // The reach goes one way, from "ui" to "convert/probe" to "ffmpeg", so there is no circle.
    EXPECT_TRUE(check.cycles.empty()) << Describe(check.cycles);

    const auto deepest = std::find_if(check.violations.begin(), check.violations.end(), [](const auto& v) {
        return v.file.filename() == "Files.cpp" && v.included == "libavformat/avformat.h";
    });
    // Guards the reads through the iterator that follow.
    ASSERT_NE(deepest, check.violations.end());
    EXPECT_EQ(deepest->uses, "FFmpeg");
    // Holds the headers between the two ends: neither Files.cpp, where the way starts, nor the
    // FFmpeg header it arrives at.
    const std::vector<std::string> way = {"ui/Panel.h", "convert/probe/AVFileInfo.h", "ffmpeg/FFmpeg.h"};
    EXPECT_EQ(deepest->through, way);
    const std::string text = fwtest::Describe(*deepest);
    EXPECT_NE(text.find("ui/Panel.h -> convert/probe/AVFileInfo.h -> ffmpeg/FFmpeg.h"), std::string::npos) << text;
    EXPECT_NE(text.find("FFmpeg"), std::string::npos) << text;
}

// Folders that reach each other, whatever each one's list allows.
TEST(IncludeRules, FoldersThatReachEachOtherAreACycle)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> folders;    // the circle, from its first folder by name
        std::vector<std::string> evidence;   // the way each folder reaches the next
    };
    // No file here includes itself by a roundabout way. In the first case Reader.cpp and
    // Timeline.cpp each include a header that includes nothing, yet the folders reach each other,
    // and it is folders that count.
    const std::vector<Case> cases = {
        {"two folders",
         {{"media/CMakeLists.txt", "# May use: dvd/\n"},
          {"media/Reader.cpp", "#include \"dvd/Decoder.h\"\n"},
          {"dvd/CMakeLists.txt", "# May use: media/\n"},
          {"dvd/Decoder.h", "#pragma once\n"},
          {"dvd/Timeline.cpp", "#include \"media/Owner.h\"\n"},
          {"media/Owner.h", "#pragma once\n"}},
         {"dvd/", "media/"},
         {"dvd/Timeline.cpp -> media/Owner.h", "media/Reader.cpp -> dvd/Decoder.h"}},
        {"three folders round",
         {{"a/CMakeLists.txt", "# May use: b/\n"}, {"a/A.cpp", "#include \"b/B.h\"\n"}, {"a/A.h", "#pragma once\n"},
          {"b/CMakeLists.txt", "# May use: c/\n"}, {"b/B.cpp", "#include \"c/C.h\"\n"}, {"b/B.h", "#pragma once\n"},
          {"c/CMakeLists.txt", "# May use: a/\n"}, {"c/C.cpp", "#include \"a/A.h\"\n"}, {"c/C.h", "#pragma once\n"}},
         {"a/", "b/", "c/"},
         {"a/A.cpp -> b/B.h", "b/B.cpp -> c/C.h", "c/C.cpp -> a/A.h"}},
        // Round three folders, but the first reaches the third through the second's header: the
        // shortest circle is named, with the way through that header.
        {"through a header",
         {{"app/CMakeLists.txt", "# May use: media/ dvd/\n"},
          {"app/Start.cpp", "#include \"media/Link.h\"\n"},
          {"app/Paths.h", "#pragma once\n"},
          {"media/CMakeLists.txt", "# May use: dvd/ app/\n"},
          {"media/Link.h", "#pragma once\n#include \"dvd/Set.h\"\n"},
          {"dvd/CMakeLists.txt", "# May use: app/\n"},
          {"dvd/Set.h", "#pragma once\n"},
          {"dvd/Set.cpp", "#include \"dvd/Set.h\"\n#include \"app/Paths.h\"\n"}},
         {"app/", "dvd/"},
         {"app/Start.cpp -> media/Link.h -> dvd/Set.h", "dvd/Set.cpp -> app/Paths.h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same scratch name serves every case, which works because the folder is emptied
        // before each tree is written.
        const fs::path root = WriteTree("include-rules-cycle", c.files);
        const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, {});
        // Each rule lists what its folder reaches, so the circle is found with no violation to
        // point at it.
        EXPECT_TRUE(check.violations.empty()) << Describe(check.violations);
        // One circle per group of folders, not one per way round. In the last case app, media and
        // dvd all belong to one group, and the search from "app" meets "dvd" and returns before it
        // needs "media".
        ASSERT_EQ(check.cycles.size(), 1u) << Describe(check.cycles);
        // The order is fixed: the circle starts at the group's first folder by name, so "dvd/"
        // stands before "media/" in the first case, though the media files were written first.
        EXPECT_EQ(check.cycles[0].folders, c.folders) << Describe(check.cycles);
        EXPECT_EQ(check.cycles[0].evidence, c.evidence) << Describe(check.cycles);
    }
}

// Nothing new slips past: a folder that states no rule (or the old kind), an include of a folder
// or a library its list does not name, and a name on a list that stands for nothing.
TEST(IncludeRules, WhatNoListNamesIsCaught)
{
    // The old kind of line in "player" does not begin with the rule's words, so it states no rule.
    // "FFmpge" is misspelled on purpose: it is no library, and having no slash it is looked up as
    // a file and not found.
    const fs::path root = WriteTree("include-rules-unlisted", {
        {"media/CMakeLists.txt", "# May use: FFmpeg\n"},
        {"media/Source.h", "#pragma once\n"},
        {"player/CMakeLists.txt", "# The player.\n# Never includes: wx/\n"},
        {"player/Player.h", "#pragma once\n#include \"media/Source.h\"\n"},
        {"player/Player.cpp", "#include \"player/Player.h\"\n"},
        {"newpart/CMakeLists.txt", "add_library(newpart STATIC Part.cpp)\n"},
        {"newpart/Part.cpp", "#include <vector>\n"},
        {"ui/CMakeLists.txt", "# May use: wx <window code> media/ FFmpge\n"},
        {"ui/Frame.cpp", "#include \"player/Player.h\"\n#include <glib.h>\n#include <gtk/gtk.h>\n"
                         "#include <SDL2/SDL.h>\n#include <sys/stat.h>\n#include <cstdio>\n"},
    });
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, {});
    // sys/stat.h and cstdio are system headers and pass. media/Source.h, reached through Player.h,
    // passes because "ui" lists "media/".
    const std::vector<std::string> expected = {
        "ui/Frame.cpp:1:player/Player.h",
        "ui/Frame.cpp:2:glib.h",
        "ui/Frame.cpp:3:gtk/gtk.h",
        "ui/Frame.cpp:4:SDL2/SDL.h",
    };
    EXPECT_EQ(Found(check, root), expected) << Describe(check.violations);
    std::vector<std::string> uses;
    for (const auto& v : check.violations)
        uses.push_back(v.uses);
    std::sort(uses.begin(), uses.end());
    // Shows each way a use gets its name: a known library, a header without a folder, the first
    // part of a path outside the tree, and a folder of the tree. Capitals sort before small
    // letters, so "SDL" comes first.
    EXPECT_EQ(uses, (std::vector<std::string>{"SDL", "glib.h", "gtk/", "player/"}));

    std::vector<std::string> unruled;
    for (const fs::path& file : check.unruled)
        unruled.push_back(fs::relative(file, root).generic_string());
    std::sort(unruled.begin(), unruled.end());
    // Both player files are here, and Player.h including media/Source.h is no violation, since
    // there is no rule to hold it to.
    EXPECT_EQ(unruled, (std::vector<std::string>{"newpart/Part.cpp", "player/Player.cpp", "player/Player.h"}));
    EXPECT_EQ(check.unknownNames, std::vector<std::string>{"ui/CMakeLists.txt: FFmpge"});
}

// A layered tree that keeps its rules: headers passing on only what the includer may use, nested
// folders, includes beside the file, the C and C++ libraries.
TEST(IncludeRules, ACleanTreePasses)
{
    // Each layer has to list what its headers bring along: "media" names "dvd/", "ffmpeg/" and
    // FFmpeg because Source.h leads through dvd/Set.h to all three. It need not name dvdread,
    // which only Set.cpp includes. "Parts.h" is found beside Set.cpp, and Caller.h answers to
    // "app", the nearest folder with a build file. The root's own build file states no rule and
    // counts for nothing.
    const fs::path root = WriteTree("include-rules-clean", {
        {"CMakeLists.txt", "project(Clean)\n"},
        {"ffmpeg/CMakeLists.txt", "# May use: FFmpeg\n"},
        {"ffmpeg/FFmpeg.h", "#pragma once\nextern \"C\" {\n#include <libavcodec/avcodec.h>\n}\n#include <memory>\n"},
        {"dvd/CMakeLists.txt", "# May use: FFmpeg dvdread ffmpeg/\n"},
        {"dvd/Set.h", "#pragma once\n#include \"ffmpeg/FFmpeg.h\"\n"},
        {"dvd/Set.cpp",
         "#include \"dvd/Set.h\"\n#include \"Parts.h\"\n#include <dvdread/dvd_reader.h>\n#include <unistd.h>\n"},
        {"dvd/Parts.h", "#pragma once\n#include <cstdint>\n"},
        {"media/CMakeLists.txt", "# May use: FFmpeg ffmpeg/ dvd/\n"},
        {"media/Source.h", "#pragma once\n#include \"dvd/Set.h\"\n"},
        {"media/Result.h", "#pragma once\n#include <string>\n"},
        {"media/Source.cpp", "#include \"media/Source.h\"\n#include <sys/stat.h>\n"},
        {"app/CMakeLists.txt", "# May use: wx\n"},
        {"app/Paths.h", "#pragma once\n#include <wx/string.h>\n"},
        {"app/threads/Caller.h", "#pragma once\n#include \"app/Paths.h\"\n#include <wx/event.h>\n"},
        {"app/skin/CMakeLists.txt", "# May use: wx <window code> app/\n"},
        {"app/skin/Panel.h", "#pragma once\n#include <wx/panel.h>\n#include \"app/threads/Caller.h\"\n"},
        {"ui/CMakeLists.txt", "# May use: wx <window code> app/ media/Result.h\n"},
        {"ui/Frame.cpp", "#include \"app/skin/Panel.h\"\n#include \"media/Result.h\"\n#include <algorithm>\n"},
    });
    // "app/skin" reaches "app" but not the other way, so a folder nested in another makes no
    // circle by itself. Frame.cpp may use the one header media/Result.h, which brings in nothing
    // else of "media".
    const fwtest::IncludeCheck check = fwtest::CheckIncludeRules(root, {});
    EXPECT_TRUE(check.violations.empty()) << Describe(check.violations);
    EXPECT_TRUE(check.cycles.empty()) << Describe(check.cycles);
    EXPECT_TRUE(check.unruled.empty());
    EXPECT_TRUE(check.unknownNames.empty());
}
