// What a path's name, extension and folder are: one reading for the whole program, answering as
// the toolkit's file names did (the conversion list's columns, base names, last folder) and, for
// a hidden file's leading '.', as the opener, the drop filter and the engine did.
#include "media/PathName.h"

#include <gtest/gtest.h>

namespace {

using fw::LeadingDot;

// The folder comes back without the slash that ends it, except at the root, which would otherwise
// turn into an empty string. A path that ends in a slash has an empty name, so "/Movies/" splits
// into "" and "/Movies", while a path without a slash is all name and has an empty folder.
TEST(PathName, TheNameAndTheFolderSplitAtTheLastSlash)
{
    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } cases[] = {
        {"/Movies/clip.mp4", "clip.mp4", "/Movies"},
        {"/clip.mp4", "clip.mp4", "/"},
        {"clip.mp4", "clip.mp4", ""},
        {"/Movies.old/clip", "clip", "/Movies.old"},
        {"/Movies/", "", "/Movies"},
        {"/Movies//", "", "/Movies"},
        {"/x//y/z.c", "z.c", "/x/y"},   // runs of '/' are one separator
        {"//x.mp4", "x.mp4", "/"},
        {"//", "", "/"},
        {"/", "", "/"},
        {"", "", ""},
        {"./clip.wav", "clip.wav", "."},
        {"/x/../y.c", "y.c", "/x/.."},  // read, not resolved
        {"/Movies/..", "..", "/Movies"},
        {"/Filme/Grüße und Küsse/Ärger.mkv", "Ärger.mkv", "/Filme/Grüße und Küsse"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::FileNameOf(c.path), c.name) << c.path;
        EXPECT_EQ(fw::FolderOf(c.path), c.folder) << c.path;
    }
}

// The two readings part only where the name's last dot is also its first character, as in ".mp4"
// or "."; for "..mov" the last dot is the second one, so both give "mov" and the name ".".
TEST(PathName, TheExtensionFollowsTheNamesLastDot)
{
    // Each reading of a leading '.': extension, name and path without it.
    struct Reading {
        const char* extension;
        const char* name;
        const char* path;
    };
    // The third value keeps the path as written up to the extension's dot, slashes included:
    // "/Movies/.mp4" read as an extension leaves "/Movies/", where the folder would be "/Movies".
    // With no dot in the name, as in "/Movies.old/clip" or "/Movies/clip.dat/", the whole path
    // stays.
    const struct {
        const char* path;
        Reading hiddenName;       // LeadingDot::BeginsName
        Reading hiddenExtension;  // LeadingDot::BeginsExtension
    } cases[] = {
        {"/Movies/Clip.MP4", {"MP4", "Clip", "/Movies/Clip"}, {"MP4", "Clip", "/Movies/Clip"}},
        {"/Movies/a.b.c.mp3", {"mp3", "a.b.c", "/Movies/a.b.c"}, {"mp3", "a.b.c", "/Movies/a.b.c"}},
        {"/Movies.old/clip", {"", "clip", "/Movies.old/clip"}, {"", "clip", "/Movies.old/clip"}},
        {"/Movies/clip.", {"", "clip", "/Movies/clip"}, {"", "clip", "/Movies/clip"}},
        {"/Movies/clip..", {"", "clip.", "/Movies/clip."}, {"", "clip.", "/Movies/clip."}},
        {"/Movies/.mp4", {"", ".mp4", "/Movies/.mp4"}, {"mp4", "", "/Movies/"}},
        {".mp4", {"", ".mp4", ".mp4"}, {"mp4", "", ""}},
        {"/Movies/.hidden.mov", {"mov", ".hidden", "/Movies/.hidden"}, {"mov", ".hidden", "/Movies/.hidden"}},
        {"/Movies/..", {"", ".", "/Movies/."}, {"", ".", "/Movies/."}},
        {"/Movies/..mov", {"mov", ".", "/Movies/."}, {"mov", ".", "/Movies/."}},
        {"/Movies/.", {"", ".", "/Movies/."}, {"", "", "/Movies/"}},
        {"/Movies/clip.dat/", {"", "", "/Movies/clip.dat/"}, {"", "", "/Movies/clip.dat/"}},
        {"clip", {"", "clip", "clip"}, {"", "clip", "clip"}},
        {"", {"", "", ""}, {"", "", ""}},
        {"/Filme/Grüße.Mkv", {"Mkv", "Grüße", "/Filme/Grüße"}, {"Mkv", "Grüße", "/Filme/Grüße"}},
        {"/Filme/clip.déjà", {"déjà", "clip", "/Filme/clip"}, {"déjà", "clip", "/Filme/clip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each row runs once per reading, and the two traces name both the path and the reading
        // when a check fails.
        for (const auto& [leadingDot, reading] : {std::pair{LeadingDot::BeginsName, c.hiddenName},
                                                  std::pair{LeadingDot::BeginsExtension, c.hiddenExtension}}) {
            SCOPED_TRACE(leadingDot == LeadingDot::BeginsName ? "leading dot begins the name"
                                                              : "leading dot begins the extension");
            EXPECT_EQ(fw::ExtensionOf(c.path, leadingDot), reading.extension);
            EXPECT_EQ(fw::NameWithoutExtensionOf(c.path, leadingDot), reading.name);
            EXPECT_EQ(fw::PathWithoutExtensionOf(c.path, leadingDot), reading.path);
        }
    }
    EXPECT_EQ(fw::ExtensionOf("/Movies/.mp4"), "");   // a hidden file's name, unless asked otherwise
}

// Letters outside A to Z keep their bytes whatever the locale: "ÄVI" becomes "Ävi", and the
// dotless "ıfo" stays apart from "ifo", so it cannot pass for a DVD title's extension. Digits and
// "-" stay as they are.
TEST(PathName, OnlyLettersAToZAreLowerCased)
{
    const struct {
        const char* path;
        const char* lower;
    } cases[] = {
        {"/dvd/VTS_01_0.IFO", "ifo"}, {"/m/Clip.Mp4", "mp4"}, {"/m/clip.ÄVI", "Ävi"},
        {"/m/clip.ıfo", "ıfo"},       {"/m/clip.M2T-1", "m2t-1"}, {"/m/CLIP", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::LowerCaseExtensionOf(c.path), c.lower) << c.path;
    // The reading of the leading dot applies here too: ".IFO" is all extension once asked for, and
    // is then lowered like the others.
    EXPECT_EQ(fw::LowerCaseExtensionOf("/dvd/.IFO", LeadingDot::BeginsExtension), "ifo");
}

} // namespace
