// The file-name helpers that fill the conversion list's name and format columns.

#include "convert/probe/AVFileInfo.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* path;
    const char* nameNoExt;
    const char* ext;
    const char* pathNoExt;
    const char* name;
};

TEST(FileNames, SplitAtTheLastSlashAndDot)
{
    const NameCase cases[] = {
        {"/Movies/holiday.mpeg", "holiday", "mpeg", "/Movies/holiday", "holiday.mpeg"},
        {"/Movies/archive.backup", "archive.backup", "backup", "/Movies/archive", "archive.backup"},
        {"/Movies/Clip.MP4", "Clip", "MP4", "/Movies/Clip", "Clip.MP4"},
        {"/Movies/README", "README", "", "/Movies/README", "README"},
        // A '.' in a folder name is no extension.
        {"/Movies.old/clip", "clip", "", "/Movies.old/clip", "clip"},
        {"/a.b/c.d/e", "e", "", "/a.b/c.d/e", "e"},
        {"/Movies/clip.dat.mpg", "clip.dat", "mpg", "/Movies/clip.dat", "clip.dat.mpg"},
        {"clip.avi", "clip", "avi", "clip", "clip.avi"},
        {"clip", "clip", "", "clip", "clip"},
        // A name that begins with its only '.' is a hidden file, not an extension.
        {"/home/me/.mp4", ".mp4", "", "/home/me/.mp4", ".mp4"},
        {".hidden", ".hidden", "", ".hidden", ".hidden"},
        {"/home/me/.hidden.mov", ".hidden", "mov", "/home/me/.hidden", ".hidden.mov"},
        {"./clip.wav", "clip", "wav", "./clip", "clip.wav"},
        {"/Movies/clip.", "clip", "", "/Movies/clip", "clip."},
        {"/Movies/", "", "", "/Movies/", ""},
        {"", "", "", "", ""},
        {"/Filme/Grüße.mkv", "Grüße", "mkv", "/Filme/Grüße", "Grüße.mkv"},
        // At most four characters, not bytes, make an extension the name column drops.
        {"/Filme/clip.déjà", "clip", "déjà", "/Filme/clip", "clip.déjà"},
        {"/Filme/clip.ñandú", "clip.ñandú", "ñandú", "/Filme/clip", "clip.ñandú"},
        {"/Movies/clip..", "clip.", "", "/Movies/clip.", "clip.."},
        {"/Movies/..", ".", "", "/Movies/.", ".."},
        {"/Movies/..mov", ".", "mov", "/Movies/.", "..mov"},
        {"/Movies/.", ".", "", "/Movies/.", "."},
        {"/a.b/c.d/", "", "", "/a.b/c.d/", ""},
        {"/Movies/a.b.c.mp3", "a.b.c", "mp3", "/Movies/a.b.c", "a.b.c.mp3"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.path);
        const wxString path = wxString::FromUTF8(c.path);
        EXPECT_EQ(GetFileNameNoExt(path), wxString::FromUTF8(c.nameNoExt));
        EXPECT_EQ(GetFileExt(path), wxString::FromUTF8(c.ext));
        EXPECT_EQ(GetFilePathNoExt(path), wxString::FromUTF8(c.pathNoExt));
        EXPECT_EQ(GetFileName(path), wxString::FromUTF8(c.name));
    }
}

} // namespace
