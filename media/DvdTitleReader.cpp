// The "ifo" input format.
//
// Why a private input format: the title is delivered as decoded pictures and samples at declared
// rates, its length is the sum of its cells and a seek goes by cell and sector, with a fresh
// clock. The public-API alternative, an I/O context over the title's sectors feeding the "mpeg"
// demuxer, would hand every caller the disc's compressed streams with the disc's own clock, which
// restarts at cells, plus navigation packets and a length guessed from the bit rate, and seeks
// that search that clock. Only our own read, seek and close routines can keep the title's clock,
// so the reader fills in an AVInputFormat and passes it to avformat_open_input. Those routines lie
// below the header's public-API line: they are used in this one file only, never registered, and
// the build stops on any other major version of libavformat than the one they were written for.
// The "mpeg" demuxer over an I/O context does serve inside the DVD library, which decodes.
//
// Why here: the media base's one source opener opens every source, so the probe, the engine and
// the player read titles the same way; the reader is the base's input format, and the library
// underneath (dvd/) keeps no notion of formats or contexts.

#include "media/DvdTitleReader.h"

#include "dvd/DvdTitleDecoder.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <memory>

static_assert(LIBAVFORMAT_VERSION_MAJOR == 59,
              "the DVD title reader fills in AVInputFormat fields that other libavformat versions lay out differently");

