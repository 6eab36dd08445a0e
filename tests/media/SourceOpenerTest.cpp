// The one source opener of the probe, the engine and the player: what it opens and what it
// refuses, with the reason each caller turns into its own message.
#include "media/FileStatus.h"
#include "media/SourceOpener.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tests share one folder of sample files, made once before the first of them. Several tests
// add files and links of their own to it, so a new one needs names that no other test uses or
// expects to be missing.
class SourceOpenerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fwtest::ScratchDir("source-opener");
        fwtest::MakeMedia(s_dir, "clip.mp4", "-f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v mpeg4");
        // A name the library would otherwise take for a protocol.
        fwtest::MakeMedia(s_dir, "http:clip.mp4", "-f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v mpeg4");
        std::ofstream(s_dir + "/notes.txt") << "not a media file\n";
        // Opened and closed at once, which leaves a file of zero bytes.
        std::ofstream(s_dir + "/empty.mp4");
        // Only the opening text of a title set's information, with nothing after it: the name
        // marks it as a DVD title, but there is no title to read.
        std::ofstream(s_dir + "/VTS_01_0.IFO") << "DVDVIDEO-VTS";
        ::mkfifo((s_dir + "/pipe.mp4").c_str(), 0600);
        ::mkdir((s_dir + "/folder.mp4").c_str(), 0700);
    }
    // An empty name gives the folder itself with a slash, so the tests for an empty path pass ""
    // directly.
    static std::string Path(const std::string& name) { return s_dir + "/" + name; }
    static inline std::string s_dir;
};

// Besides the reason, each case checks what comes with it: an open input on success only, a
// negative library error only when the library itself turned the file down, and a detail text only
// for an unreadable DVD title.
TEST_F(SourceOpenerTest, TellsWhyASourceCannotBeOpened)
{
    const struct {
        std::string name;
        fw::SourceError expected;
    } cases[] = {
        {"clip.mp4", fw::SourceError::None},
        {"http:clip.mp4", fw::SourceError::None},
        {"missing.mp4", fw::SourceError::Missing},
        {"folder.mp4", fw::SourceError::NotAFile},
        {"pipe.mp4", fw::SourceError::NotAFile},   // never blocks on a pipe
        {"empty.mp4", fw::SourceError::Empty},
        {"VTS_01_0.IFO", fw::SourceError::DvdTitleUnreadable}, // not a title set's information
        {"notes.txt", fw::SourceError::NotMedia},
    };
    for (const auto& c : cases) {
        // A new pointer for each case, so that an input opened by an earlier row cannot pass for
        // the result of this one.
        ffmpeg::InputFormatContextPtr input;
        const fw::SourceOpenResult result = fw::SourceOpener::Open(Path(c.name), input);
        EXPECT_EQ(result.error, c.expected) << c.name;
        EXPECT_EQ(input != nullptr, c.expected == fw::SourceError::None) << c.name;
        EXPECT_EQ(result.libraryError < 0, c.expected == fw::SourceError::NotMedia) << c.name;
        EXPECT_EQ(!result.detail.empty(), c.expected == fw::SourceError::DvdTitleUnreadable) << c.name;
    }
    ffmpeg::InputFormatContextPtr input;
    EXPECT_EQ(fw::SourceOpener::Open("", input).error, fw::SourceError::Missing);
}

// The playlist is a regular file with content, so it gets past the checks for missing, special and
// empty paths; the refusal then has to come from reading it, as NotMedia.
TEST_F(SourceOpenerTest, OnlyTheFileProtocolIsUsed)
{
    // A playlist that names another protocol must not reach it.
    std::ofstream(Path("list.m3u8")) << "#EXTM3U\n#EXTINF:1,\nhttp://127.0.0.1:9/clip.ts\n";
    ffmpeg::InputFormatContextPtr input;
    const fw::SourceOpenResult result = fw::SourceOpener::Open(Path("list.m3u8"), input);
    EXPECT_EQ(result.error, fw::SourceError::NotMedia);
}

// Only the text of the path is judged, so none of these files has to exist. The last dot of the
// name decides: "clip.ifo." ends in an empty extension, "/x.ifo/clip" has its dot in the folder,
// and "ifo" has no dot at all, while "..ifo" does count as a title.
TEST(SourceOpenerNames, DvdTitlesAndVideoCdTracksByTheirExtension)
{
    const struct {
        const char* path;
        bool dvdTitle;
        bool dat;
    } cases[] = {
        {"/dvd/VIDEO_TS/VTS_01_0.IFO", true, false}, {"/dvd/vts_01_0.ifo", true, false},
        {"/ifo/clip.mp4", false, false},              {"/x.ifo/clip", false, false},
        {"/VCD/MPEGAV/AVSEQ01.DAT", false, true},     {"clip.dat", false, true},
        {"/Movies/clip.dat.mpg", false, false},       {".dat", false, true},
        // A hidden file's only '.' begins its extension here, whatever the letter case.
        {"/dvd/.IFO", true, false},                   {"/vcd/.Dat", false, true},
        {"/Movies/clip.ifo.", false, false},          {"/Movies/clip.dat/", false, false},
        {"/Movies/a.b.c.DAT", false, true},           {"/Filme/Grüße.Ifo", true, false},
        {"/Movies/clip.ıfo", false, false},           {"", false, false},
        {"ifo", false, false},                        {"/Movies/..ifo", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::SourceOpener::IsDvdTitle(c.path), c.dvdTitle) << c.path;
        EXPECT_EQ(fw::SourceOpener::HasDatExtension(c.path), c.dat) << c.path;
    }
}

