#pragma once
// Process-wide switches of the player that the player interface sets and the engine reads.

#include <atomic>

// The sound gate: 0 makes the sound output silent (the sound clock still runs). 1 at start.
extern std::atomic<int> bVolume;
// DVD-title rules for the shape of pictures and snapshots: the stored aspect ratio is the
// picture's own, not its pixels'. 0 at start.
extern std::atomic<int> ifo_enable;
