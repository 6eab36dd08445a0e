// The line handling of a job runner, without a process.
#include "convert/runner/ZunRedir.h"

#include "FakeSinks.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

// Makes the callbacks callable from a test, which can then hand over lines as if a child had
// written them.
class TestRedir : public ZunRedir {
public:
    using ZunRedir::OnChildStarted;
    using ZunRedir::OnChildStdErrWrite;
    using ZunRedir::OnChildStdOutWrite;
};

struct Attached {
    TestRedir redir;
    FakeLogSink log;
    FakeStatusSink status;
    Attached()
    {
        redir.SetLogWnd(&log);
        redir.SetStatusWnd(&status);
    }
};

TEST(RedirLines, TimeLinesSetTheSecondsOnly)
{
    struct Case {
        const char* line;
        double seconds;
    } const cases[] = {
        {"|Time>>> 12.5", 12.5}, {"|Time>>> abc", 0.0},   {"|Time>>> ", 0.0},
        {"|Time>>>  7", 7.0},    {"|Time>>> 3.25s", 3.25}, {"|Time>>> +4", 4.0},
        {"|Time>>> 1e1", 10.0},  {"|Time>>> nan", 0.0},    {"|Time>>> inf", 0.0},
    };
    // A new runner for each case, so that an expected 0.0 or an empty status line cannot be hidden
    // by what the case before left behind.
    for (const Case& c : cases) {
        Attached a;
        a.redir.PrintStdOut(c.line);
        EXPECT_DOUBLE_EQ(a.redir.GetSecondsEncoded(), c.seconds) << c.line;
        EXPECT_TRUE(a.status.Calls().empty()) << c.line;
        EXPECT_TRUE(a.redir.GetLastStatusLine().empty()) << c.line;
    }
}

TEST(RedirLines, TimeLinesIgnoreTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because the text setlocale returns may be overwritten by the next call.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Attached a;
    a.redir.PrintStdOut("|Time>>> 12.5");
    // Restored before the check, so that the decimal comma does not leak into later tests. Under
    // it, a locale-aware parser would stop at the point and read 12.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(a.redir.GetSecondsEncoded(), 12.5);
}

TEST(RedirLines, StatusLinesOfOneTo500CharactersAreShown)
{
    Attached a;
    a.redir.PrintStdOut(wxString('a', 500));
    // One character over the limit: the line is dropped whole, not cut, and like the empty line
    // after it leaves the last status line as it was.
    a.redir.PrintStdOut(wxString('b', 501));
    a.redir.PrintStdOut("");
    EXPECT_EQ(a.redir.GetLastStatusLine(), wxString('a', 500));
    EXPECT_EQ(a.status.Calls(), (std::vector<wxString>{"write:" + wxString('a', 500)}));
    a.redir.PrintStdOut("x");
    EXPECT_EQ(a.redir.GetLastStatusLine(), "x");
}

TEST(RedirLines, ErrorLinesLoseTheirMarker)
{
    struct Case {
        const char* line;
        const char* shown;  // null: nothing reaches the log
    } const cases[] = {
        {"|Warning>>> low bitrate", "add:low bitrate\n"},
        {"|Error>>> no such codec", "add:no such codec\n"},
        {"plain text", "add:plain text\n"},
        {"|Error>>> |Warning>>> twice", "add:|Warning>>> twice\n"},
        {"|Error>>> ", nullptr},
        {"", nullptr},
    };
    // Only the first marker is removed, so a second one stays as text; a line with nothing behind
    // its marker is not logged at all.
    for (const Case& c : cases) {
        Attached a;
        a.redir.PrintStdErr(c.line);
        if (c.shown)
            EXPECT_EQ(a.log.Calls(), (std::vector<wxString>{c.shown})) << c.line;
        else
            EXPECT_TRUE(a.log.Calls().empty()) << c.line;
    }
    // The limit of 500 counts the text behind the marker: the first line has 10 + 500 characters
    // and is still shown, the second has 501 without a marker and is not.
    Attached a;
    a.redir.PrintStdErr("|Error>>> " + wxString('e', 500));
    a.redir.PrintStdErr(wxString('f', 501));
    EXPECT_EQ(a.log.Calls(), (std::vector<wxString>{"add:" + wxString('e', 500) + "\n"}));
}

