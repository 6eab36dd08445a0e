/*
 * Forwards each plain function to the one Playback that DefaultPlayback holds, so locking and
 * ownership rules are those of that object. The C functions turn its void results into a constant
 * 1 and its bool into 1 or 0. The two switches bypass it: they are process-wide atomics, set here
 * without any lock and whether or not a stream exists.
 */
#include "player/PlayerInterface.h"
#include "player/PlayerFlags.h"

std::atomic<int> bVolume{1};
std::atomic<int> ifo_enable{0};

namespace fw {

Playback& DefaultPlayback()
{
    // Built on the first call, and only once even if several threads arrive together.
    static Playback playback;
    return playback;
}

} // namespace fw

extern "C" {

fw::PlayerSurface* avp_init(int width, int height) { return fw::DefaultPlayback().Init(width, height); }

// A null path becomes an empty one, since a std::string must not be built from null.
int avp_open(const char* path) { return fw::DefaultPlayback().Open(path ? path : "") ? 1 : 0; }

int avp_run(void (*callback)(void*), void* argument)
{
    fw::DefaultPlayback().Run(callback, argument);
    return 1;
}

int avp_stop(void)
{
    fw::DefaultPlayback().Stop();
    return 1;
}

int avp_deinit(void)
{
    fw::DefaultPlayback().Deinit();
    return 1;
}

int avp_toggle_pause(void)
{
    fw::DefaultPlayback().TogglePause();
    return 1;
}

double avp_get_cur_pos(void) { return fw::DefaultPlayback().GetCurPos(); }

void avp_set_cur_pos(double position) { fw::DefaultPlayback().SetCurPos(position); }

double avp_get_length(void) { return fw::DefaultPlayback().GetLength(); }

int avp_capture(const char* path) { return fw::DefaultPlayback().Capture(path); }

unsigned char* avp_lock(void) { return fw::DefaultPlayback().Lock(); }

void avp_unlock(void) { fw::DefaultPlayback().Unlock(); }

void avp_volumon(int on) { bVolume = on; }

void avp_set_ifo_enable(int enable) { ifo_enable = enable; }

} // extern "C"

namespace fw {

const PlayerSurface* LockedScreen() { return DefaultPlayback().LockedScreen(); }

void SeekToPicture(double position) { DefaultPlayback().SeekToPicture(position); }

void SetPlayerPacing(PlayerPacing pacing) { DefaultPlayback().SetPacing(pacing); }

PlaybackStats GetPlaybackStats() { return DefaultPlayback().Stats(); }

bool PlaybackEnded() { return DefaultPlayback().Ended(); }

} // namespace fw
