#pragma once
#include <vector>

class CProfile;

// The profiles one edit of the option grid or the side bar applies to. Neither list owns its
// profiles: whoever created them deletes them.
using ProfileList = std::vector<CProfile*>;
// The profiles behind the side bar's profile choice.
using ProfileArray = std::vector<CProfile*>;
