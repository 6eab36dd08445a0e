// preferences.ini itself: reading, writing and the rule of what it offers.
#include "PreferencesTestSupport.h"
#include "convert/profile/ProfileOfferFile.h"
#include "support/TestEnv.h"
#include <wx/filename.h>

using fw::ProfileOfferFile;
using namespace preftest;

namespace {

// Decodes the literals as UTF-8, so a name such as "Übersicht.pf" does not depend on the encoding
// of the current locale.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString result;
    for (const char* name : names)
        result.Add(wxString::FromUTF8(name));
    return result;
}

} // namespace

TEST(ProfileOfferFileTest, WritesOneNamePerLineAndReadsThemBack)
{
    const wxString dir = fwtest::ScratchDir("offer-file");
    const wxString path = dir + "/preferences.ini";
    // Starts with a name in the list, since an empty list could not show whether a failed Read had
    // cleared it.
    wxArrayString names = Names({"previous.pf"});
    EXPECT_FALSE(ProfileOfferFile::Read(path, names));
    EXPECT_EQ(names, Names({"previous.pf"}));   // no file: the previous names stay

    const wxArrayString written = Names({"a.pf", "Übersicht.pf", "with blank.pf"});
    ASSERT_TRUE(ProfileOfferFile::Write(path, written));
    EXPECT_EQ(ReadText(path), wxString::FromUTF8("a.pf\nÜbersicht.pf\nwith blank.pf\n"));
    EXPECT_TRUE(ProfileOfferFile::Read(path, names));
    EXPECT_EQ(names, written);

    // An empty list is a valid file of zero bytes. Read then returns true and has to replace the
    // three names still held from the step before, unlike a missing file, where it returns false.
    ASSERT_TRUE(ProfileOfferFile::Write(path, wxArrayString()));
    EXPECT_EQ(ReadText(path), "");
    EXPECT_TRUE(ProfileOfferFile::Read(path, names));
    EXPECT_TRUE(names.empty());

    // Line ends written elsewhere read the same.
    WriteText(path, "a.pf\r\nb.pf\r\n");
    EXPECT_TRUE(ProfileOfferFile::Read(path, names));
    EXPECT_EQ(names, Names({"a.pf", "b.pf"}));

    // A folder that cannot take the file: false, and nothing is left behind.
    EXPECT_FALSE(ProfileOfferFile::Write(dir + "/missing/preferences.ini", written));
    EXPECT_FALSE(wxFileName::DirExists(dir + "/missing"));
}

TEST(ProfileOfferFileTest, WhatIsOffered)
{
    const wxArrayString available = Names({"a.pf", "b.pf", "c.pf"});
    // Stored names restrict the offer only if at least one of them is available. With "x.pf" and
    // "b.pf" stored, b matches and is offered alone; with "x.pf" and "y.pf" nothing matches, so
    // all three stay on offer.
    const struct {
        const char* what;
        wxArrayString stored;
        std::vector<bool> offered;   // a, b, c
    } cases[] = {
        {"nothing stored", Names({}), {true, true, true}},
        {"two named", Names({"c.pf", "a.pf"}), {true, false, true}},
        {"gone names beside one that exists", Names({"x.pf", "b.pf"}), {false, true, false}},
        {"only gone names", Names({"x.pf", "y.pf"}), {true, true, true}},
        {"letter case counts", Names({"A.pf"}), {true, true, true}},
        {"folder parts are no match", Names({"/p/a.pf"}), {true, true, true}},
        {"blank line", Names({""}), {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected value follows from the flags: one false among the three means a
        // restriction. {true, false, true} expects true, {true, true, true} expects false.
        EXPECT_EQ(ProfileOfferFile::Restricts(c.stored, available),
                  c.offered != std::vector<bool>(3, true));
        for (size_t i = 0; i < available.size(); ++i)
            EXPECT_EQ(ProfileOfferFile::IsOffered(available[i], c.stored, available), c.offered[i]) << available[i];
    }
}

TEST(ProfileOfferFileTest, ProfileFilesAreListedByName)
{
    const wxString dir = fwtest::ScratchDir("offer-list");
    // Created out of order, so a sorted result cannot come from creation order. "upper.PF" must be
    // left out too: the extension is matched with its letter case.
    for (const char* name : {"z.pf", "a.pf", "m.pf", "readme.txt", "upper.PF"})
        WriteText(dir + "/" + name, "x");
    // A folder whose name ends in .pf must not be listed as a profile.
    wxFileName::Mkdir(dir + "/folder.pf", 0755);
    const wxArrayString files = ProfileOfferFile::ListProfileFiles(dir);
    // Stops the test here on a wrong count, because the indexing below relies on three entries.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0], dir + "/a.pf");
    EXPECT_EQ(files[1], dir + "/m.pf");
    EXPECT_EQ(files[2], dir + "/z.pf");
    EXPECT_TRUE(ProfileOfferFile::ListProfileFiles(dir + "/missing").empty());
    EXPECT_EQ(ProfileOfferFile::FileNameOf("/x/y/a.pf"), "a.pf");
    EXPECT_EQ(ProfileOfferFile::FileNameOf("a.pf"), "a.pf");
}
