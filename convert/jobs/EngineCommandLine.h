#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class CProfile;
class MediaItemData;

namespace fw {


// The converter engine's arguments for one row: built from the row's profile copy and probe
// result. Window-free; main thread (it asks the profile, which is main-thread only).
//
// The job's arguments, in this order: "-@ -y", the profile's option string, "-s WxH" of the
// source's first video stream when the profile's size is Auto, "-ss S" when the start is above
// 0 (0.00 when it lies beyond the row's duration), "-t D" always (0.00 for "Full"), "-i source",
// "-f format" when the format differs from the extension, "-r rate" when the profile sets one,
// and the target last. Numbers are written with two decimals and a '.' whatever the user's
// locale. The arguments form a vector handed to the engine as they are, so no path is ever
// split or reinterpreted.
class EngineCommandLine {
public:
    EngineCommandLine(CProfile& profile, const MediaItemData& item);

    wxArrayString GetJobArguments(const wxString& target) const;

    // Only for the "psp" format: a short job that writes one 160x120 picture of the source, at
    // one second after the start (three seconds in when there is no start), as the target's
    // name with ".THM" in place of its extension.
    bool NeedsThumbnail() const { return m_format == "psp"; }
    wxArrayString GetThumbnailArguments(const wxString& target) const;
    static wxString ThumbnailPath(const wxString& target);

    // The start written with -ss, after the drop to 0 beyond the end; 0 when none is written.
    double GetStartSeconds() const { return m_start; }

    // "%.2f" in the C locale.
    static wxString FormatSeconds(double value);
    // The executable and the arguments as one line, each argument that needs it quoted as the
    // runner's splitting expects: the text the runner logs when it starts them.
    static wxString ToText(const wxString& executable, const wxArrayString& arguments);

private:
    wxArrayString m_options;   // the profile's options, one entry per argument
    wxString m_source;
    wxString m_format;
    wxString m_ext;
    wxString m_size;           // "WxH" to add, empty when none
    double m_start = 0;
    bool m_writeStart = false; // a start above 0 was asked for (perhaps dropped to 0)
    double m_duration = 0;
    double m_frameRate = 0;
};

} // namespace fw
