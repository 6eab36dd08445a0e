#include "convert/probe/AVFileInfo.h"

#include "media/FFmpeg.h"
#include "convert/probe/StreamTexts.h"
#include "app/FileSystemPath.h"
#include "media/SourceOpener.h"

#include <algorithm>
#include <climits>

namespace {

// The stream analysis runs with the library's own limits on how much it reads (5 MB, 5 seconds of
// media): measured on small files, HD video and hour-long audio, lower limits saved nothing worth
// having (the time goes into decoding the first frames of a video stream), and they would let
// streams that start late in a program or transport stream go unseen.

int ToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

void SetDuration(int64_t duration, _ZunFileInfo& info)
{
    // The record holds whole seconds in an int; a duration beyond that is no real one.
    if (duration == AV_NOPTS_VALUE || duration < 0 || duration / AV_TIME_BASE > INT_MAX)
        return;
    const int total = static_cast<int>(duration / AV_TIME_BASE);
    info.microseconds = static_cast<unsigned int>(duration % AV_TIME_BASE);
    info.seconds = total % 60;
    info.minutes = (total / 60) % 60;
    info.hours = (total / 60) / 60;
}

void AddStream(AVFormatContext* input, AVStream* stream, _ZunFileInfo& info)
{
    const AVCodecParameters& parameters = *stream->codecpar;
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_VIDEO: {
        _VideoStreamInfo video;
        video.codecName = fw::GetCodecText(parameters);
        if (parameters.width != 0) {
            video.width = parameters.width;
            video.height = parameters.height;
            video.frameRate = fw::GetFrameRate(input, stream);
        }
        video.bitRate = ToInt(parameters.bit_rate);
        info.videoStreams.Add(video);
        break;
    }
    case AVMEDIA_TYPE_AUDIO: {
        _AudioStreamInfo audio;
        audio.codecName = fw::GetCodecText(parameters);
        audio.channels = parameters.ch_layout.nb_channels;
        audio.sampleRate = parameters.sample_rate;
        audio.bitRate = fw::GetAudioBitRate(parameters);
        info.audioStreams.Add(audio);
        break;
    }
    case AVMEDIA_TYPE_DATA: {
        _DataStreamInfo data;
        data.codecName = fw::GetCodecText(parameters);
        data.bitRate = ToInt(parameters.bit_rate);
        info.dataStreams.Add(data);
        break;
    }
    default:
        break;
    }
}

bool HasVideoOrAudio(const AVFormatContext& input)
{
    for (unsigned int i = 0; i < input.nb_streams; ++i) {
        const AVMediaType type = input.streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO)
            return true;
    }
    return false;
}

fw::ProbeFailure DvdFailure(fw::DvdOpenFault fault)
{
    switch (fault) {
    case fw::DvdOpenFault::NotTitleSetInfo: return fw::ProbeFailure::DvdNotTitleSet;
    case fw::DvdOpenFault::InfoUnreadable: return fw::ProbeFailure::DvdInfoUnreadable;
    case fw::DvdOpenFault::VideoFilesMissing: return fw::ProbeFailure::DvdVideoFilesMissing;
    case fw::DvdOpenFault::NoSuchTitle: return fw::ProbeFailure::DvdNoTitle;
    case fw::DvdOpenFault::Encrypted: return fw::ProbeFailure::DvdEncrypted;
    case fw::DvdOpenFault::VideoUnreadable: return fw::ProbeFailure::DvdVideoUnreadable;
    case fw::DvdOpenFault::None:
    case fw::DvdOpenFault::Other: break;
    }
    return fw::ProbeFailure::Other;
}

// Why the source opener refused a file, as the probe tells it.
fw::ProbeFailure FailureOf(const fw::SourceOpenResult& opened)
{
    switch (opened.error) {
    case fw::SourceError::None: return fw::ProbeFailure::None;
    case fw::SourceError::Missing: return fw::ProbeFailure::Missing;
    case fw::SourceError::NotAFile: return fw::ProbeFailure::NotAFile;
    case fw::SourceError::Empty: return fw::ProbeFailure::Empty;
    case fw::SourceError::DvdTitleUnreadable: return DvdFailure(opened.dvdFault);
    case fw::SourceError::NotMedia: break;
    }
    // An open that was called off says nothing about the file.
    return opened.libraryError == AVERROR_EXIT ? fw::ProbeFailure::Other : fw::ProbeFailure::NotMedia;
}

void ClearNumbers(_ZunFileInfo& info)
{
    info.hours = info.minutes = info.seconds = 0;
    info.microseconds = 0;
    info.bitRate = 0;
}

// Where the extension's '.' of `path` is: after the last '/' and not the name's first character.
size_t ExtensionDot(const wxString& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == wxString::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    if (dot == wxString::npos || dot <= nameStart)
        return wxString::npos;
    return dot;
}

} // namespace

bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info)
{
    return GetAVFileInfo(path, info, nullptr);
}

bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info, const AVIOInterruptCB* interrupt)
{
    info.path = path;
    info.failure = fw::ProbeFailure::None;
    ClearNumbers(info);
    ffmpeg::InputFormatContextPtr input;
    const fw::SourceOpenResult opened = fw::SourceOpener::Open(fw::ToFileSystem(path), input, nullptr, interrupt);
    if (!opened.Succeeded()) {
        info.failure = FailureOf(opened);
        return false;
    }

    // What the analysis could not fill in stays unknown; the rest is still worth showing.
    avformat_find_stream_info(input.get(), nullptr);
    if (!HasVideoOrAudio(*input)) {
        info.failure = fw::ProbeFailure::NoPictureOrSound;
        return false;
    }

    SetDuration(input->duration, info);
    info.bitRate = input->bit_rate == 0 ? -1 : ToInt(input->bit_rate);
    for (unsigned int i = 0; i < input->nb_streams; ++i)
        AddStream(input.get(), input->streams[i], info);
    return true;
}

wxString GetFileNameNoExt(const wxString& path)
{
    const wxString name = GetFileName(path);
    const size_t dot = ExtensionDot(name);
    if (dot == wxString::npos || name.length() - dot - 1 > 4)
        return name;
    return name.substr(0, dot);
}

wxString GetFileExt(const wxString& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == wxString::npos ? wxString() : path.substr(dot + 1);
}

wxString GetFilePathNoExt(const wxString& path)
{
    const size_t dot = ExtensionDot(path);
    return dot == wxString::npos ? path : path.substr(0, dot);
}

wxString GetFileName(const wxString& path) { return path.AfterLast('/'); }
