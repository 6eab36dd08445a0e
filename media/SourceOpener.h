#pragma once
// The one way the program opens a media source for reading: the file probe, the converter engine
// and the preview player all come through here, so they agree on every file.
//
// Only local files are opened: a path is always a file name (no protocol prefix is honoured, so a
// name such as "http:x" or "concat:a|b" is a file name), and demuxers that open further files may
// use the "file" protocol only. Files named "*.dat" (video CD tracks: a RIFF wrapper around an
// MPEG program stream) are detected from byte kDatProbeOffset on, falling back to detection from
// byte 0. DVD titles (".IFO" files) open through the DVD title reader (media/DvdTitleReader.h),
// which takes its own options from `options`.

#include "ffmpeg/FFmpeg.h"
#include "media/SourceOpenResult.h"

#include <string>

namespace fw {

class SourceOpener {
public:
    // The byte offset from which "*.dat" files are detected.
    static constexpr unsigned int kDatProbeOffset = 70628;

    // Opens `path` (the bytes the kernel gets) with format detection. `options` (may be null) are
    // handed to the library for each attempt and afterwards hold the entries it did not use;
    // `interrupt` (may be null) becomes the context's interrupt callback and must outlive it.
    // On success `input` owns the open context; on failure it is empty and the result says why.
    static SourceOpenResult Open(const std::string& path, ffmpeg::InputFormatContextPtr& input,
                                 AVDictionary** options = nullptr, const AVIOInterruptCB* interrupt = nullptr);

    // True when the text after the last '.' of the file name (after the last '/') is "dat" in
    // any letter case.
    static bool HasDatExtension(const std::string& path);
    // True when the file name ends in ".ifo" in any letter case: a DVD title set's information.
    static bool IsDvdTitle(const std::string& path);
};

} // namespace fw
