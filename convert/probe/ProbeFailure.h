#pragma once
// Why the file probe found a file unusable, and the sentence that tells the user so.

#include <wx/string.h>

namespace fw {

enum class ProbeFailure {
    None,
    Missing,               // nothing at the path, or it cannot be reached
    NotAFile,              // a folder, a named pipe, a device...
    Empty,                 // a file of zero bytes
    NotMedia,              // no format of the media library opens it (or it is damaged)
    NoPictureOrSound,      // it opens, but holds neither video nor audio
    DvdNotTitleSet,        // an .IFO that is no title set's information (VIDEO_TS.IFO)
    DvdInfoUnreadable,     // a title set's information that cannot be read or is damaged
    DvdVideoFilesMissing,  // the title's VOB files are missing or cut short
    DvdNoTitle,            // the title set has no title to play
    DvdEncrypted,          // a copy-protected title
    DvdVideoUnreadable,    // the VOB files cannot be read or hold no DVD video
    Other,                 // anything else: out of memory, the probe was called off...
};

// Main thread (it reads the language tables): the reason in a sentence of the current language
// that names the file by the file name of `path`; empty for None.
wxString ProbeFailureText(ProbeFailure failure, const wxString& path);

} // namespace fw
