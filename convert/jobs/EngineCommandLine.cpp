#include "convert/jobs/EngineCommandLine.h"
#include "app/Utils.h"
#include "convert/profile/CProfile.h"
#include "convert/probe/MediaItemData.h"
#include "convert/runner/CommandLineText.h"
#include "media/PathName.h"

#include <charconv>
#include <vector>

namespace fw {

namespace {

constexpr double kMicroseconds = Utils::kMicrosecondsPerSecond;
constexpr double kThumbnailDefaultTime = 3.0;

} // namespace

EngineCommandLine::EngineCommandLine(CProfile& profile, const MediaItemData& item)
{
    m_options = profile.GetOptionArguments();

    const wxSize size = profile.GetSizeDirect();
    if ((size.GetWidth() < 1 || size.GetHeight() < 1) && !item.m_fileInfo.videoStreams.empty()) {
        const _VideoStreamInfo& video = item.m_fileInfo.videoStreams[0];
        // A size the probe did not find is left out: the engine keeps the source's size.
        if (video.width > 0 && video.height > 0)
            m_size = wxString::Format("%dx%d", video.width, video.height);
    }

    m_start = profile.GetStartTime() / kMicroseconds + item.m_nStartTime;
    m_writeStart = m_start > 0;
    // A start past the end of a source of known length starts at its beginning.
    const double length = item.m_fileInfo.GetSeconds();
    if (length > 0 && m_start > length)
        m_start = 0;
    if (m_start < 0)
        m_start = 0;
    m_duration = profile.GetDuration() / kMicroseconds;
    m_frameRate = profile.GetFrameRate();
    m_source = item.m_strSrcPath;
    m_format = profile.GetFormatString();
    m_ext = profile.GetDefExt();
}

wxString EngineCommandLine::FormatSeconds(double value)
{
    // std::to_chars never looks at the locale (the toolkit's formatting may, through the C
    // library's), so the engine always reads a '.' as the decimal point.
    char text[64];
    const std::to_chars_result result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? wxString(text, result.ptr - text) : wxString("0.00");
}

wxArrayString EngineCommandLine::GetJobArguments(const wxString& target) const
{
    wxArrayString args;
    args.Add("-@");
    args.Add("-y");
    for (const wxString& option : m_options)
        args.Add(option);
    if (!m_size.empty()) {
        args.Add("-s");
        args.Add(m_size);
    }
    // A start that was beyond the end is written as 0.00; only a start of 0 writes nothing.
    if (m_writeStart) {
        args.Add("-ss");
        args.Add(FormatSeconds(m_start));
    }
    args.Add("-t");
    args.Add(FormatSeconds(m_duration));
    args.Add("-i");
    args.Add(m_source);
    if (m_format != m_ext) {
        args.Add("-f");
        args.Add(m_format);
    }
    if (m_frameRate > 0) {
        args.Add("-r");
        args.Add(FormatSeconds(m_frameRate));
    }
    args.Add(target);
    return args;
}

wxString EngineCommandLine::ThumbnailPath(const wxString& target)
{
    // A hidden target's only '.' begins its extension: ".mp4" gets the thumbnail ".THM".
    const std::string withoutExtension = PathWithoutExtensionOf(target.utf8_string(), LeadingDot::BeginsExtension);
    return wxString::FromUTF8(withoutExtension) + ".THM";
}

wxArrayString EngineCommandLine::GetThumbnailArguments(const wxString& target) const
{
    const double at = m_start != 0 ? m_start + 1 : kThumbnailDefaultTime;
    wxArrayString args;
    for (const char* fixed : {"-@", "-y", "-ifo", "-ss"})
        args.Add(fixed);
    args.Add(FormatSeconds(at));
    args.Add("-i");
    args.Add(m_source);
    for (const char* fixed : {"-f", "singlejpeg", "-vframes", "1", "-s", "160x120", "-an"})
        args.Add(fixed);
    args.Add(ThumbnailPath(target));
    return args;
}

wxString EngineCommandLine::ToText(const wxString& executable, const wxArrayString& arguments)
{
    std::vector<wxString> argv{executable};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return fw::CommandLineText::Join(argv);
}

} // namespace fw
