#include "convert/jobs/MediaFileFilter.h"
#include "media/PathName.h"
#include <wx/tokenzr.h>
#include <wx/wxcrt.h>
#include <set>

// The one table of the file types the list takes: the open dialog's filters, whose first filter
// ("Supported Files") is also the test for dropped files. After the classic types come the
// containers of today that the probe and the engine read (Matroska, WebM, Flash video, transport
// streams, Ogg, FLAC, DV, raw MPEG video, AIFF), each also in a filter of its own.
// DVD titles are added by their title set's information file (VTS_nn_0.IFO), which the supported
// files include, so that the dialog shows it and drops take it.
// GTK's file chooser matches "*.*" only against names with a dot, so "All Files" uses "*".
const wxString szFilter =
    "Supported Files|*.wav;*.au;*.mp1;*.mp2;*.mp3;*.mp4;*.m4a;*.m4v;*.avi;*.mpg;*.mpa;*.dat;"
    "*.mpeg;*.mpa;*.mjpg;*.mjpeg;*.vob;*.ac3;*.yuv;*.mov;*.qt;*.3gp;*.3g2;*.ogg;*.aac;*.wma;"
    "*.wmv;*.asf;*.mkv;*.mka;*.webm;*.flv;*.f4v;*.ts;*.mts;*.m2ts;*.m2t;*.ogv;*.oga;*.opus;"
    "*.flac;*.dv;*.m1v;*.m2v;*.aif;*.aiff;*.ifo|"
    "3GPP Files(*.3gp)|*.3gp|3GPP2 Files(*.3g2)|*.3g2|AVI Files(*.avi)|*.avi|"
    "QuickTime Files(*.mov;*.qt)|*.mov;*.qt|MP2 Files(*.mp2)|*.mp2|MP3 Files(*.mp3)|*.mp3|"
    "AAC Files(*.aac)|*.aac|"
    "MPEG-4 Audio Files(*.m4a;*.mp4)|*.m4a;*.mp4|MPEG-4 Files(*.mp4)|*.mp4|"
    "Raw AC3 Files(*.ac3)|*.ac3|Raw MPEG4 Video Files(*.m4v)|*.m4v|"
    "Raw Video Files(*.yuv)|*.yuv|WAV Files(*.wav;*.au)|*.wav;*.au|"
    "Windows Media Files(*.wma;*.wmv;*.asf)|*.wma;*.wmv;*.asf|"
    "MPEG Files(*.mpg;*.mpeg;*.mpa;*.dat;*.vob)|*.mpg;*.mpeg;*.mpa;*.dat;*.vob|"
    "Matroska Files(*.mkv;*.mka)|*.mkv;*.mka|WebM Files(*.webm)|*.webm|"
    "Flash Video Files(*.flv;*.f4v)|*.flv;*.f4v|"
    "MPEG Transport Streams(*.ts;*.mts;*.m2ts;*.m2t)|*.ts;*.mts;*.m2ts;*.m2t|"
    "Ogg Files(*.ogg;*.ogv;*.oga;*.opus)|*.ogg;*.ogv;*.oga;*.opus|FLAC Files(*.flac)|*.flac|"
    "DV Files(*.dv)|*.dv|Raw MPEG Video Files(*.m1v;*.m2v)|*.m1v;*.m2v|"
    "AIFF Files(*.aif;*.aiff)|*.aif;*.aiff|DVD Titles(*.ifo)|*.ifo|"
    "All Files(*.*)|*";

namespace {

// The lower-case extensions of the first filter's patterns ("*.wav" gives "wav").
const std::set<wxString>& SupportedExtensions()
{
    static const std::set<wxString> extensions = [] {
        std::set<wxString> result;
        const wxString patterns = szFilter.AfterFirst('|').BeforeFirst('|');
        wxStringTokenizer tokens(patterns, ";");
        while (tokens.HasMoreTokens()) {
            wxString pattern = tokens.GetNextToken();
            if (pattern.StartsWith("*.", &pattern) && !pattern.empty())
                result.insert(pattern.Lower());
        }
        return result;
    }();
    return extensions;
}

} // namespace

bool fw::IsSupportedMediaFile(const wxString& path)
{
    // A hidden file's only '.' begins its extension: ".mp4" is taken.
    const wxString extension =
        wxString::FromUTF8(fw::ExtensionOf(path.utf8_string(), fw::LeadingDot::BeginsExtension)).Lower();
    return !extension.empty() && SupportedExtensions().count(extension) > 0;
}

wxString fw::CaseInsensitiveWildcard(const wxString& wildcard)
{
    // The wildcard alternates filter names and pattern lists: "name|patterns|name|patterns".
    wxString result;
    bool inPatterns = false;
    for (const wxUniChar c : wildcard) {
        if (c == '|') {
            inPatterns = !inPatterns;
            result += c;
        } else if (inPatterns && wxIsalpha(c) && wxTolower(c) != wxToupper(c)) {
            result << '[' << wxUniChar(wxTolower(c)) << wxUniChar(wxToupper(c)) << ']';
        } else {
            result += c;
        }
    }
    return result;
}

bool fw::IsInsideAppBundle(const wxString& path)
{
    wxStringTokenizer parts(path, "/", wxTOKEN_STRTOK);
    while (parts.HasMoreTokens()) {
        const wxString part = parts.GetNextToken();
        if (parts.HasMoreTokens() && part.length() > 4 && part.EndsWith(".app"))
            return true;
    }
    return false;
}
