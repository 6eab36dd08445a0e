/*
 * Fills an owned channel layout by copy or by channel count, releasing what it held before each
 * time.
 */
#include "engine/ChannelLayout.h"

namespace tezo {

void ChannelLayout::CopyFrom(const AVChannelLayout& layout)
{
    // A layout copied onto itself would be emptied by the release below before it could be read.
    if (&layout == &m_layout)
        return;
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_copy(&m_layout, &layout);
}

void ChannelLayout::CopyKnown(const AVChannelLayout& layout)
{
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC)
        SetDefault(layout.nb_channels);
    else
        CopyFrom(layout);
}

void ChannelLayout::SetDefault(int channels)
{
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_default(&m_layout, channels);
}

std::string ChannelLayout::Name() const
{
    char name[128] = {};
    av_channel_layout_describe(&m_layout, name, sizeof name);
    return name;
}

} // namespace tezo
