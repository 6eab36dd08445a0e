// The converter option table and CArgOption's lookups.
#include "convert/profile/CArgOption.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

// Pins the converter option table to literal expectations: the order and spelling of its names,
// flag words, text numbers, defaults and choice lists. The position of an entry doubles as its ID,
// so CArgOption's lookups are checked both by name and by index, along with their answers for
// names and positions that don't exist. The loops over arg_opt rely on its closing entry with a
// null name, just as the choice lists end in a null pointer.
int ListLength(const char* const* list)
{
    int count = 0;
    // A null list counts as 0, and so does a list whose first entry is the terminator. Where that
    // difference matters, the pointer itself has to be tested, as LookupEdgeCases does for "t" and
    // "nosuch".
    while (list && list[count])
        ++count;
    return count;
}

} // namespace

// An option inserted or removed in the middle shifts the ID of every later one, so this list has
// to change together with the table.
TEST(ArgOptionTable, HasAllOptionsInEngineOrder)
{
    const std::vector<std::string> expected = {
        "t", "ss", "copyts", "v", "target", "hq", "bitexact", "title", "author", "copyright",
        "comment", "timestamp", "album", "genre", "composer", "origaritist", "url", "encodedby",
        "year", "id3v1", "id3v2", "itsoffset", "vismv", "benchmark", "dump", "hex", "re", "loop",
        "threads", "vsync", "async", "vcodec", "standard", "s", "b", "maxrate", "minrate",
        "bufsize", "r", "aspect", "pix_fmt", "croptop", "cropbottom", "cropleft", "cropright",
        "padtop", "padbottom", "padleft", "padright", "padcolor", "bt", "sameq", "pass",
        "passlogfile", "deinterlace", "acodec", "ab", "ar", "ac", "an", "g", "intra", "vn",
        "qscale", "qmin", "qmax", "lmin", "lmax", "mbqmin", "mbqmax", "qdiff", "qblur", "qcomp",
        "rc_init_cplx", "b_qfactor", "i_qfactor", "b_qoffset", "i_qoffset", "ibias", "pbias",
        "rc_eq", "rc_override", "me", "dct_algo", "idct_algo", "me_threshold", "mb_threshold",
        "er", "ec", "bf", "mbd", "mbcmp", "ildctcmp", "subcmp", "cmp", "precmp", "preme",
        "lumi_mask", "dark_mask", "scplx_mask", "tcplx_mask", "p_mask", "4mv", "obmc", "lf",
        "part", "bug", "ps", "error", "strict", "ildct", "ilme", "psnr", "vstats", "vhook", "aic",
        "aiv", "umv", "ssm", "alt", "qprd", "cbp", "trell", "cgop", "scan_offset", "qpel",
        "intra_matrix", "inter_matrix", "top", "nr", "qns", "sc_threshold", "me_range", "dc",
        "coder", "context", "pred"};
    // Checks the literal list itself before it is trusted; the terminator test after the loop uses
    // the same count as its index.
    ASSERT_EQ(expected.size(), 137u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(CArgOption::GetOptionName(static_cast<int>(i)).ToStdString(), expected[i]) << i;
        // The reverse lookup also rules out duplicates: a name standing at two positions could
        // return only one ID and would fail at the other.
        EXPECT_EQ(CArgOption::GetOptionID(expected[i]), static_cast<int>(i));
    }
    // Entries 0 to 136 are options, so index 137 must hold the terminator. Loops that stop at a
    // null name would otherwise run past the table.
    EXPECT_EQ(arg_opt[137].name, nullptr);
}

