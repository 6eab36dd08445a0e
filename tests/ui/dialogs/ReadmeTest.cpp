// The user guide that Help Contents opens: shipped in the bundle, covering the application's
// topics, and linking only to places that exist.
#include "support/TestEnv.h"
#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <set>

namespace {

// A file that cannot be opened gives an empty string, so the tests report a missing page through
// failed comparisons. The binary mode keeps line ends as stored.
wxString ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

// Collects capture group 1 of each match in page order, with duplicates kept. The pattern needs
// one group and must not match empty text, or the loop would never advance. In <p id="a"><p
// id="b"> the first match starts at 2 and is 7 long, so the search goes on from 9 and finds b.
std::vector<wxString> Matches(const wxString& text, const wxString& pattern)
{
    wxRegEx regex(pattern, wxRE_ADVANCED | wxRE_ICASE);
    std::vector<wxString> found;
    wxString rest = text;
    size_t start = 0, length = 0;
    while (regex.Matches(rest)) {
        found.push_back(regex.GetMatch(rest, 1));
        regex.GetMatch(&start, &length, 0);
        rest = rest.Mid(start + length);
    }
    return found;
}

wxString Resources()
{
    return wxString(fwtest::BundleDir()) + "/Contents/Resources";
}

} // namespace

TEST(ReadmeTest, ShippedInTheBundle)
{
    const wxString shipped = Resources() + "/readme.htm";
    ASSERT_TRUE(wxFileName::FileExists(shipped));
    // The existence check has to come first, because two unreadable files would both read as empty
    // and compare equal.
    EXPECT_EQ(ReadAll(shipped), ReadAll(wxString(fwtest::SourceDir()) + "/resources/readme.htm"));
    const wxString page = ReadAll(shipped);
    EXPECT_TRUE(page.StartsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.Contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(page.Contains("<title>"));
    EXPECT_TRUE(page.Contains("</html>"));
}

TEST(ReadmeTest, CoversWhatAUserNeeds)
{
    const wxString page = ReadAll(Resources() + "/readme.htm");
    const std::vector<wxString> ids = Matches(page, R"re(\sid="([^"]*)")re");
    const std::set<wxString> sections(ids.begin(), ids.end());
    for (const char* topic : {"adding", "profiles", "converting", "pause", "preview", "trim", "dvd",
                              "preferences", "skins", "languages", "outputs"})
        EXPECT_EQ(sections.count(topic), 1u) << topic;
    // The set drops repeated ids, so the two sizes agree only when each id occurs once.
    EXPECT_EQ(ids.size(), sections.size()) << "an id is used twice";
}

TEST(ReadmeTest, LinksOnlyToPlacesThatExist)
{
    const wxString page = ReadAll(Resources() + "/readme.htm");
    const std::vector<wxString> idList = Matches(page, R"re(\sid="([^"]*)")re");
    const std::set<wxString> ids(idList.begin(), idList.end());
    std::vector<wxString> targets = Matches(page, R"re(\shref="([^"]*)")re");
    const std::vector<wxString> sources = Matches(page, R"re(\ssrc="([^"]*)")re");
    targets.insert(targets.end(), sources.begin(), sources.end());
    // Keeps the loop below from passing on a page where next to no links were found.
    ASSERT_GT(targets.size(), 10u);
    for (const wxString& target : targets) {
        SCOPED_TRACE(target.ToStdString());
        ASSERT_FALSE(target.empty());
        if (target.StartsWith("#")) {
            // Without its leading #, "#trim" is looked up as the id "trim".
            EXPECT_EQ(ids.count(target.Mid(1)), 1u) << "no such section";
            continue;
        }
        // Files of the bundle, named relative to the page: no other site, no absolute path.
        EXPECT_FALSE(target.Contains(":")) << "not a file of the bundle";
        EXPECT_FALSE(target.StartsWith("/"));
        EXPECT_FALSE(target.Contains(".."));
        // BeforeFirst returns the whole name when there is no #, and "a.htm#b" is checked as
        // "a.htm".
        EXPECT_TRUE(wxFileName::FileExists(Resources() + "/" + target.BeforeFirst('#')));
    }
}
