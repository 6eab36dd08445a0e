// The row record: a new record's values and the single deletion of its profile copy.

#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"

#include <gtest/gtest.h>

namespace {

// A profile that counts its live instances.
class CountedProfile : public CProfile {
public:
    static int live;
    CountedProfile() { ++live; }
    ~CountedProfile() override { --live; }
    wxString GetProfileName(bool) const override { return "Counted"; }
    wxString GetFormatString() const override { return "mp4"; }
    wxString GetDefExt() const override { return "mp4"; }
    CProfile* Clone() const override { return new CountedProfile; }
};
int CountedProfile::live = 0;

TEST(MediaItemData, NewRecordIsEmpty)
{
    MediaItemData record;
    EXPECT_TRUE(record.m_strSrcPath.empty());
    EXPECT_TRUE(record.m_strTargetPath.empty());
    EXPECT_TRUE(record.m_fileInfo.path.empty());
    EXPECT_EQ(record.m_fileInfo.GetWholeSeconds(), 0);
    EXPECT_EQ(record.m_fileInfo.bitRate, 0);
    EXPECT_TRUE(record.m_fileInfo.videoStreams.IsEmpty());
    EXPECT_EQ(record.m_pRedir, nullptr);
    EXPECT_EQ(record.m_pProfile, nullptr);
    EXPECT_EQ(record.m_nDuration, 0);
    EXPECT_EQ(record.m_nStartTime, 0);
    EXPECT_EQ(record.m_nPercent, 0);
    EXPECT_EQ(record.m_nState, MEDIA_IDLE);
}

TEST(MediaItemData, ProfileCopyIsDeletedExactlyOnce)
{
    {
        MediaItemData record;
        record.m_pProfile = new CountedProfile;
        record.DeleteProfile(); // as the list control does when the row goes
        EXPECT_EQ(record.m_pProfile, nullptr);
        EXPECT_EQ(CountedProfile::live, 0);
    }
    EXPECT_EQ(CountedProfile::live, 0);
    {
        MediaItemData record;
        record.SetProfile(new CountedProfile);
        record.SetProfile(record.m_pProfile); // the same copy again: kept
        EXPECT_EQ(CountedProfile::live, 1);
        record.SetProfile(new CountedProfile); // a replacement deletes the old copy
        EXPECT_EQ(CountedProfile::live, 1);
    }
    EXPECT_EQ(CountedProfile::live, 0); // the record's own end deletes the copy it still holds
    {
        auto* item = static_cast<wxTreeItemData*>(new MediaItemData);
        static_cast<MediaItemData*>(item)->m_pProfile = new CountedProfile;
        delete item; // the tree list deletes rows' records through the base class
    }
    EXPECT_EQ(CountedProfile::live, 0);
}

TEST(ZunFileInfo, StreamArraysOwnCopiesAndFindByAddress)
{
    _ZunFileInfo info;
    _AudioStreamInfo audio;
    audio.codecName = "aac";
    audio.channels = 2;
    info.audioStreams.Add(audio);
    info.audioStreams.Add(audio);
    audio.channels = 6; // the array holds copies
    EXPECT_EQ(info.audioStreams[0].channels, 2);
    EXPECT_EQ(info.audioStreams.Index(audio), wxNOT_FOUND); // equal values elsewhere are not found
    EXPECT_EQ(info.audioStreams.Index(info.audioStreams[1]), 1);
    EXPECT_EQ(info.audioStreams.Index(info.audioStreams[0], true), 0);
    EXPECT_EQ(info.audioStreams.Index(info.audioStreams[1], true), 1);
    EXPECT_EQ(info.audioStreams.Index(audio, true), wxNOT_FOUND);
    EXPECT_EQ(_ZunFileInfo().videoStreams.Index(_VideoStreamInfo(), true), wxNOT_FOUND);

    _ZunFileInfo copy = info; // copying copies every element
    copy.audioStreams[0].codecName = "ac3";
    EXPECT_EQ(info.audioStreams[0].codecName, "aac");
    EXPECT_EQ(copy.audioStreams.GetCount(), 2u);
    copy.audioStreams.RemoveAt(0);
    EXPECT_EQ(copy.audioStreams.GetCount(), 1u);
    EXPECT_EQ(info.audioStreams.GetCount(), 2u);
}

TEST(ZunFileInfo, WholeSecondsAndDuration)
{
    _ZunFileInfo info;
    EXPECT_FALSE(info.HasDuration());
    info.microseconds = 999999; // below one second is no duration
    EXPECT_FALSE(info.HasDuration());
    info.hours = 1;
    info.minutes = 2;
    info.seconds = 3;
    EXPECT_EQ(info.GetWholeSeconds(), 3723);
    EXPECT_TRUE(info.HasDuration());
}

TEST(MediaItemState, Values)
{
    EXPECT_EQ(MEDIA_FAILED, -1);
    EXPECT_EQ(MEDIA_IDLE, 0);
    EXPECT_EQ(MEDIA_CONVERTING, 1);
    EXPECT_EQ(MEDIA_QUEUED, 2);
    EXPECT_EQ(MEDIA_PAUSED, 3);
    EXPECT_EQ(MEDIA_RESUME_REQUESTED, 4);
    EXPECT_EQ(MEDIA_FINISHED, 5);
    EXPECT_EQ(MEDIA_STOPPED, 6);
    EXPECT_EQ(MEDIA_UNUSABLE, 7);
}

} // namespace
