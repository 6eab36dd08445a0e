#pragma once
// What a playback of the player tells about itself besides its position: how it is paced, how it
// went and why it failed. Our own additions to the player interface (PlayerInterface.h).

#include "media/SourceOpenResult.h"

#include <cstdint>

namespace fw {

// How pictures are paced.
enum class PlayerPacing {
    RealTime,           // each picture at its time, the sound following the pictures
    AsFastAsPossible,   // each picture as soon as it is decoded; for measuring and checking
};

// Why a playback ended without playing.
enum class PlaybackError {
    None,
    CannotOpen,      // the source opener refused the file (see `sourceError`)
    NoStreamInfo,    // the media library could not read what the streams hold
    NoDecodableStream,   // neither the first picture stream nor the first sound stream decodes
};

struct PlaybackStats {
    PlaybackError error = PlaybackError::None;
    SourceError sourceError = SourceError::None;   // with CannotOpen

    bool opened = false;          // the file was opened and its streams read
    bool hasVideo = false;        // a picture stream is being decoded
    bool hasAudio = false;        // a sound stream is being played
    bool reachedEnd = false;      // everything was shown and played to the end of the input
    bool seeking = false;         // a seek was asked for and nothing of its place is out yet

    int64_t picturesDecoded = 0;
    int64_t picturesShown = 0;
    // Pictures shown more than half a picture's time after they were due (not counting the
    // first picture after the start or a seek, which is due when it arrives).
    int64_t latePictures = 0;
    double worstLatenessSeconds = 0;   // the latest any picture (but those first ones) came
    double soundSecondsPlayed = 0;   // decoded sound handed to the output (no silence)

    // The two clocks, in seconds of the stream, for measuring how well they agree: the picture
    // on display (0 before the first) and the sound being heard (0 before the first).
    double videoClock = 0;
    double audioClock = 0;
};

} // namespace fw