namespace {

constexpr int64_t kMicroseconds = 1000000;
constexpr int kDecodingParameter = AV_OPT_FLAG_DECODING_PARAM;

// One open title: the library's decoder and the reader's time stamps.
struct TitleState {
    std::unique_ptr<fw::DvdTitleDecoder> decoder;
    AVRational frameRate {25, 1};
    int sampleRate = 48000;
    // The stamps count from where the title was started or last sought to.
    int64_t videoBase = 0; // microseconds
    int64_t audioBase = 0;
    int64_t pictures = 0;  // handed out since then
    int64_t samples = 0;   // per channel, handed out since then
    bool pastEnd = false;  // a seek went to the title's end or beyond
};

// The format's private data: the class pointer that options need, the options, the title.
struct IfoContext {
    const AVClass* avClass;
    int pgc;
    int angle;
    int track;
    int downsampling;
    int outFrameRate;
    TitleState* title; // made by the header routine, released by the close routine
};

// What the reader's caller learns beyond the error code: the context's `opaque` points here while
// it is being opened.
struct OpenRequest {
    std::string error;
    fw::DvdOpenFault fault = fw::DvdOpenFault::None;
};

IfoContext& Private(AVFormatContext* context) { return *static_cast<IfoContext*>(context->priv_data); }

// Frames a second by the frame-rate choice.
AVRational DeclaredFrameRate(int choice)
{
    switch (choice) {
    case fw::DvdTitleReader::kTitleFrameRate: return AVRational {0, 1}; // the library's answer
    case 0: return AVRational {24000, 1001};
    case 1: return AVRational {24000, 1000};
    case 2: return AVRational {25000, 1000};
    case 3: return AVRational {30000, 1001};
    case 4: return AVRational {30000, 1000};
    default: return AVRational {25000, 1001};
    }
}

// Pixels are as wide as the display shape and the frame size make them.
AVRational SampleAspect(int ratio, int width, int height)
{
    const AVRational display = ratio == 2 ? AVRational {16, 9} : AVRational {4, 3};
    AVRational sample {1, 1};
    av_reduce(&sample.num, &sample.den, int64_t(display.num) * height, int64_t(display.den) * width, INT_MAX);
    return sample;
}

int64_t TitleMicroseconds(const fw::DvdTitle& title)
{
    return static_cast<int64_t>(title.Seconds() * kMicroseconds);
}

void RestartStamps(TitleState& title)
{
    const int64_t now = static_cast<int64_t>(title.decoder->Time() * kMicroseconds);
    title.videoBase = title.audioBase = now;
    title.pictures = title.samples = 0;
}

enum class SeekOutcome { Moved, PastEnd, Failed };

// Seeks by the cells: the cell that plays at `seconds`, and the sector in the same proportion
// into it as the time is. Sectors do not take equal times, so when the VOBU found starts later
// than `seconds` the VOBUs before it are tried, within the cell.
SeekOutcome SeekTitle(TitleState& title, double seconds)
{
    constexpr int kMostStepsBack = 64;
    fw::DvdTitleDecoder& decoder = *title.decoder;
    seconds = std::max(seconds, 0.0);
    double before = 0.0;
    for (const fw::DvdCell& cell : decoder.Title().cells) {
        if (seconds < before + cell.seconds) {
            const double share = (seconds - before) / cell.seconds;
            uint32_t sector = cell.firstSector + static_cast<uint32_t>(share * (cell.lastSector - cell.firstSector));
            if (!decoder.Seek(sector))
                return SeekOutcome::Failed;
            for (int step = 0; step < kMostStepsBack && decoder.Time() > seconds + 1e-6; ++step) {
                sector = decoder.SeekSector();
                if (sector <= cell.firstSector || !decoder.Seek(sector - 1))
                    break;
            }
            RestartStamps(title);
            title.pastEnd = false;
            return SeekOutcome::Moved;
        }
        before += cell.seconds;
    }
    title.pastEnd = true;
    return SeekOutcome::PastEnd;
}

AVStream* AddStream(AVFormatContext* context, AVMediaType type, AVCodecID codec, int64_t duration)
{
    AVStream* stream = avformat_new_stream(context, nullptr);
    if (!stream)
        return nullptr;
    stream->id = static_cast<int>(context->nb_streams) - 1;
    stream->codecpar->codec_type = type;
    stream->codecpar->codec_id = codec;
    stream->time_base = AVRational {1, int(kMicroseconds)};
    // Microsecond stamps of a title of several hours need more than the MPEG clock's 33 bits.
    stream->pts_wrap_bits = 64;
    stream->start_time = 0;
    stream->duration = duration;
    return stream;
}

int AddStreams(AVFormatContext* context, const TitleState& title)
{
    const fw::DvdTitleDecoder& decoder = *title.decoder;
    const int64_t duration = TitleMicroseconds(decoder.Title());
    AVStream* video = AddStream(context, AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, duration);
    AVStream* audio = video ? AddStream(context, AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_PCM_S16LE, duration) : nullptr;
    if (!audio)
        return AVERROR(ENOMEM);
    AVCodecParameters& picture = *video->codecpar;
    picture.format = AV_PIX_FMT_YUV420P;
    picture.width = decoder.Width();
    picture.height = decoder.Height();
    picture.sample_aspect_ratio = SampleAspect(decoder.Ratio(), decoder.Width(), decoder.Height());
    video->sample_aspect_ratio = picture.sample_aspect_ratio;
    video->avg_frame_rate = video->r_frame_rate = title.frameRate;
    AVCodecParameters& sound = *audio->codecpar;
    sound.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    sound.sample_rate = title.sampleRate;
    sound.format = AV_SAMPLE_FMT_S16;
    sound.bits_per_coded_sample = 16;
    sound.block_align = 4;
    sound.bit_rate = int64_t(title.sampleRate) * 2 * 16;
    context->duration = duration;
    return 0;
}

int ReadHeader(AVFormatContext* context)
{
    IfoContext& options = Private(context);
    fw::DvdDecoderSettings settings;
    settings.title = static_cast<size_t>(std::max(options.pgc, 0));
    settings.angle = options.angle;
    settings.soundTrack = options.track;
    settings.frameRate = DeclaredFrameRate(options.outFrameRate);
    settings.sampleRate = options.downsampling == 2 || options.downsampling == 4 ? 48000 : 44100;

    auto title = std::make_unique<TitleState>();
    std::string error;
    fw::DvdOpenFault fault = fw::DvdOpenFault::None;
    title->decoder = fw::DvdTitleDecoder::Open(context->url, settings, &context->interrupt_callback, error, &fault);
    if (!title->decoder) {
        av_log(context, AV_LOG_ERROR, "%s\n", error.c_str());
        if (auto* request = static_cast<OpenRequest*>(context->opaque)) {
            request->error = error;
            request->fault = fault;
        }
        return AVERROR_INVALIDDATA;
    }
    title->frameRate = title->decoder->FrameRate();
    title->sampleRate = title->decoder->SampleFrequency();
    const int added = AddStreams(context, *title);
    if (added < 0)
        return added;
    options.title = title.release();
    return 0;
}

// After a failure: skip ahead a second, then two..., up to ten, and go on where decoding works
// again, unless that lands more than ten seconds away.
fw::DvdTitleDecoder::Result Recover(TitleState& title, fw::DvdFrame& frame)
{
    using Result = fw::DvdTitleDecoder::Result;
    fw::DvdTitleDecoder& decoder = *title.decoder;
    if (decoder.ErrorCode() == AVERROR_EXIT)
        return Result::Failed;
    const double before = decoder.Time();
    for (int skip = 1; skip <= 10; ++skip) {
        decoder.Reset();
        const SeekOutcome outcome = SeekTitle(title, before + skip);
        // A title that cannot be read to its end has not ended: that stays a failure.
        if (outcome == SeekOutcome::PastEnd) {
            title.pastEnd = false;
            return Result::Failed;
        }
        if (outcome == SeekOutcome::Failed)
            continue;
        // A damaged stretch may go on past the first second: the next one is tried.
        const Result result = decoder.Next(frame);
        if (result == Result::Failed)
            continue;
        if (std::abs(static_cast<int>(decoder.Time() - before)) > 10)
            return Result::Failed;
        return result;
    }
    return Result::Failed;
}

void FillPacket(TitleState& title, fw::DvdFrame& frame, AVPacket* packet)
{
    packet->buf = frame.data.release();
    packet->data = packet->buf->data;
    packet->size = frame.size;
    packet->flags |= AV_PKT_FLAG_KEY;
    if (frame.kind == fw::DvdFrame::Kind::Picture) {
        const AVRational rate = title.frameRate;
        packet->stream_index = 0;
        packet->pts = title.videoBase + av_rescale(title.pictures, kMicroseconds * rate.den, rate.num);
        packet->duration = static_cast<int>(kMicroseconds / av_q2d(rate));
        ++title.pictures;
    } else {
        packet->stream_index = 1;
        packet->pts = title.audioBase + av_rescale(title.samples, kMicroseconds, title.sampleRate);
        packet->duration = static_cast<int>(frame.sampleCount * kMicroseconds / (2 * int64_t(title.sampleRate)));
        title.samples += frame.sampleCount / 2;
    }
    packet->dts = packet->pts;
}

int ReadPacket(AVFormatContext* context, AVPacket* packet)
{
    using Result = fw::DvdTitleDecoder::Result;
    TitleState& title = *Private(context).title;
    if (title.pastEnd)
        return AVERROR_EOF;
    fw::DvdFrame frame;
    Result result = title.decoder->Next(frame);
    if (result == Result::Failed) {
        const std::string error = title.decoder->ErrorText();
        const int code = title.decoder->ErrorCode();
        result = Recover(title, frame);
        if (result == Result::Failed) {
            av_log(context, AV_LOG_ERROR, "%s\n", error.c_str());
            return code < 0 ? code : AVERROR(EIO);
        }
    }
    if (result == Result::End)
        return AVERROR_EOF;
    FillPacket(title, frame, packet);
    return 0;
}

int ReadSeek(AVFormatContext* context, int, int64_t timestamp, int)
{
    // Both streams count in microseconds.
    TitleState& title = *Private(context).title;
    const SeekOutcome outcome = SeekTitle(title, static_cast<double>(timestamp) / kMicroseconds);
    return outcome == SeekOutcome::Failed ? AVERROR(EIO) : 0;
}

int ReadClose(AVFormatContext* context)
{
    IfoContext& options = Private(context);
    delete options.title;
    options.title = nullptr;
    return 0;
}

const AVOption kOptions[] = {
    {"ifo_pgc", "title of the title set, 0 = the first", offsetof(IfoContext, pgc), AV_OPT_TYPE_INT, {0}, 0,
     INT_MAX, kDecodingParameter, nullptr},
    {"ifo_angle", "angle, 1 = the first", offsetof(IfoContext, angle), AV_OPT_TYPE_INT, {1}, 1, 9,
     kDecodingParameter, nullptr},
    {"ifo_track", "sound track, 0 = the first", offsetof(IfoContext, track), AV_OPT_TYPE_INT, {0}, 0, 7,
     kDecodingParameter, nullptr},
    {"ifo_downsampling", "2 or 4: sound at 48 kHz, else 44.1 kHz", offsetof(IfoContext, downsampling),
     AV_OPT_TYPE_INT, {4}, INT_MIN, INT_MAX, kDecodingParameter, nullptr},
    {"ifo_out_frame_rate", "pictures a second (-1: the title's own)", offsetof(IfoContext, outFrameRate),
     AV_OPT_TYPE_INT, {fw::DvdTitleReader::kTitleFrameRate}, INT_MIN, INT_MAX, kDecodingParameter, nullptr},
    {nullptr, nullptr, 0, AV_OPT_TYPE_INT, {0}, 0, 0, 0, nullptr},
};

const AVClass& IfoClass()
{
    static const AVClass ifoClass = [] {
        AVClass c {};
        c.class_name = "ifo";
        c.item_name = av_default_item_name;
        c.option = kOptions;
        c.version = LIBAVUTIL_VERSION_INT;
        return c;
    }();
    return ifoClass;
}

const AVInputFormat& IfoFormat()
{
    static const AVInputFormat format = [] {
        AVInputFormat f {};
        f.name = "ifo";
        f.long_name = "DVD ifo format";
        // The library opens the title set's files itself.
        f.flags = AVFMT_NOFILE;
        f.priv_class = &IfoClass();
        f.priv_data_size = sizeof(IfoContext);
        f.read_header = ReadHeader;
        f.read_packet = ReadPacket;
        f.read_close = ReadClose;
        f.read_seek = ReadSeek;
        return f;
    }();
    return format;
}

} // namespace

