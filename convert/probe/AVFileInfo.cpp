#include "convert/probe/AVFileInfo.h"

#include "ffmpeg/FFmpeg.h"
#include "convert/probe/StreamTexts.h"
#include "app/FileSystemPath.h"
#include "media/DvdTitleReader.h"
#include "media/PathName.h"
#include "media/SourceOpener.h"

#include <algorithm>
#include <climits>
#include <string>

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

// One stream's record, from its codec parameters and (for pictures) its frames a second.
void AddStream(const AVCodecParameters& parameters, float frameRate, _ZunFileInfo& info)
{
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_VIDEO: {
        _VideoStreamInfo video;
        video.codecName = fw::GetCodecText(parameters);
        if (parameters.width != 0) {
            video.width = parameters.width;
            video.height = parameters.height;
            video.frameRate = frameRate;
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

void AddStream(AVFormatContext* input, AVStream* stream, _ZunFileInfo& info)
{
    const bool video = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
    AddStream(*stream->codecpar, video ? fw::GetFrameRate(input, stream) : 0.0f, info);
}

// A DVD title's own streams as they lie on the disc (MPEG picture, AC-3 or other sound) and its
// bit rate, in place of the decoded pictures and samples the title reader hands out. False when
// the title cannot be read that way; the reader's streams then stand.
bool AddStoredTitleStreams(const AVFormatContext* input, const AVIOInterruptCB* interrupt, _ZunFileInfo& info)
{
    fw::DvdTitleStreams stored;
    std::string error;
    if (!fw::DvdTitleReader::StoredStreams(input, interrupt, stored, error))
        return false;
    const AVRational rate = stored.picture.frameRate;
    const float frameRate = rate.num > 0 && rate.den > 0 ? static_cast<float>(av_q2d(rate)) : 0.0f;
    AddStream(*stored.picture.parameters, frameRate, info);
    if (stored.sound.parameters)
        AddStream(*stored.sound.parameters, 0.0f, info);
    info.bitRate = stored.bitRate == 0 ? -1 : ToInt(stored.bitRate);
    return true;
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

// FFmpeg's interrupt callback over the caller's question (a std::function<bool()>).
int AskCalledOff(void* calledOff) { return (*static_cast<const std::function<bool()>*>(calledOff))() ? 1 : 0; }

// The probe behind both GetAVFileInfo overloads; `interrupt` may be null.
bool Probe(const wxString& path, _ZunFileInfo& info, const AVIOInterruptCB* interrupt)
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
    if (fw::DvdTitleReader::IsTitle(input.get()) && AddStoredTitleStreams(input.get(), interrupt, info))
        return true;
    info.bitRate = input->bit_rate == 0 ? -1 : ToInt(input->bit_rate);
    for (unsigned int i = 0; i < input->nb_streams; ++i)
        AddStream(input.get(), input->streams[i], info);
    return true;
}

} // namespace

bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info)
{
    return Probe(path, info, nullptr);
}

bool GetAVFileInfo(const wxString& path, _ZunFileInfo& info, const std::function<bool()>& calledOff)
{
    if (!calledOff)
        return Probe(path, info, nullptr);
    // FFmpeg only hands the pointer back to AskCalledOff, which reads through it as const.
    const AVIOInterruptCB interrupt{&AskCalledOff, const_cast<std::function<bool()>*>(&calledOff)};
    return Probe(path, info, &interrupt);
}

wxString GetFileNameNoExt(const wxString& path)
{
    // Longer "extensions" are part of the name ("archive.backup"); characters count, not bytes.
    if (GetFileExt(path).length() > 4)
        return GetFileName(path);
    return wxString::FromUTF8(fw::NameWithoutExtensionOf(path.utf8_string()));
}

wxString GetFileExt(const wxString& path) { return wxString::FromUTF8(fw::ExtensionOf(path.utf8_string())); }

wxString GetFilePathNoExt(const wxString& path)
{
    return wxString::FromUTF8(fw::PathWithoutExtensionOf(path.utf8_string()));
}

wxString GetFileName(const wxString& path) { return wxString::FromUTF8(fw::FileNameOf(path.utf8_string())); }
