#pragma once
// The silent sound track of a target that needs sound its source lacks (a PSP video of a clip
// without sound): silence in the silent lane's shape, from where the picture begins for as long
// as the picture lasts, filtered and encoded on the picture's encoding step.

#include "ffmpeg/FFmpeg.h"
#include "engine/FilteringStage.h"

#include <cstdint>

namespace tezo {

class EncodingStage;
class ProgressReporter;
class StreamLane;

class SilentTrack {
public:
    // `silent`: the silent lane; `picture`: the lane whose encoding step makes the silence.
    SilentTrack(StreamLane& silent, const StreamLane& picture, FilteringStage& filtering, EncodingStage& encoding,
        ProgressReporter& reporter);
    SilentTrack(const SilentTrack&) = delete;
    SilentTrack& operator=(const SilentTrack&) = delete;

    // Makes, filters and encodes silence up to `seconds` of the target; false after an error line.
    bool FillUpTo(double seconds);
    // The rest of the track's filters and its encoder; false after an error line.
    bool Finish();

private:
    StreamLane& m_lane;
    const StreamLane& m_picture;
    FilteringStage& m_filtering;
    EncodingStage& m_encoding;
    ProgressReporter& m_reporter;
    const FilteringStage::HandOn m_toEncoder; // the filtered silence goes straight to its encoder
    ffmpeg::FramePtr m_silence;
    bool m_started = false;
    int64_t m_next = 0; // the next silent sample, in the silence's rate
};

} // namespace tezo
