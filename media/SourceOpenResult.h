#pragma once
// What the source opener (media/SourceOpener.h) answers, without FFmpeg's headers: those who only
// pass the answer on (the player's playback report, which windows read) need nothing more.

#include "dvd/DvdOpenFault.h"

#include <string>

namespace fw {

// Why a source could not be opened.
enum class SourceError {
    None,
    Missing,             // nothing at the path, or it cannot be reached
    NotAFile,            // a folder, a named pipe, a device...
    Empty,               // a file of zero bytes
    DvdTitleUnreadable,  // a DVD title the reader cannot open (see `detail`)
    NotMedia,            // the media library found no format that opens it (see `libraryError`)
};

struct SourceOpenResult {
    SourceError error = SourceError::None;
    // The media library's error code when `error` is NotMedia, else 0.
    int libraryError = 0;
    // Why a DVD title cannot be read, in words for an error line, when `error` is DvdTitleUnreadable.
    std::string detail;
    // The kind of that reason, for a message in the user's language.
    DvdOpenFault dvdFault = DvdOpenFault::None;

    bool Succeeded() const { return error == SourceError::None; }
};

} // namespace fw
