// The file types the conversion list takes: the open dialog's filters and the drop filter.
#include "convert/jobs/MediaFileFilter.h"
#include <gtest/gtest.h>
#include <wx/arrstr.h>

#include <fnmatch.h>

// The text after the file name's last dot has to equal a supported type as a whole: "mo" isn't
// "mov", and "avi.part" counts as "part". Paths such as "/m/Files(" and "/m/clip.Supported Files"
// check that words from the filters' labels are not taken for types.
TEST(MediaFileFilterTest, DropsAreTakenByExactExtensionIgnoringCase)
{
    const struct {
        const char* path;
        bool taken;
    } cases[] = {
        {"/m/clip.mov", true},          {"/m/clip.MOV", true},
        {"/m/clip.AVI", true},          {"/m/clip.Mp4", true},
        {"/m/song.mp3", true},          {"/m/track.dat", true},
        {"/m/clip.avi.part", false},    {"/m/clip.mo", false},
        {"/m/clip.ovi", false},         {"/m/README", false},
        {"/m/name.", false},            {"/m/VIDEO_TS/VTS_01_0.IFO", true},
        {"/m/dvd/vts_01_0.ifo", true},  {"/m/VIDEO_TS/VTS_01_0.BUP", false},
        {"/m/movies.avi/clip", false},  {"/m/Files(", false},
        {"/m/clip.Supported Files", false}, {"", false},
        // A hidden file's only '.' begins its extension; only the last '.' counts.
        {"/m/.mp4", true},              {"/m/.hidden.MKV", true},
        {"/m/a.b.c.mp3", true},         {"/m/clip.mp4.", false},
        {"/m/dir.mp4/", false},         {"/m/Grüße.Mov", true},
        {"/m/clip.møv", false},         {"mp4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::IsSupportedMediaFile(wxString::FromUTF8(c.path)), c.taken) << c.path;
}

TEST(MediaFileFilterTest, TheOpenDialogFiltersAreOneTable)
{
    // 27 pairs make 54 fields, and 54 fields have 53 bars between them. A new filter adds two
    // bars, so the number below changes with the table.
    const size_t bars = szFilter.Freq('|');
    EXPECT_EQ(bars, 53u);   // 27 label|pattern pairs
    // The last pattern is a bare star, which also shows files without an extension.
    EXPECT_TRUE(szFilter.EndsWith("|*"));
    // Every type of a filter of its own is also a supported type, so the dialog and a drop agree.
    const wxArrayString parts = wxSplit(szFilter, '|', '\0');
    // Labels have even and patterns odd indexes. Index 1 is the combined list, so the walk begins
    // at 3, and the bound ends it at 51 of 54 fields, before the catch-all pattern.
    for (size_t index = 3; index + 2 < parts.size(); index += 2) {
        // Mid(1) drops the star, turning "*.mov" into "/m/clip.mov".
        for (const wxString& pattern : wxSplit(parts[index], ';', '\0'))
            EXPECT_TRUE(fw::IsSupportedMediaFile("/m/clip" + pattern.Mid(1))) << parts[index - 1];
    }
    // Today's containers that the probe and the engine read.
    for (const char* name : {"a.mkv", "a.webm", "a.flv", "a.ts", "a.MTS", "a.m2ts", "a.ogv", "a.oga",
                             "a.opus", "a.flac", "a.dv", "a.m2v", "a.mka"})
        EXPECT_TRUE(fw::IsSupportedMediaFile(name)) << name;
}

// A folder on the path must end in exactly ".app" with a name before it. "my.apples", a bare
// ".app" and "Framewell.App" don't qualify, nor does a file called "trip.app.mp4".
TEST(MediaFileFilterTest, OnlyFilesInsideAnApplicationBundleAreRefused)
{
    const struct {
        const char* path;
        bool refused;
    } cases[] = {
        {"/Applications/Framewell.app/Contents/Resources/demo.mp4", true},
        {"/opt/Other.app/clip.mov", true},
        {"/home/u/my.apples/clip.mp4", false},
        {"/home/u/Videos/trip.app.mp4", false},
        {"/home/u/Videos/.app/clip.mp4", false},
        {"/home/u/Videos/Framewell.App/clip.mp4", false},
        {"/home/u/Videos/clip.mp4", false},
        {"relative/Bundle.app/clip.mp4", true},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::IsInsideAppBundle(c.path), c.refused) << c.path;
}

// In patterns each letter becomes a bracket with both cases while digits, dots and stars stay;
// labels are left alone even where they contain a pattern.
TEST(MediaFileFilterTest, OpenDialogPatternsMatchExtensionsInAnyCase)
{
    const struct {
        const char* wildcard;
        const char* expected;
    } cases[] = {
        {"Movies(*.mov)|*.mov", "Movies(*.mov)|*.[mM][oO][vV]"},
        {"MPEG-4(*.mp4;*.3gp)|*.mp4;*.3gp", "MPEG-4(*.mp4;*.3gp)|*.[mM][pP]4;*.3[gG][pP]"},
        {"A|*.avi|All Files(*.*)|*", "A|*.[aA][vV][iI]|All Files(*.*)|*"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::CaseInsensitiveWildcard(c.wildcard), c.expected) << c.wildcard;

    // The file chooser matches glob patterns: every supported extension, in upper and lower
    // case, is shown by the dialog's "Supported Files" filter.
    const wxString wildcard = fw::CaseInsensitiveWildcard(szFilter);
    // Equal bar counts and an unchanged first label show that labels and patterns still pair up.
    EXPECT_EQ(wildcard.Freq('|'), szFilter.Freq('|'));
    EXPECT_EQ(wildcard.BeforeFirst('|'), szFilter.BeforeFirst('|'));
    const wxArrayString patterns = wxSplit(wildcard.AfterFirst('|').BeforeFirst('|'), ';');
    const wxArrayString plain = wxSplit(szFilter.AfterFirst('|').BeforeFirst('|'), ';');
    // The loop reads both lists with one index, so they must be of the same length.
    ASSERT_EQ(patterns.size(), plain.size());
    for (size_t i = 0; i < patterns.size(); ++i) {
        const wxString extension = plain[i].AfterFirst('.');
        for (const wxString& name : {"clip." + extension.Upper(), "clip." + extension.Lower()}) {
            // fnmatch returns 0 for a match and, without flags, respects case, so only the
            // brackets can make both spellings fit.
            EXPECT_EQ(fnmatch(patterns[i].utf8_str(), name.utf8_str(), 0), 0)
                << patterns[i] << " " << name;
        }
        // A pattern has to cover the whole name, so an added ".part" must prevent the match.
        EXPECT_NE(fnmatch(patterns[i].utf8_str(), ("clip." + extension + ".part").utf8_str(), 0),
                  0);
    }
}