namespace fw {

int DvdTitleReader::Open(const std::string& path, ffmpeg::InputFormatContextPtr& input, AVDictionary** options,
                         const AVIOInterruptCB* interrupt, std::string& error, DvdOpenFault* fault)
{
    input.reset();
    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        error = "out of memory";
        if (fault)
            *fault = DvdOpenFault::Other;
        return AVERROR(ENOMEM);
    }
    if (interrupt)
        context->interrupt_callback = *interrupt;
    OpenRequest request;
    context->opaque = &request;
    AVDictionary* attemptOptions = nullptr;
    if (options && *options)
        av_dict_copy(&attemptOptions, *options, 0);
    // On failure the context is freed; its own close routine has nothing to release then.
    const int result = avformat_open_input(&context, path.c_str(), &IfoFormat(), &attemptOptions);
    ffmpeg::DictionaryPtr leftOver(attemptOptions);
    if (result < 0) {
        error = !request.error.empty() ? request.error : "the DVD title cannot be opened (" + ffmpeg::ErrorText(result) + ")";
        if (fault)
            *fault = request.fault != DvdOpenFault::None ? request.fault : DvdOpenFault::Other;
        return result;
    }
    context->opaque = nullptr;
    input.reset(context);
    if (options) {
        av_dict_free(options);
        *options = leftOver.release();
    }
    return 0;
}

bool DvdTitleReader::IsTitle(const AVFormatContext* input) { return input && input->iformat == &IfoFormat(); }

bool DvdTitleReader::StoredStreams(const AVFormatContext* input, const AVIOInterruptCB* interrupt,
                                   DvdTitleStreams& streams, std::string& error)
{
    if (!IsTitle(input) || !input->url) {
        error = "not a DVD title";
        return false;
    }
    // The title, angle and sound track the reader was opened with.
    const IfoContext& options = *static_cast<const IfoContext*>(input->priv_data);
    DvdDecoderSettings settings;
    settings.title = static_cast<size_t>(std::max(options.pgc, 0));
    settings.angle = options.angle;
    settings.soundTrack = options.track;
    return DvdTitleStreams::Read(input->url, settings, interrupt, streams, error);
}

} // namespace fw

int64_t ifo_get_cur_time(const AVFormatContext* title)
{
    if (!fw::DvdTitleReader::IsTitle(title))
        return 0;
    const auto* options = static_cast<const IfoContext*>(title->priv_data);
    if (!options->title)
        return 0;
    return static_cast<int64_t>(options->title->decoder->Time() * 1000);
}
