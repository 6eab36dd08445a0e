#pragma once
// Where a playback sends the pictures it shows: each time a new picture goes on show, the
// playback hands its sink a copy of its surface as it was drawn (the whole surface, the picture
// placed in it as on the screen). A window that shows a playback implements this and hands the
// picture on to its own thread; nothing polls the player for pictures.

#include "player/PlayerSurface.h"

#include <memory>

namespace fw {

class PictureSink {
public:
    // Called on the playback's own thread (its event loop), once per picture put on show, in
    // the order they are shown; never after the playback has been stopped. `picture` is the
    // sink's to keep: the playback never changes it again. Must return quickly and must not
    // touch windows.
    virtual void PictureShown(std::shared_ptr<const PlayerSurface> picture) = 0;

protected:
    ~PictureSink() = default;
};

} // namespace fw