TEST(RedirLines, AtMost200ErrorLinesAreStoredAndShown)
{
    Attached a;
    for (int i = 1; i <= 201; ++i)
        a.redir.OnChildStdErrWrite(wxString::Format("|Error>>> line %d", i));
    const wxArrayString stored = a.redir.GetErrorLines();
    ASSERT_EQ(stored.size(), 200u);
    EXPECT_EQ(stored.back(), "|Error>>> line 200");
    const std::vector<wxString> calls = a.log.Calls();
    ASSERT_EQ(calls.size(), 200u);
    EXPECT_EQ(calls.back(), "add:line 200\n");
}

TEST(RedirLines, ALineHoldingLineEndsCountsAsSeveral)
{
    Attached a;
    // CR LF counts as one line end, so this is three status lines and one time line, each handled
    // as if it had come alone.
    a.redir.OnChildStdOutWrite("one\r\ntwo\rthree\n|Time>>> 9");
    EXPECT_EQ(a.status.Calls(), (std::vector<wxString>{"write:one", "write:two", "write:three"}));
    EXPECT_DOUBLE_EQ(a.redir.GetSecondsEncoded(), 9.0);
    // The second part has no marker but came on standard error, so it counts as an error line too.
    a.redir.OnChildStdErrWrite("|Error>>> a\nb");
    EXPECT_EQ(a.redir.GetErrorLines().size(), 2u);
}

TEST(RedirLines, StartClearsTheJobAndTheSinks)
{
    Attached a;
    a.redir.PrintStdOut("|Time>>> 5");
    a.redir.OnChildStdOutWrite("old status");
    a.redir.OnChildStdErrWrite("|Error>>> old");
    // Called by hand, so no process is started; the empty "write:" expected below is how the
    // status sink is cleared.
    a.redir.OnChildStarted("/a/tezo -y");
    EXPECT_DOUBLE_EQ(a.redir.GetSecondsEncoded(), 0.0);
    EXPECT_TRUE(a.redir.GetLastStatusLine().empty());
    EXPECT_TRUE(a.redir.GetErrorLines().empty());
    EXPECT_EQ(a.log.Calls().back(), "clear");
    EXPECT_EQ(a.status.Calls().back(), "write:");
}

TEST(RedirLines, PrintLogReplaysErrorsThenStatusIntoTheAttachedSinks)
{
    TestRedir redir;
    // These lines arrive before a sink is attached, so the runner has to keep them itself for the
    // replay.
    redir.OnChildStdErrWrite("|Error>>> first");
    redir.OnChildStdErrWrite("|Warning>>> second");
    redir.OnChildStdOutWrite("the status");

    FakeLogSink log;
    FakeStatusSink status;
    redir.PrintLog();  // nothing attached: nothing to call
    redir.SetLogWnd(&log);
    redir.SetStatusWnd(&status);
    redir.PrintLog();
    EXPECT_EQ(log.Calls(), (std::vector<wxString>{"add:first\n", "add:second\n"}));
    EXPECT_EQ(status.Calls(), (std::vector<wxString>{"write:the status"}));

    // After the detach the runner may still take in lines, but the counts of both sinks must stay
    // at 2 and 1.
    redir.SetLogWnd(nullptr);
    redir.SetStatusWnd(nullptr);
    redir.OnChildStdErrWrite("|Error>>> after detach");
    redir.OnChildStdOutWrite("after detach");
    EXPECT_EQ(log.Calls().size(), 2u);
    EXPECT_EQ(status.Calls().size(), 1u);
}

} // namespace
