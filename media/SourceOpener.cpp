#include "media/SourceOpener.h"

#include "media/DvdTitleReader.h"
#include "media/FileStatus.h"
#include "media/PathName.h"

namespace fw {

namespace {

// The lower-case extension; a hidden file's only '.' begins one (".IFO" is a DVD title).
std::string LowerExtension(const std::string& path)
{
    return LowerCaseExtensionOf(path, LeadingDot::BeginsExtension);
}

// The library treats "name:rest" as a protocol; the explicit "file:" prefix makes every path a file.
std::string FileUrl(const std::string& path) { return "file:" + path; }

// A copy of the caller's options for one attempt, with the file-only whitelist added.
ffmpeg::DictionaryPtr AttemptOptions(AVDictionary* const* options)
{
    AVDictionary* copy = nullptr;
    if (options && *options)
        av_dict_copy(&copy, *options, 0);
    av_dict_set(&copy, "protocol_whitelist", "file", AV_DICT_DONT_OVERWRITE);
    return ffmpeg::DictionaryPtr(copy);
}

// The format detected from the bytes at kDatProbeOffset onward, or null when nothing is found
// there (also when the file is shorter).
const AVInputFormat* DetectFromDatOffset(const std::string& url, const AVIOInterruptCB* interrupt)
{
    ffmpeg::DictionaryPtr ioOptions = AttemptOptions(nullptr);
    AVDictionary* rawOptions = ioOptions.release();
    AVIOContext* io = nullptr;
    const int opened = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, interrupt, &rawOptions);
    ffmpeg::DictionaryPtr leftOver(rawOptions);
    if (opened < 0)
        return nullptr;
    const AVInputFormat* format = nullptr;
    if (av_probe_input_buffer2(io, &format, url.c_str(), nullptr, SourceOpener::kDatProbeOffset, 0) < 0)
        format = nullptr;
    avio_closep(&io);
    return format;
}

int OpenWith(const std::string& url, const AVInputFormat* format, ffmpeg::InputFormatContextPtr& input,
             AVDictionary** options, const AVIOInterruptCB* interrupt)
{
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        return AVERROR(ENOMEM);
    if (interrupt)
        context->interrupt_callback = *interrupt;
    AVDictionary* attemptOptions = AttemptOptions(options).release();
    // On failure avformat_open_input frees the context and sets it to null.
    const int result = avformat_open_input(&context, url.c_str(), format, &attemptOptions);
    ffmpeg::DictionaryPtr leftOver(attemptOptions);
    if (result >= 0) {
        input.reset(context);
        if (options) {
            av_dict_free(options);
            *options = leftOver.release();
        }
    }
    return result;
}

SourceError CheckFile(const std::string& path)
{
    const PathStatus status = StatusOf(path);
    if (status.kind == PathKind::Missing)
        return SourceError::Missing;
    // Only regular files: opening a named pipe or a device could block the caller for good.
    if (status.kind != PathKind::RegularFile)
        return SourceError::NotAFile;
    if (status.size == 0)
        return SourceError::Empty;
    return SourceError::None;
}

} // namespace

bool SourceOpener::HasDatExtension(const std::string& path) { return LowerExtension(path) == "dat"; }

bool SourceOpener::IsDvdTitle(const std::string& path) { return LowerExtension(path) == "ifo"; }

SourceOpenResult SourceOpener::Open(const std::string& path, ffmpeg::InputFormatContextPtr& input,
                                    AVDictionary** options, const AVIOInterruptCB* interrupt)
{
    input.reset();
    SourceOpenResult result;
    result.error = CheckFile(path);
    if (!result.Succeeded())
        return result;
    if (IsDvdTitle(path)) {
        if (DvdTitleReader::Open(path, input, options, interrupt, result.detail, &result.dvdFault) < 0)
            result.error = SourceError::DvdTitleUnreadable;
        return result;
    }

    const std::string url = FileUrl(path);
    if (HasDatExtension(path)) {
        if (const AVInputFormat* format = DetectFromDatOffset(url, interrupt)) {
            if (OpenWith(url, format, input, options, interrupt) >= 0)
                return result;
        }
    }
    const int opened = OpenWith(url, nullptr, input, options, interrupt);
    if (opened < 0) {
        result.error = SourceError::NotMedia;
        result.libraryError = opened;
    }
    return result;
}

} // namespace fw