TEST(ArgOptionTable, LookupEdgeCases)
{
    // Names are matched with regard to case: "S" finds nothing although "s" is an option.
    EXPECT_EQ(CArgOption::GetArgOption(wxString("S")), nullptr);
    ASSERT_NE(CArgOption::GetArgOption(wxString("s")), nullptr);
    EXPECT_EQ(CArgOption::GetOptionName(136), "pred");
    // 137 is the terminator's own index, 1000 lies beyond the table and -1 before it. Each must
    // give an empty name, not a read through a null or stray pointer.
    EXPECT_EQ(CArgOption::GetOptionName(137), "");
    EXPECT_EQ(CArgOption::GetOptionName(1000), "");
    EXPECT_EQ(CArgOption::GetOptionName(-1), "");
    EXPECT_EQ(CArgOption::GetArgOption(137), nullptr);
    EXPECT_EQ(CArgOption::GetArgOption(-1), nullptr);
    EXPECT_STREQ(CArgOption::GetArgOption(0)->name, "t");
    // The ID for an unknown name is -1, which GetOptionName and GetArgOption above answer with an
    // empty name and null, so a failed lookup can be passed on to them.
    EXPECT_EQ(CArgOption::GetOptionID("nosuch"), -1);
    EXPECT_EQ(CArgOption::GetOptionID(""), -1);
    // An empty default is also what an unknown name yields below, so an empty result doesn't tell
    // whether the option exists.
    EXPECT_EQ(CArgOption::GetOptionDefVal("acodec"), "");
    EXPECT_EQ(CArgOption::GetOptionDefVal("padcolor"), "000000");
    EXPECT_EQ(CArgOption::GetOptionDefVal("nosuch"), "");
    EXPECT_TRUE(CArgOption::HasFlag("standard", 0x10000000));
    EXPECT_TRUE(CArgOption::HasFlag("standard", 0x2000));
    EXPECT_FALSE(CArgOption::HasFlag("standard", ARGOPT_SWITCH));
    // The mask -1 has all bits set, so even one stray flag reported for an unknown name would show
    // up.
    for (int mask : {0x1, 0x2000, 0x10000000, -1})
        EXPECT_FALSE(CArgOption::HasFlag("nosuch", mask)) << mask;
    const char* const* ab = CArgOption::GetListVal("ab");
    // Stops the test if the length differs, because ab[15] would then read past the last entry.
    ASSERT_EQ(ListLength(ab), 16);
    EXPECT_STREQ(ab[15], "448");
    const char* const* t = CArgOption::GetListVal("t");
    // "t" has a list with no entries, while an unknown name has no list at all. Callers must
    // handle both.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t[0], nullptr);
    EXPECT_EQ(CArgOption::GetListVal("nosuch"), nullptr);
    // Texts come from the language tables; an unknown name has none.
    EXPECT_EQ(CArgOption::GetOptionTitle("nosuch"), "");
    EXPECT_EQ(CArgOption::GetOptionComments("nosuch"), "");
}

TEST(ArgOptionTable, FlagsByWord)
{
    struct Case {
        uint32_t flags;
        std::vector<const char*> names;
    };
    // Each row holds a complete flag word, compared for equality, so an extra bit fails as surely
    // as a missing one. For example, 0x2001 is 0x2000 together with 0x1. The rows are a selection:
    // a flag change in an unlisted option such as "qmin" goes unnoticed here.
    const std::vector<Case> cases = {
        {0x0, {"v"}},
        {0x1, {"copyts", "hq"}},
        {0x2001, {"sameq", "vn"}},
        {0x2080, {"passlogfile"}},
        {0x1000, {"vismv", "threads", "ps", "error"}},
        {0x1001, {"bitexact", "benchmark", "dump", "hex", "re", "loop"}},
        {0x1002, {"vsync", "async"}},
        {0x3000, {"g", "rc_eq", "me_range", "vhook", "inter_matrix"}},
        {0x3001, {"deinterlace", "qprd", "cbp", "qpel"}},
        {0x3002, {"dc", "coder", "context", "pred"}},
        {0x4001, {"an"}},
        {0x8000, {"t", "ss", "itsoffset"}},
        {0x8080, {"timestamp"}},
        {0x10001, {"id3v1", "id3v2"}},
        {0x10002, {"year"}},
        {0x202000, {"vcodec"}},
        {0x203000, {"pix_fmt"}},
        {0x204000, {"acodec", "ac"}},
        {0x400000, {"target"}},
        {0x402000, {"s", "b", "r"}},
        {0x404000, {"ab", "ar"}},
        {0x10202000, {"standard"}},
        {0x20010080, {"title", "author", "copyright", "comment", "album", "composer", "origaritist", "url", "encodedby"}},
        {0x20210000, {"genre"}},
        {0x2000, {"maxrate", "bufsize", "aspect", "croptop", "padcolor", "bt", "pass"}},
    };
    for (const Case& c : cases) {
        for (const char* name : c.names) {
            const _ArgOptionDef* def = CArgOption::GetArgOption(wxString(name));
            // The pointer is dereferenced next, so a missing name has to end the test here.
            ASSERT_NE(def, nullptr) << name;
            EXPECT_EQ(def->flags, c.flags) << name;
        }
    }
    // No option of the table is read-only; only profile files make options so.
    for (int i = 0; arg_opt[i].name; ++i)
        EXPECT_EQ(arg_opt[i].flags & ARGOPT_READONLY, 0u) << arg_opt[i].name;
}

