/*
 * Feeds byte chunks to a LineSplitter and compares the lines its callback delivers, for line ends,
 * decoding and the length limit.
 */
#include "convert/runner/LineSplitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// With finish false, Finish() is left out, which shows what the splitter still holds back.
std::vector<wxString> SplitChunks(const std::vector<std::string>& chunks, bool finish = true)
{
    std::vector<wxString> lines;
    fw::LineSplitter splitter([&lines](const wxString& line) { lines.push_back(line); });
    for (const std::string& chunk : chunks)
        splitter.Feed(chunk.data(), chunk.size());
    if (finish)
        splitter.Finish();
    return lines;
}

TEST(LineSplitter, EndsLinesAtLfCrAndCrLf)
{
    EXPECT_EQ(SplitChunks({"a\nb\rc\r\nd"}), (std::vector<wxString>{"a", "b", "c", "d"}));
    // The CR already ends "a"; the LF that opens the next chunk belongs to it and must not give an
    // empty line.
    EXPECT_EQ(SplitChunks({"a\r", "\nb\n"}), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(SplitChunks({"a\n\nb\r\rc\n"}), (std::vector<wxString>{"a", "", "b", "", "c"}));
    EXPECT_EQ(SplitChunks({"|Time>>> 1", "2.5\n"}), (std::vector<wxString>{"|Time>>> 12.5"}));
}

TEST(LineSplitter, KeepsTheLastLineWithoutLineEndOnlyAtTheEnd)
{
    EXPECT_EQ(SplitChunks({"done\nlast words"}, false), (std::vector<wxString>{"done"}));
    EXPECT_EQ(SplitChunks({"done\nlast words"}), (std::vector<wxString>{"done", "last words"}));
    EXPECT_TRUE(SplitChunks({""}).empty());
}

TEST(LineSplitter, DecodesUtf8AndFallsBackToLatin1)
{
    EXPECT_EQ(SplitChunks({"\xC3\xA9t\xC3\xA9\n"}).front(), wxString::FromUTF8("été"));
    EXPECT_EQ(SplitChunks({"caf\xE9\n"}).front(), wxString::FromUTF8("café"));
}

TEST(LineSplitter, CutsAnOverlongLineButKeepsTheNext)
{
    const std::string huge(fw::LineSplitter::kMaxLineBytes * 3, 'x');
    // Six times the limit arrives in two chunks without a line end; the rest is dropped up to the
    // line feed, so "next" starts clean.
    const std::vector<wxString> lines = SplitChunks({huge, huge, "\nnext\n"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].length(), fw::LineSplitter::kMaxLineBytes);
    EXPECT_EQ(lines[1], "next");
}

} // namespace
