// The field splitter of option lines.
#include "convert/profile/CQStringParser.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Fields are numbered from 1 up to and including GetCount(); number 0 would return the whole text.
std::vector<wxString> Fields(const CQStringParser& parser, bool removeQuotes = false)
{
    std::vector<wxString> fields;
    for (int i = 1; i <= parser.GetCount(); ++i)
        fields.push_back(parser.GetField(i, removeQuotes));
    return fields;
}

} // namespace

// Quotes protect a delimiter but stay in the field, so "x,y",z has two fields, the first with its
// quotes. Empty text still counts as one empty field, and a delimiter at the end adds one more,
// even after a quote that was never closed. Passing 0 as delimiter or quote switches that
// character off.
TEST(QStringParser, Splits)
{
    struct Case {
        const char* text;
        char delimiter;
        char quote;
        std::vector<wxString> fields;
    };
    const std::vector<Case> cases = {
        {"a,b", ',', '"', {"a", "b"}},
        {"a,", ',', '"', {"a", ""}},
        {"", ',', '"', {""}},
        {",a", ',', '"', {"", "a"}},
        {"\"x,y\",z", ',', '"', {"\"x,y\"", "z"}},
        {"\"x,y\"tail,z", ',', '"', {"\"x,y\"tail", "z"}},
        {"a,\"b\"\"c\",d", ',', '"', {"a", "\"b\"\"c\"", "d"}},
        {"\"open,a", ',', '"', {"\"open,a"}},
        {"\"open,a,", ',', '"', {"\"open,a,", ""}},
        {"a,,b", ',', '"', {"a", "", "b"}},
        {"a|b|", '|', 0, {"a", "b", ""}},
        {"a,b", 0, '"', {"a,b"}},
        {"\"q\"", ',', '"', {"\"q\""}},
    };
    for (const Case& c : cases) {
        CQStringParser parser(c.text, c.delimiter, c.quote);
        EXPECT_EQ(parser.GetCount(), static_cast<int>(c.fields.size())) << c.text;
        EXPECT_EQ(Fields(parser), c.fields) << c.text;
        EXPECT_EQ(parser.GetOriginalString(), c.text);
        EXPECT_EQ(parser.GetField(0), c.text);
    }
}

TEST(QStringParser, FieldsOutOfRangeAreEmpty)
{
    CQStringParser parser("a,b", ',', '"');
    EXPECT_EQ(parser.GetField(3), "");
    EXPECT_EQ(parser.GetField(-1), "");
    EXPECT_EQ(parser.GetField(2), "b");
    CQStringParser quoted("\"x,y\",z", ',', '"');
    EXPECT_EQ(quoted.GetField(1, true), "x,y");
}

// Positions count from 1. Inserting at 0 puts the field in front, at 2 makes it the second field,
// and past the end appends it. SetField and DeleteField ignore positions that do not exist, and
// for SetField 0 is one of them.
TEST(QStringParser, EditsRebuildTheWholeText)
{
    CQStringParser parser("a,b", ',', '"');
    parser.AddField("c");
    EXPECT_EQ(parser.GetOriginalString(), "a,b,c");
    parser.InsertField(0, "z");
    EXPECT_EQ(parser.GetOriginalString(), "z,a,b,c");
    parser.InsertField(2, "y");
    EXPECT_EQ(parser.GetOriginalString(), "z,y,a,b,c");
    parser.InsertField(99, "end");
    EXPECT_EQ(parser.GetOriginalString(), "z,y,a,b,c,end");
    parser.SetField(1, "Z");
    parser.SetField(0, "ignored");
    parser.SetField(99, "ignored");
    EXPECT_EQ(parser.GetOriginalString(), "Z,y,a,b,c,end");
    parser.DeleteField(2);
    parser.DeleteField(99);
    EXPECT_EQ(parser.GetOriginalString(), "Z,a,b,c,end");
    EXPECT_EQ(parser.GetCount(), 5);

    int index = 0;
    // Find accepts a part of a field, so "N" matches "end" when case is ignored. The last argument
    // asks for exact case, and a miss sets the index to -1.
    EXPECT_EQ(parser.Find("N", &index, false), "end");
    EXPECT_EQ(index, 5);
    EXPECT_EQ(parser.Find("N", &index, true), "");
    EXPECT_EQ(index, -1);
    EXPECT_EQ(parser.FindExact("z", &index, false), "Z");
    EXPECT_EQ(index, 1);
    EXPECT_EQ(parser.FindExact("z", &index, true), "");
    EXPECT_EQ(index, -1);
    // FindExact compares whole fields, so "en" does not match "end".
    EXPECT_EQ(parser.FindExact("en", &index, false), "");

    parser.Clear();
    // Clearing leaves no field at all, unlike parsing an empty text, which gives one.
    EXPECT_EQ(parser.GetCount(), 0);
    EXPECT_EQ(parser.GetOriginalString(), "");
    // Text, delimiter and quote are all replaced, and the new field count is returned.
    EXPECT_EQ(parser.ResetOriginalString("p;q", ';', 0), 2);
    EXPECT_EQ(parser.GetField(2), "q");
}
