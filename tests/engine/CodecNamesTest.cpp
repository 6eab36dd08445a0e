// The target's extension, from which the engine picks its container and tells sound-only targets.
#include "engine/CodecNames.h"

#include <gtest/gtest.h>

namespace {

TEST(CodecNames, TheExtensionIsTheLowerCaseTextAfterTheFileNamesLastDot)
{
    // A dot counts only after the last slash, even as the name's first character. Lower-casing
    // touches ASCII letters alone, so the Ä of "ÄVI" stays a capital.
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"/out/clip.MP4", "mp4"},        {"/out/a.b.c.Mkv", "mkv"},
        {"/out.d/clip", ""},             {"/out/clip.", ""},
        {"/out/.m4a", "m4a"},            {"/out/.hidden.AVI", "avi"},
        {"/out/Grüße.Ogg", "ogg"},       {"/out/clip.ÄVI", "Ävi"},
        {"clip.wav", "wav"},             {"", ""},
        {"/out/clip.mp4/", ""},          {"/out/..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tezo::CodecNames::ExtensionOf(c.path), c.extension) << c.path;
}

TEST(CodecNames, TheContainerFollowsTheExtensionInAnyLetterCase)
{
    // Container descriptions are static objects of libavformat, so equal pointers mean the same
    // container and nothing is freed. The last path has its dot in the folder name, which must not
    // select one.
    const AVOutputFormat* mp4 = tezo::CodecNames::MuxerForPath("/out/clip.mp4");
    ASSERT_NE(mp4, nullptr);
    EXPECT_EQ(tezo::CodecNames::MuxerForPath("/out/CLIP.MP4"), mp4);
    EXPECT_EQ(tezo::CodecNames::MuxerForPath("/out/.mp4"), mp4);
    EXPECT_EQ(tezo::CodecNames::MuxerForPath("/out.mp4/clip"), nullptr);
}

} // namespace