TEST_F(SourceOpenerTest, FileStatusAnswers)
{
    EXPECT_TRUE(fw::IsRegularFile(Path("clip.mp4")));
    EXPECT_FALSE(fw::IsRegularFile(Path("pipe.mp4")));
    EXPECT_TRUE(fw::IsFolder(Path("folder.mp4")));
    EXPECT_FALSE(fw::PathExists(Path("missing.mp4")));
    ::symlink(Path("missing.mp4").c_str(), Path("dangling").c_str());
    // The link is there but its target is not: PathExists follows the link and finds nothing,
    // LinkExists looks at the link itself.
    EXPECT_FALSE(fw::PathExists(Path("dangling")));
    EXPECT_TRUE(fw::LinkExists(Path("dangling")));
    ::symlink(Path("clip.mp4").c_str(), Path("link.mp4").c_str());
    // Sameness is about the file reached, not its path or content: a link and its target are the
    // same, while two clips made with the same settings are not. A missing file is not even the
    // same as itself, since there is nothing to compare.
    EXPECT_TRUE(fw::IsSameFile(Path("link.mp4"), Path("clip.mp4")));
    EXPECT_FALSE(fw::IsSameFile(Path("clip.mp4"), Path("http:clip.mp4")));
    EXPECT_FALSE(fw::IsSameFile(Path("missing.mp4"), Path("missing.mp4")));
    EXPECT_FALSE(fw::PathExists(""));
}

} // namespace

// The file status helpers and the opener's first check ask the file system the same question:
// every kind of thing a path can name gets the same answer from both.
TEST_F(SourceOpenerTest, PathChecksAnswerAlikeForEveryKindOfPath)
{
    // Written first and locked after, since a file without permissions could not be opened for
    // writing by an ordinary user.
    std::ofstream(Path("locked.txt")) << "no one may read this\n";
    ::chmod(Path("locked.txt").c_str(), 0);
    ::mkdir(Path("shut").c_str(), 0700);
    // The same order for the folder: once it is shut, an ordinary user can neither create nor look
    // up anything inside it.
    std::ofstream(Path("shut/inside.txt")) << "behind a folder no one may search\n";
    ::chmod(Path("shut").c_str(), 0);
    // A link may be made before its target exists, which lets loop-a and loop-b point at each
    // other. Following either never arrives at a file, so the system gives up with an error.
    for (const auto& [link, target] : {std::pair{"to-clip", "clip.mp4"}, {"to-folder", "folder.mp4"},
                                       {"to-pipe", "pipe.mp4"}, {"to-nothing", "missing.mp4"},
                                       {"loop-a", "loop-b"}, {"loop-b", "loop-a"}})
        ::symlink(Path(target).c_str(), Path(link).c_str());
    // Only the owner of every file reaches into a folder without search permission.
    const bool everyone = ::geteuid() == 0;

    // What is found after following links. Missing also covers what cannot be reached: a dangling
    // link, a loop, a path that runs through a plain file, or one behind the shut folder.
    // EmptyFile stands apart because the opener refuses it, though it is still a regular file.
    enum class Kind { Missing, File, EmptyFile, Folder, Other };
    const struct {
        std::string path;
        Kind kind;
        bool link;
    } cases[] = {
        {Path("notes.txt"), Kind::File, false},
        {Path("empty.mp4"), Kind::EmptyFile, false},
        {Path("locked.txt"), Kind::File, false},   // unreadable, still a file
        {Path("folder.mp4"), Kind::Folder, false},
        {Path("pipe.mp4"), Kind::Other, false},
        {"/dev/null", Kind::Other, false},
        {Path("to-clip"), Kind::File, true},
        {Path("to-folder"), Kind::Folder, true},
        {Path("to-pipe"), Kind::Other, true},
        {Path("to-nothing"), Kind::Missing, true},
        {Path("loop-a"), Kind::Missing, true},
        {Path("missing.mp4"), Kind::Missing, false},
        {Path("missing/clip.mp4"), Kind::Missing, false},
        {Path("notes.txt/clip.mp4"), Kind::Missing, false},
        {Path("shut/inside.txt"), everyone ? Kind::File : Kind::Missing, false},
        {"", Kind::Missing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fw::PathExists(c.path), c.kind != Kind::Missing);
        // A link counts even when it leads nowhere, so "loop-a" is true here and false for
        // PathExists. "shut/inside.txt" is false for both unless run as root, because the folder
        // stops the lookup before the name is reached.
        EXPECT_EQ(fw::LinkExists(c.path), c.kind != Kind::Missing || c.link);
        EXPECT_EQ(fw::IsRegularFile(c.path), c.kind == Kind::File || c.kind == Kind::EmptyFile);
        EXPECT_EQ(fw::IsFolder(c.path), c.kind == Kind::Folder);
        EXPECT_EQ(fw::FileIdOf(c.path).has_value(), c.kind != Kind::Missing);

        ffmpeg::InputFormatContextPtr input;
        const fw::SourceError error = fw::SourceOpener::Open(c.path, input).error;
        switch (c.kind) {
        case Kind::Missing: EXPECT_EQ(error, fw::SourceError::Missing); break;
        case Kind::EmptyFile: EXPECT_EQ(error, fw::SourceError::Empty); break;
        case Kind::Folder:
        case Kind::Other: EXPECT_EQ(error, fw::SourceError::NotAFile); break;
        case Kind::File:   // past the checks: it is read (and is no media)
            // No single answer fits every file of this kind: "to-clip" leads to real media,
            // "notes.txt" does not, and "locked.txt" can be read by root alone. So only the
            // answers of the path checks are ruled out.
            EXPECT_NE(error, fw::SourceError::Missing);
            EXPECT_NE(error, fw::SourceError::NotAFile);
            EXPECT_NE(error, fw::SourceError::Empty);
            break;
        }
    }
    ::chmod(Path("shut").c_str(), 0700);
}