TEST(ArgOptionTable, TextNumbers)
{
    struct Case {
        const char* name;
        int title;
        int comment;
    };
    // Many comment numbers lie 200 above the title number, as 300 and 500 for "t", but "album" has
    // 185 and 186, and "qprd" has 614 with 0. Neither number can therefore be computed from the
    // other.
    const Case cases[] = {
        {"t", 300, 500}, {"bitexact", 306, 506}, {"title", 310, 510}, {"timestamp", 314, 514},
        {"album", 185, 186}, {"genre", 187, 188}, {"id3v2", 201, 202}, {"itsoffset", 315, 515},
        {"alt", 413, 613}, {"qprd", 614, 0}, {"cbp", 615, 0}, {"trell", 416, 616}, {"pred", 430, 630},
    };
    for (const Case& c : cases) {
        const _ArgOptionDef* def = CArgOption::GetArgOption(wxString(c.name));
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->titleId, c.title) << c.name;
        EXPECT_EQ(def->commentId, c.comment) << c.name;
    }
    // Every title number is used once.
    std::set<int> titles;
    // insert().second is false when the number is already in the set. Comment numbers are left out
    // of this check because "qprd" and "cbp" share 0.
    for (int i = 0; arg_opt[i].name; ++i)
        EXPECT_TRUE(titles.insert(arg_opt[i].titleId).second) << arg_opt[i].name;
}

TEST(ArgOptionTable, DefaultsAndLists)
{
    // With a listLength of 0, first and last are never read and stay null.
    struct Case {
        const char* name;
        const char* def;
        int listLength;
        const char* first;
        const char* last;
    };
    // A default need not come from the list: "pix_fmt" defaults to "Auto" without any choices, and
    // "ar" has five choices but an empty default.
    const Case cases[] = {
        {"t", "Full", 0, nullptr, nullptr},
        {"ss", "00:00:00", 0, nullptr, nullptr},
        {"threads", "1", 0, nullptr, nullptr},
        {"standard", "Auto", 3, "Auto", "PAL"},
        {"s", "Auto", 9, "Auto", "320x240"},
        {"b", "Auto", 1, "Auto", "Auto"},
        {"r", "Auto", 1, "Auto", "Auto"},
        {"aspect", "Auto", 1, "Auto", "Auto"},
        {"pix_fmt", "Auto", 0, nullptr, nullptr},
        {"vcodec", "", 18, "mpeg4", "zlib"},
        {"acodec", "", 11, "ac3", "pcm_u8"},
        {"ab", "Auto", 16, "Auto", "448"},
        {"ar", "", 5, "8000", "22050"},
        {"ac", "", 2, "1 (Mono)", "2 (Stereo)"},
        {"genre", "", 126, "Blues", "Dance Hall"},
        {"cropright", "0", 0, nullptr, nullptr},
        {"padleft", "0", 0, nullptr, nullptr},
        {"pass", "1", 0, nullptr, nullptr},
        {"bt", "Auto", 0, nullptr, nullptr},
        {"title", "", 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CArgOption::GetOptionDefVal(c.name), c.def) << c.name;
        const char* const* list = CArgOption::GetListVal(c.name);
        // Guards the indexing below, where the last entry is taken from listLength - 1.
        ASSERT_EQ(ListLength(list), c.listLength) << c.name;
        if (c.listLength > 0) {
            EXPECT_STREQ(list[0], c.first) << c.name;
            EXPECT_STREQ(list[c.listLength - 1], c.last) << c.name;
        }
    }
    const char* const* genre = CArgOption::GetListVal("genre");
    // The number is the entry's index in the list, so reordering the genres breaks this even if
    // length and ends stay the same. The loop above has already asserted 126 entries, which keeps
    // the highest index used, 123, in range.
    const std::vector<std::pair<int, const char*>> genres = {
        {7, "Hip-Hop"}, {29, "Jazz+Funk"}, {67, "Psychadelic"}, {78, "Rock & Roll"},
        {79, "Hard Rock"}, {80, "Folk"}, {85, "Bebob"}, {90, "Avantgarde"}, {123, "A capella"}};
    for (const auto& [number, name] : genres)
        EXPECT_STREQ(genre[number], name) << number;
}
