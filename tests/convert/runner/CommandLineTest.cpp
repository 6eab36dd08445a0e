/*
 * Checks how one command text becomes an argument list and how a value is quoted so that it
 * survives this. Split first finds the program, whose path may contain unquoted blanks, and then
 * cuts the rest by quoting rules. Quote is the inverse for a single argument, which is tested by
 * sending its result through Split. One test creates a real file, because the choice of the
 * program path depends on what exists on disk. The last test covers the conversion of text to file
 * system bytes.
 */
#include "convert/runner/CommandLineText.h"
#include "app/FileSystemPath.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::vector<wxString> Strings(std::initializer_list<const char*> items)
{
    std::vector<wxString> out;
    for (const char* item : items)
        out.push_back(wxString::FromUTF8(item));
    return out;
}

struct SplitCase {
    const char* command;
    std::vector<wxString> expected;
};

// A program path runs up to a "/tezo" that ends it, so the blank in "/App Folder" does not split
// it. In the arguments both kinds of quotes group text, a backslash takes the next character as it
// is, and a closing quote ends the argument: "a b"c gives two. A pair of empty quotes is an empty
// argument. A vertical tab separates outside quotes but is kept inside them.
TEST(CommandLineSplit, FollowsTheQuotingRules)
{
    const SplitCase cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"/App Folder/Framewell.app/Contents/MacOS/tezo -@ -y",
         Strings({"/App Folder/Framewell.app/Contents/MacOS/tezo", "-@", "-y"})},
        {"/a/tezo", Strings({"/a/tezo"})},
        {"  /a/tezo -y", Strings({"/a/tezo", "-y"})},
        {"/a/tezo  -b  128 ", Strings({"/a/tezo", "-b", "128"})},
        {"/a/tezo -i \"/my clips/a b.avi\" \"/out/a b.mp4\"",
         Strings({"/a/tezo", "-i", "/my clips/a b.avi", "/out/a b.mp4"})},
        {"/a/tezo 'single quoted' \"it's\"", Strings({"/a/tezo", "single quoted", "it's"})},
        {"/a/tezo \"C:\\\\dir\\\\x\" \"q\\\"uote\"", Strings({"/a/tezo", "C:\\dir\\x", "q\"uote"})},
        {"/a/tezo \"back\\slash\"", Strings({"/a/tezo", "backslash"})},
        {"/a/tezo a\\ b", Strings({"/a/tezo", "a b"})},
        {"/a/tezo one two\\", Strings({"/a/tezo", "one"})},
        {"/a/tezo \"a b\"c", Strings({"/a/tezo", "a b", "c"})},
        {"/a/tezo \"unterminated quote", Strings({"/a/tezo", "unterminated quote"})},
        {"/a/tezo \"\" x", Strings({"/a/tezo", "", "x"})},
        {"/a/tezo\t-t\n0.00\r\n-r\v25\f", Strings({"/a/tezo", "-t", "0.00", "-r", "25"})},
        {"/a/tezo -title \"a\x0B" "b\"", Strings({"/a/tezo", "-title", "a\x0B" "b"})},
        // "/tezo" must end a path: "/tezos" or "/tezo.d" are folders on the way.
        {"/x/tezos/b/tezo -y", Strings({"/x/tezos/b/tezo", "-y"})},
        {"/x/tezo.d/b/tezo -y", Strings({"/x/tezo.d/b/tezo", "-y"})},
        // Without an engine path the first argument is the program.
        {"\"/bin/my tool\" -v", Strings({"/bin/my tool", "-v"})},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(fw::CommandLineText::Split(wxString::FromUTF8(c.command)), c.expected) << c.command;
}

// The folder "tezo more" contains "/tezo" followed by a blank, so by its text alone the path could
// end at "tezo/tezo". No such file exists, so the search has to go on to the real engine.
TEST(CommandLineSplit, FindsTheEngineBelowAFolderNamedTezo)
{
    namespace fs = std::filesystem;
    const fs::path root = fwtest::ScratchDir("command-line-tezo-folder");
    const fs::path macos = root / "tezo" / "tezo more" / "Framewell.app" / "Contents" / "MacOS";
    fs::create_directories(macos);
    // The unnamed stream is closed at the end of this statement, so the file is on disk before
    // Split looks for it.
    std::ofstream(macos / "tezo") << "engine";

    const wxString exe = wxString::FromUTF8((macos / "tezo").string());
    EXPECT_EQ(fw::CommandLineText::Split(exe + " -@ -y \"/in/tezo x.avi\""),
              (std::vector<wxString>{exe, "-@", "-y", "/in/tezo x.avi"}));
    // With no such file, the first path that ends in "/tezo" is taken (the launch then fails).
    const wxString missing = wxString::FromUTF8((root / "nowhere").string());
    EXPECT_EQ(fw::CommandLineText::Split(missing + "/tezo /b/tezo -y").front(), missing + "/tezo");
}

// The value sits between "-i" and "x", so an argument that is split or swallows its neighbour
// shows up in the count. "trailing\" is such a risk: unless its backslash is escaped, it would
// hide the closing quote.
TEST(CommandLineQuote, SplittingGivesTheTextBack)
{
    const char* texts[] = {
        "plain", "", "with blank", "two  blanks", "tab\there", "new\nline", "quote\"inside",
        "it's", "back\\slash", "trailing\\", "\\\\server\\share", "$HOME and `cmd` and $(x)",
        "-leading-dash", "Ünïcødé 日本語.avi", "\"", "'", "*?[a]", "a\x0B" "b",
    };
    for (const char* text : texts) {
        const wxString value = wxString::FromUTF8(text);
        const std::vector<wxString> argv =
            fw::CommandLineText::Split("/a/tezo -i " + fw::CommandLineText::Quote(value) + " x");
        ASSERT_EQ(argv.size(), 4u) << text;
        EXPECT_EQ(argv[2], value) << text;
        EXPECT_EQ(argv[3], "x") << text;
    }
}

// The composed letter stays composed: Ä is U+00C4 and becomes the two bytes C3 84, and 日 is U+65E5
// and becomes the three bytes E6 97 A5.
TEST(CommandLineEncoding, NonAsciiBecomesUtf8Bytes)
{
    EXPECT_EQ(fw::ToFileSystem(wxString::FromUTF8("Ä日")), "\xC3\x84\xE6\x97\xA5");
    EXPECT_EQ(fw::ToFileSystem("plain"), "plain");
    EXPECT_EQ(fw::ToFileSystem(""), "");
}

} // namespace
