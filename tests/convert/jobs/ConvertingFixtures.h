#pragma once
// Helpers shared by the conversion tests: shipped profiles, rows and scratch files.
#include "convert/profile/CProfileFromFile.h"
#include "convert/probe/MediaItemData.h"
#include "support/TestEnv.h"

#include <fstream>
#include <memory>
#include <string>

namespace convtest {

// A shipped profile of the source tree, e.g. "mp4" for resources/profile/mp4.pf.
inline std::unique_ptr<CProfileFromFile> ShippedProfile(const std::string& name)
{
    return std::make_unique<CProfileFromFile>(
        wxString::FromUTF8(fwtest::SourceDir() + "/resources/profile/" + name + ".pf"));
}

// A row record of `seconds` length with an optional first video stream; the row owns a clone
// of `profile` whose output base name is `base`.
inline std::unique_ptr<MediaItemData> MakeRow(const CProfile& profile, const wxString& source,
                                              int seconds, int width = 0, int height = 0,
                                              const wxString& base = "clip")
{
    auto row = std::make_unique<MediaItemData>();
    row->m_strSrcPath = source;
    row->m_nDuration = seconds;
    row->m_fileInfo.hours = seconds / 3600;
    row->m_fileInfo.minutes = seconds / 60 % 60;
    row->m_fileInfo.seconds = seconds % 60;
    if (width > 0) {
        _VideoStreamInfo video;
        video.width = width;
        video.height = height;
        row->m_fileInfo.videoStreams.Add(video);
    }
    CProfile* copy = profile.Clone();
    copy->SetOutputBaseName(base);
    row->SetProfile(copy);
    return row;
}

inline void Touch(const std::string& path, const std::string& text = "x")
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace convtest
