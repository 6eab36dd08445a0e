#pragma once
// The probe result of one media file: its duration split into hours, minutes, seconds and
// microseconds, the container's bit rate and one plain record per video, audio and data stream.
// Filled by GetAVFileInfo (convert/probe/AVFileInfo.h); read by the conversion list, the
// command-line builder, the file-information window and the preview.

#include "convert/probe/ProbeFailure.h"

#include <wx/dynarray.h>
#include <wx/string.h>

struct _VideoStreamInfo {
    wxString codecName;   // codec text as shown to the user, e.g. "h264" or "rawvideo, yuv420p"
    int width = 0;        // pixels; 0 when the stream did not tell
    int height = 0;       // pixels
    float frameRate = 0;  // frames per second; 0 when unknown
    int bitRate = 0;      // bits per second as the media library reports it (0 when unknown)
};

struct _AudioStreamInfo {
    wxString codecName;
    int channels = 0;
    int bitRate = 0;      // bits per second; computed for 8- and 16-bit PCM
    int sampleRate = 0;   // Hz
};

struct _DataStreamInfo {
    wxString codecName;
    int bitRate = 0;
};

WX_DECLARE_OBJARRAY(_VideoStreamInfo, VideoStreamInfoObjArray);
WX_DECLARE_OBJARRAY(_AudioStreamInfo, AudioStreamInfoObjArray);
WX_DECLARE_OBJARRAY(_DataStreamInfo, DataStreamInfoObjArray);

// The toolkit's typed object arrays: adding copies the record into an element the array owns;
// removing, emptying and destroying delete elements; copying an array copies every element.
// Index finds an element by its address (from the front, or from the back on request),
// wxNOT_FOUND when absent. (The toolkit's own search from the back never looks at the first
// element; this one does.)
template <class ObjArray, class Record>
class StreamInfoArray : public ObjArray {
public:
    int Index(const Record& item, bool fromBack = false) const
    {
        const size_t count = this->GetCount();
        for (size_t step = 0; step < count; ++step) {
            const size_t index = fromBack ? count - 1 - step : step;
            if (&this->Item(index) == &item)
                return static_cast<int>(index);
        }
        return wxNOT_FOUND;
    }
};

using VideoStreamInfoArray = StreamInfoArray<VideoStreamInfoObjArray, _VideoStreamInfo>;
using AudioStreamInfoArray = StreamInfoArray<AudioStreamInfoObjArray, _AudioStreamInfo>;
using DataStreamInfoArray = StreamInfoArray<DataStreamInfoObjArray, _DataStreamInfo>;

struct _ZunFileInfo {
    wxString path;                    // the probed path
    int hours = 0;                    // whole hours of the duration
    int minutes = 0;                  // 0 to 59
    int seconds = 0;                  // 0 to 59
    unsigned int microseconds = 0;    // 0 to 999999, the part below one second
    int bitRate = 0;                  // container bit rate in bits per second; -1 when unknown
    VideoStreamInfoArray videoStreams; // in stream order
    AudioStreamInfoArray audioStreams;
    DataStreamInfoArray dataStreams;
    fw::ProbeFailure failure = fw::ProbeFailure::None;  // why the probe found the file unusable

    // hours * 3600 + minutes * 60 + seconds: the duration in whole seconds.
    int GetWholeSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
    // True when the duration has at least one whole second.
    bool HasDuration() const { return hours > 0 || minutes > 0 || seconds > 0; }
    // The duration in seconds with its fraction; 0 when the probe did not learn it.
    double GetSeconds() const { return GetWholeSeconds() + microseconds / 1e6; }
};
