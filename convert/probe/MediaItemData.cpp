#include "convert/probe/MediaItemData.h"

#include "convert/profile/CProfile.h"

MediaItemData::~MediaItemData() { DeleteProfile(); }

void MediaItemData::DeleteProfile()
{
    delete m_pProfile;
    m_pProfile = nullptr;
}

void MediaItemData::SetProfile(CProfile* profile)
{
    if (profile == m_pProfile)
        return;
    delete m_pProfile;
    m_pProfile = profile;
}
