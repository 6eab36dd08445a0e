#pragma once
// The player interface: plain functions over the process's default playback (a fw::Playback,
// Playback.h), through which the preview panel and the trim panel drive the player engine
// (VideoState.h). Positions are seconds from the start of the file (its first time stamp counts
// as 0); lengths are whole seconds. Other playbacks, made as objects of their own, play beside
// the default one and are not reached through these functions.
//
// A playback belongs to one thread, its owner, which goes through these steps in order:
//   1. avp_init (width, height): the offscreen surface of that size;
//   2. avp_open (path): the playback; it opens the file on a thread of its own and does not
//      wait for it. 0: nothing was made, go to step 4;
//   3. avp_run (callback, argument): runs the event loop on the owner until the playback is
//      stopped or the file turns out unplayable, calling callback(argument) after every refresh;
//   4. avp_stop, then avp_deinit: the owner frees the playback and the surface.
// Any other thread may meanwhile ask (avp_toggle_pause, avp_set_cur_pos, avp_get_cur_pos,
// avp_get_length, avp_capture, avp_lock/avp_unlock, avp_stop). Its avp_stop only asks the
// playback to end: avp_run then returns, and the owner frees it. A thread that wants the
// playback gone waits for the owner thread to end (PlaybackThread does all of this). Queries
// never reach a playback that is being freed: they answer as without a playback.
//
// Nothing here ends the process or shows anything to the user: a file that cannot be played ends
// the event loop, and GetPlaybackStats says why.

#include "player/Playback.h"
#include "player/PlaybackStats.h"
#include "player/PlayerSurface.h"

extern "C" {

// Starts SDL's sound output (once per process) and makes the offscreen surface of the given
// size, black, replacing an earlier one. Returns it; it lives until avp_deinit or the next
// avp_init and may be read only under avp_lock.
fw::PlayerSurface* avp_init(int width, int height);
// Makes the playback of `path` (the bytes the kernel takes) on the calling thread, which becomes
// its owner. 1, or 0 when it could not be made or the default playback is already playing.
int avp_open(const char* path);
// Owner: runs the event loop until the playback ends (see above). Always 1.
int avp_run(void (*callback)(void*), void* argument);
// Ends the playback: on the owner outside avp_run it is freed at once; anywhere else it is asked
// to end. Without a playback only the loop's exit flag is set. Always 1.
int avp_stop(void);
// Releases the surface. Always 1.
int avp_deinit(void);
// Pauses a running playback or resumes a paused one; nothing without a playback. Always 1.
int avp_toggle_pause(void);
// The position in seconds; 0 without a playback and before the file is open. Slightly negative
// at the start of a playback without pictures (the sound not yet heard).
double avp_get_cur_pos(void);
// Asks for a seek to `position` seconds; nothing without a playback.
void avp_set_cur_pos(double position);
// The length in whole seconds; 0 without a playback, before the file is open and when the file
// does not tell its length.
double avp_get_length(void);
// Writes the picture on show as a BMP file at `path`, in the shape it is shown in (pixels that
// are not square are stretched as on the screen): 1 written; 0 no picture shown in this playback
// (or none); -1 no path; -2 a path of 3 characters or fewer; -3 the file could not be written
// (nothing is left at the path).
int avp_capture(const char* path);
// Takes the surface lock and returns the surface's first pixel; null (and the lock not held)
// without a surface. While held, the surface is neither drawn into nor released.
unsigned char* avp_lock(void);
// Releases the lock taken by avp_lock on this thread; nothing otherwise.
void avp_unlock(void);
// The sound gate: 0 makes the output silent, anything else lets it sound.
void avp_volumon(int on);
// DVD-title rules for the shape of pictures and snapshots (see PlayerFlags.h).
void avp_set_ifo_enable(int enable);

} // extern "C"

namespace fw {

// The surface avp_lock gave access to; only between avp_lock and avp_unlock on this thread.
const PlayerSurface* LockedScreen();
// Asks for a seek to `position` seconds that lands on the picture of that time, not on the key
// picture before it: what lies between is decoded but neither shown nor played (a position past
// the last picture shows the last one). A paused playback shows that picture and stays paused
// at `position`. Nothing without a playback.
void SeekToPicture(double position);
// How the default playback paces the pictures of streams opened from now on (RealTime at start).
void SetPlayerPacing(PlayerPacing pacing);
// What the default playback tells about itself; an empty report without one.
PlaybackStats GetPlaybackStats();
// True once the default playback has shown and played everything up to the end of the input.
bool PlaybackEnded();

} // namespace fw
