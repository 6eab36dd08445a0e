// Output names: numbering against files on disk, the source and the targets of active jobs.
#include "ConvertingFixtures.h"
#include "convert/jobs/OutputNaming.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Gives every test a scratch folder and helpers that take names relative to it. The fixture shares
// its name with the class under test, which is why the tests write fw::OutputNaming in full.
class OutputNaming : public ::testing::Test {
protected:
    void SetUp() override { m_dir = fwtest::ScratchDir("naming"); }
    wxString Path(const std::string& name) const { return wxString::FromUTF8(m_dir + "/" + name); }
    void Touch(const std::string& name) { convtest::Touch(m_dir + "/" + name); }

    std::string m_dir;
};

TEST_F(OutputNaming, NumberingByCase)
{
    // The reserved and expected names are relative to the scratch folder, like the existing ones.
    struct Case {
        const char* name;
        std::vector<const char*> existing;
        bool overwrite;
        const char* source;        // relative to the folder, or an absolute path
        std::vector<const char*> reserved;
        const char* expected;
    } cases[] = {
        {"free name", {}, false, "/in/clip.avi", {}, "clip.mp4"},
        {"exists, overwrite off", {"clip.mp4"}, false, "/in/clip.avi", {}, "clip-1.mp4"},
        {"exists twice, overwrite off", {"clip.mp4", "clip-1.mp4"}, false, "/in/clip.avi", {},
         "clip-2.mp4"},
        {"exists, overwrite on", {"clip.mp4"}, true, "/in/clip.avi", {}, "clip.mp4"},
        {"numbered names skip existing files also with overwrite on", {"clip.mp4", "clip-1.mp4"},
         true, "clip.mp4", {}, "clip-2.mp4"},
        {"source is the target, overwrite off", {"clip.mp4"}, false, "clip.mp4", {}, "clip-1.mp4"},
        {"source is the target, overwrite on", {"clip.mp4"}, true, "clip.mp4", {}, "clip-1.mp4"},
        {"source reached by another spelling", {"clip.mp4"}, true, "./sub/../clip.mp4", {},
         "clip-1.mp4"},
        {"target of an active job", {}, true, "/in/clip.avi", {"clip.mp4"}, "clip-1.mp4"},
        {"targets of two active jobs", {}, false, "/in/clip.avi", {"clip.mp4", "clip-1.mp4"},
         "clip-2.mp4"},
    };
    for (const Case& c : cases) {
        // Called again for each row so that files from the previous row don't shift the numbering;
        // this relies on ScratchDir handing back an empty folder. The "sub" folder made next lets
        // "./sub/../clip.mp4" resolve on disk.
        SetUp();
        ::mkdir((m_dir + "/sub").c_str(), 0777);
        for (const char* name : c.existing)
            Touch(name);
        const wxString source = c.source[0] == '/' ? wxString(c.source) : Path(c.source);
        std::vector<wxString> reserved;
        for (const char* name : c.reserved)
            reserved.push_back(Path(name));
        // The plain name is tried first, then -1, -2 and so on. With overwrite on, an existing
        // "clip.mp4" is still refused when it is the source, and an existing "clip-1.mp4" is
        // passed over as well, which gives "clip-2.mp4".
        EXPECT_EQ(fw::OutputNaming::ChooseTarget(wxString::FromUTF8(m_dir), "clip", "mp4", source,
                                              c.overwrite, reserved),
                  Path(c.expected))
            << c.name;
    }
}

// The link and the source have different paths, so comparing text wouldn't reveal that they are
// one file. Overwrite is on, so the file's mere existence can't be the reason for "clip-1.mp4".
TEST_F(OutputNaming, SourceLinkedIntoTheFolderIsNeverTheTarget)
{
    const std::string other = fwtest::ScratchDir("naming-src");
    convtest::Touch(other + "/real.mp4");
    ASSERT_EQ(::symlink((other + "/real.mp4").c_str(), (m_dir + "/clip.mp4").c_str()), 0);
    EXPECT_EQ(fw::OutputNaming::ChooseTarget(wxString::FromUTF8(m_dir), "clip", "mp4",
                                          wxString::FromUTF8(other + "/real.mp4"), true, {}),
              Path("clip-1.mp4"));
}

// With nothing after it the dot still ends the name, giving "clip." rather than "clip".
TEST_F(OutputNaming, EmptyExtensionKeepsTheDot)
{
    EXPECT_EQ(fw::OutputNaming::ChooseTarget(wxString::FromUTF8(m_dir), "clip", "", "/in/a.avi",
                                          false, {}),
              Path("clip."));
}

// Slashes become underscores and leading dots go: "../../etc/passwd" turns into ".._.._etc_passwd"
// and then "_.._etc_passwd". If nothing usable remains, the fallback is cleaned the same way, so
// ".x" gives "x", and "output" is the last resort. The suite has its own name because GoogleTest
// doesn't allow TEST and TEST_F in one suite.
TEST(OutputBaseName, StaysInsideTheFolderAndVisible)
{
    struct Case {
        const char* typed;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"holiday", "clip", "holiday"},
        {"../../etc/passwd", "clip", "_.._etc_passwd"},
        {"..", "clip", "clip"},
        {".hidden", "clip", "hidden"},
        {"", "clip", "clip"},
        {"   ", "clip", "clip"},
        {"a/b", "clip", "a_b"},
        {"", "", "output"},
        {"...", ".x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::OutputNaming::SafeBaseName(c.typed, c.fallback), c.expected) << c.typed;
}

} // namespace
