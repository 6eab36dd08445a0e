#include "convert/probe/MediaItemData.h"

#include "convert/profile/CProfile.h"

#include <utility>

// m_pProfile is the plain pointer the list and its windows read; the copy it points to is handed
// to an owner whenever it goes.

MediaItemData::~MediaItemData() { DeleteProfile(); }

void MediaItemData::DeleteProfile()
{
    const std::unique_ptr<CProfile> copy(std::exchange(m_pProfile, nullptr));
}

void MediaItemData::SetProfile(CProfile* profile)
{
    if (profile != m_pProfile)
        SetProfile(std::unique_ptr<CProfile>(profile));
}

void MediaItemData::SetProfile(std::unique_ptr<CProfile> profile)
{
    const std::unique_ptr<CProfile> previous(std::exchange(m_pProfile, profile.release()));
}
