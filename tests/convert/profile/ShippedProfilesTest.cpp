// The profiles and option texts the bundle ships.
#include "app/ZunLanguage.h"
#include "convert/profile/CArgOption.h"
#include "convert/profile/CProfileFromFile.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <cstdlib>
#include <memory>
#include <set>

namespace {

// The test environment names the bundle to check. A missing variable is turned into an empty
// string, because getenv then returns null.
wxString Resources()
{
    const char* bundle = std::getenv("FW_TEST_BUNDLE");
    return wxString::FromUTF8(bundle ? bundle : "") + "/Contents/Resources";
}

// A profile that does not bind is reported here but still kept in the result, so the caller's
// count covers every file found.
std::vector<std::unique_ptr<CProfileFromFile>> LoadShipped()
{
    std::vector<std::unique_ptr<CProfileFromFile>> profiles;
    wxArrayString files;
    // Without wxDIR_DIRS in the flags the search stays in this one folder and does not descend.
    wxDir::GetAllFiles(Resources() + "/profile", &files, "*.pf", wxDIR_FILES);
    // Sorting makes the order independent of how the file system lists the folder.
    files.Sort();
    for (const wxString& file : files) {
        auto profile = std::make_unique<CProfileFromFile>();
        EXPECT_TRUE(profile->SetProfileFile(file)) << file;
        profiles.push_back(std::move(profile));
    }
    return profiles;
}

// Checks that an option string is a sequence of "-name" (a switch) or "-name "value"" parts,
// each followed by blanks, with names of the option table that may be passed. Returns the
// names met, or a failure text in `error`.
std::vector<wxString> ParseOptionString(const wxString& options, wxString& error)
{
    // On a failure the names met so far are returned. A good string leaves `error` as it was, so
    // the caller has to pass it in empty.
    std::vector<wxString> names;
    size_t pos = 0;
    const size_t length = options.length();
    while (pos < length) {
        if (options[pos] == ' ') {
            ++pos;
            continue;
        }
        if (options[pos] != '-') {
            error = "expected '-' at " + std::to_string(pos);
            return names;
        }
        size_t end = options.find(' ', pos);
        // Even the last option needs a blank behind its name, which holds for switches too.
        if (end == wxString::npos) {
            error = "option without a blank after it";
            return names;
        }
        // For "-ab " starting at 0 the blank is at 3, so two characters from position 1 are taken.
        const wxString name = options.Mid(pos + 1, end - pos - 1);
        const _ArgOptionDef* def = CArgOption::GetArgOption(name);
        // The lookup gives null for a name the table does not have, so this is tested before the
        // flags are read.
        if (!def || (def->flags & ARGOPT_NOT_PASSED)) {
            error = "not an option to pass: " + name;
            return names;
        }
        names.push_back(name);
        // This steps over exactly one blank, so a value has to open its quote right there; further
        // blanks are only skipped between options.
        pos = end + 1;
        if (def->flags & ARGOPT_SWITCH)
            continue;
        if (pos >= length || options[pos] != '"') {
            error = "no quoted value after -" + name;
            return names;
        }
        const size_t close = options.find('"', pos + 1);
        // The value ends at the next quote, with no escapes, and must not be empty. In `-ab "128"
        // ` the quotes are at 4 and 8 and position 9 has to be a blank. The length is compared
        // first so that the index stays inside the string.
        if (close == wxString::npos || close == pos + 1 || close + 1 >= length || options[close + 1] != ' ') {
            error = "bad value after -" + name;
            return names;
        }
        pos = close + 1;
    }
    if (!options.empty() && options.Last() != ' ')
        error = "does not end with a blank";
    return names;
}

} // namespace

