#pragma once
// What kept a DVD title from opening, in kinds a window can put into the user's language; the
// error text that comes with it says the same in English words for logs, with the details.

namespace fw {

enum class DvdOpenFault {
    None,
    NotTitleSetInfo,     // the file is no "VTS_nn_0.IFO" (VIDEO_TS.IFO, say, is the disc's menu)
    InfoUnreadable,      // the information file (or its folder) cannot be read, or it is damaged
    VideoFilesMissing,   // the title's VOB files are missing or cut short
    NoSuchTitle,         // no such title, angle or sound track, or the title plays nothing
    Encrypted,           // a copy-protected title
    VideoUnreadable,     // the VOB files cannot be read or hold no DVD video
    Other,               // anything else (out of memory...)
};

} // namespace fw
