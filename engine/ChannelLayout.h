#pragma once
// An AVChannelLayout that releases what it holds (a custom order's channel map) when it goes.

#include "ffmpeg/FFmpeg.h"

#include <string>

namespace tezo {

class ChannelLayout {
public:
    ChannelLayout() = default;
    ~ChannelLayout() { av_channel_layout_uninit(&m_layout); }
    ChannelLayout(const ChannelLayout&) = delete;
    ChannelLayout& operator=(const ChannelLayout&) = delete;

    // Makes this a copy of `layout`.
    void CopyFrom(const AVChannelLayout& layout);
    // Makes this a copy of `layout`, or the usual layout of its channel count when its order is
    // unknown.
    void CopyKnown(const AVChannelLayout& layout);
    // Makes this the usual layout of `channels` channels.
    void SetDefault(int channels);

    const AVChannelLayout& Get() const { return m_layout; }
    // The name the filters take ("stereo", "5.1", ...).
    std::string Name() const;

private:
    AVChannelLayout m_layout {};
};

} // namespace tezo
