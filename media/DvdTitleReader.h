#pragma once
// DVD titles as media sources. A title set's information file ("VTS_nn_0.IFO") opens as an input
// ("ifo") with two streams: the title's pictures (raw YUV 4:2:0, stream 0) and its sound (16-bit
// stereo PCM, stream 1), stamped in microseconds at the rates the reader declares, seekable by
// time, its duration the sum of the title's cells. The DVD decoding library (dvd/) reads and
// decodes; this reader is the input format around it.
//
// Options the reader takes from the dictionary given to Open:
//   ifo_pgc             the title (program chain) of the title set, 0 = the first (default 0)
//   ifo_angle           the angle, 1 = the first (default 1)
//   ifo_track           the sound track, 0 = the first (default 0)
//   ifo_downsampling    2 or 4: sound at the library's rate (48 kHz), else 44.1 kHz (default 4)
//   ifo_out_frame_rate  pictures a second: 0 = 24000/1001, 1 = 24, 2 = 25, 3 = 30000/1001, 4 = 30,
//                       -1 = the title's own rate (25 or 30000/1001), any other 25000/1001
//                       (default -1)

#include "dvd/DvdOpenFault.h"
#include "dvd/DvdTitleStreams.h"
#include "ffmpeg/FFmpeg.h"

#include <string>

namespace fw {

class DvdTitleReader {
public:
    // The frame-rate choice meaning the title's own rate.
    static constexpr int kTitleFrameRate = -1;

    // Opens the DVD title set whose information file is `path`. `options` (may be null) are used
    // as the source opener uses them: the reader's own entries are taken, the others stay.
    // `interrupt` (may be null, must outlive the context) stops a long read when it answers
    // non-zero. Returns 0 with `input` owning the context, or a negative FFmpeg error code with
    // `input` empty, `error` saying why in words for the user and `fault` (when given) its kind.
    static int Open(const std::string& path, ffmpeg::InputFormatContextPtr& input, AVDictionary** options,
                    const AVIOInterruptCB* interrupt, std::string& error, DvdOpenFault* fault = nullptr);

    // Whether `input` is a DVD title opened by this reader.
    static bool IsTitle(const AVFormatContext* input);

    // What the title open in `input` holds as it lies on the disc (its MPEG picture and the sound
    // track the reader plays, see dvd/DvdTitleStreams.h): the input's own streams are the decoded
    // pictures and samples the reader hands out, which say nothing about the title itself. Reads
    // the title once more, apart from `input`, which goes on unchanged. `interrupt` as for Open.
    // False, with `error` in words for the user, when `input` is no DVD title or the title cannot
    // be read.
    static bool StoredStreams(const AVFormatContext* input, const AVIOInterruptCB* interrupt,
                              DvdTitleStreams& streams, std::string& error);
};

} // namespace fw

// The DVD library's time in the title open in `title`: milliseconds of the last picture it handed
// out (truncated), or of the last seek; 0 when `title` is no DVD title. Safe to call from any
// thread while `title` stays open.
int64_t ifo_get_cur_time(const AVFormatContext* title);