TEST(ShippedProfiles, LoadAndGiveWellFormedOptions)
{
    const auto profiles = LoadShipped();
    // This is a lower bound, so more profiles can be added without changing the test, while an
    // empty or wrong folder stops it.
    ASSERT_GE(profiles.size(), 13u);
    std::set<wxString> formats;
    std::set<wxString> extensions;
    bool formatDiffersFromExtension = false;
    bool hasReadOnlyOption = false;
    bool hasIpod = false;
    for (const auto& profile : profiles) {
        // Adds the file name to each failure in this round, as the checks themselves do not say
        // which profile they look at.
        SCOPED_TRACE(profile->GetFilename().ToStdString());
        EXPECT_FALSE(profile->GetProfileName(true).empty());
        EXPECT_FALSE(profile->GetFormatString().empty());
        EXPECT_FALSE(profile->GetDefExt().empty());
        EXPECT_FALSE(profile->GetProfileShortName().empty());
        EXPECT_TRUE(profile->IsSysProfile());
        EXPECT_NE(profile->GetString("Main", "name_deu"), "");
        formats.insert(profile->GetFormatString());
        extensions.insert(profile->GetDefExt());
        // This and the other flags gather over all profiles and are checked after the loop,
        // because it is enough that one profile has the property.
        formatDiffersFromExtension |= profile->GetFormatString() != profile->GetDefExt();
        hasIpod |= profile->GetProfileName(true).Lower().Contains("ipod");

        // Trimming needs both times; a profile converts its whole source unless trimmed.
        EXPECT_EQ(profile->GetVal("ss"), "00:00:00");
        EXPECT_EQ(profile->GetVal("t"), "Full");
        EXPECT_EQ(profile->GetStartTime(), 0);
        EXPECT_EQ(profile->GetDuration(), 0);

        for (size_t i = 0; i < profile->GetOptionCount(); ++i) {
            const _ArgOptionVal* val = profile->GetArgOptionVal(i);
            hasReadOnlyOption |= (val->GetFlags() & ARGOPT_READONLY) != 0;
            const OptionValueList& offered = val->GetList();
            // Whether an option offers a list is a property of the option table, so the table's
            // flags are asked here and not those of the profile, which carry the read-only mark.
            if (val->GetTableFlags() & (ARGOPT_LIST | ARGOPT_LIST_CUSTOM)) {
                EXPECT_FALSE(offered.empty()) << val->GetName();
            }
            // Where values are offered, the preset value must be one of them. Options with free
            // text or without a value have nothing to compare.
            if (!offered.empty() && !val->GetValue().empty()) {
                EXPECT_NE(std::find(offered.begin(), offered.end(), val->GetValue()), offered.end())
                    << val->GetName() << " = " << val->GetValue() << " is not offered";
            }
        }

        const wxString options = profile->GetOptionString();
        wxString error;
        const std::vector<wxString> names = ParseOptionString(options, error);
        EXPECT_EQ(error, "") << options;
        // CmpNoCase returns 0 for equal text. A profile with vn set to true has no video, so its
        // options must contain vn and no vcodec; for the others it is the reverse. An audio codec
        // is required of both kinds.
        const bool audioOnly = profile->GetVal("vn").CmpNoCase("true") == 0;
        EXPECT_NE(std::find(names.begin(), names.end(), "acodec"), names.end()) << options;
        EXPECT_EQ(std::find(names.begin(), names.end(), "vcodec") != names.end(), !audioOnly) << options;
        EXPECT_EQ(std::find(names.begin(), names.end(), "vn") != names.end(), audioOnly) << options;

        std::unique_ptr<CProfile> clone(profile->Clone());
        // Nothing was changed in this profile, so a clone built from the file's values must give
        // the same text.
        EXPECT_EQ(clone->GetOptionString(), options);
    }
    for (const char* format : {"mp4", "psp", "avi", "vcd", "dvd", "3gp", "flv", "asf", "mov", "mp3", "wav"})
        EXPECT_EQ(formats.count(format), 1u) << format;
    for (const char* ext : {"m4a", "m4v", "wmv", "mpg"})
        EXPECT_EQ(extensions.count(ext), 1u) << ext;
    EXPECT_TRUE(formatDiffersFromExtension);
    EXPECT_TRUE(hasReadOnlyOption);
    EXPECT_TRUE(hasIpod);
}

// The walk over arg_opt ends at the entry whose name is null, so an option newly added to the
// table is checked without touching this test.
TEST(ShippedProfiles, EveryOptionHasItsTexts)
{
    for (const char* language : {"English", "German"}) {
        g_language.Init(Resources(), language);
        // If the language were not active, the loop below would check the texts of a different
        // one.
        ASSERT_EQ(g_language.GetLanguage(), language);
        for (int i = 0; arg_opt[i].name; ++i) {
            const wxString name = arg_opt[i].name;
            EXPECT_FALSE(CArgOption::GetOptionTitle(name).empty()) << language << " " << name;
            // A commentId of 0 marks an option without a comment text, so none is demanded.
            if (arg_opt[i].commentId != 0) {
                EXPECT_FALSE(CArgOption::GetOptionComments(name).empty()) << language << " " << name;
            }
        }
    }
    // German was the last language of the loop and is still active. The same call then gives the
    // English title after Init, so titles follow the language at the time of the call. Ending in
    // English also leaves the shared g_language that way.
    EXPECT_EQ(CArgOption::GetOptionTitle("vcodec"), wxString::FromUTF8("Videocodec"));
    g_language.Init(Resources(), "English");
    EXPECT_EQ(CArgOption::GetOptionTitle("vcodec"), "Video codec");
}
