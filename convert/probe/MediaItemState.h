#pragma once
// The state of one conversion-list row (MediaItemData::m_nState). Only the main thread changes it.

enum MediaItemState : int {
    MEDIA_FAILED = -1,          // the engine ended with an error; its output was deleted
    MEDIA_IDLE = 0,             // added with a usable probe, or taken out of the queue
    MEDIA_CONVERTING = 1,       // its engine runs
    MEDIA_QUEUED = 2,           // waits for a free engine
    MEDIA_PAUSED = 3,           // its engine was sent the stop signal
    MEDIA_RESUME_REQUESTED = 4, // the next timer tick sends the continue signal
    MEDIA_FINISHED = 5,         // the engine ended with exit code 0
    MEDIA_STOPPED = 6,          // stopped by the user
    MEDIA_UNUSABLE = 7,         // the probe could not open the file or found no picture or sound
};
