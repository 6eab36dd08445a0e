// The demux thread: opens the file through the source opener, opens the picture and sound
// components, and reads packets into their queues until the playback is stopped; seeks on
// request; at the end closes everything it opened.
#include "media/DiagnosticLog.h"
#include "media/SourceOpener.h"
#include "media/UprightRotation.h"
#include "player/VideoState.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

// Read-ahead limits: reading pauses while either queue holds more.
constexpr int kAudioQueueLimitBytes = 81920;
constexpr int kVideoQueueLimitBytes = 1310720;
// Decoder settings handed to every decoder.
constexpr int kWorkaroundBugs = 1;
constexpr int kDecoderThreads = 1;
// Sample frames per device buffer: about 46 ms at 44.1 kHz, so that pausing, seeking and the
// sound clock answer within a few hundredths of a second.
constexpr int kSamplesPerDeviceBuffer = 2048;
// Sound further from the pictures than this is pulled back towards them (seconds).
constexpr double kSoundCorrectionThreshold = 0.020;
// A read that fails this many times in a row without an end of file ends the reading.
constexpr int kMaxReadErrorsInARow = 64;
// While paused with nothing to read, the thread waits for a nudge at most this long.
constexpr std::chrono::milliseconds kLongestIdle{500};

void SleepMillis(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int decode_interrupt_cb(void* opaque) { return static_cast<VideoState*>(opaque)->abortRequest ? 1 : 0; }

void Fail(VideoState* is, fw::PlaybackError error, fw::SourceError sourceError = fw::SourceError::None)
{
    std::lock_guard<std::mutex> hold(is->clockLock);
    is->stats.error = error;
    is->stats.sourceError = sourceError;
}

ffmpeg::CodecContextPtr OpenDecoder(AVFormatContext* ic, int index)
{
    const AVStream* stream = ic->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    ffmpeg::CodecContextPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
        return nullptr;
    decoder->pkt_timebase = stream->time_base;
    decoder->workaround_bugs = kWorkaroundBugs;
    decoder->thread_count = kDecoderThreads;
    if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return nullptr;
    return decoder;
}

bool OpenAudioComponent(VideoState* is, int index)
{
    ffmpeg::CodecContextPtr decoder = OpenDecoder(is->ic.get(), index);
    if (!decoder || decoder->sample_rate <= 0)
        return false;
    const int channels = decoder->ch_layout.nb_channels > 1 ? 2 : 1;

    // Everything the callback reads is set before the device (and with it SDL's audio thread)
    // exists.
    is->audioTimeBase = is->ic->streams[index]->time_base;
    is->audioDecoder = std::move(decoder);
    is->outChannels = channels;
    is->outRate = is->audioDecoder->sample_rate;
    is->bytesPerSecond = is->outRate * channels * 2;
    is->deviceBufferBytes = kSamplesPerDeviceBuffer * channels * 2;
    is->audioBufSize = 0;
    is->audioBufIndex = 0;
    is->audioDiffAvgCoef = std::exp(std::log(0.01) / 20);
    is->audioDiffAvgCount = 0;
    is->audioDiffCum = 0;
    is->audioDiffThreshold = kSoundCorrectionThreshold;
    is->audioSerial = -1;
    is->audioPacketSent = true;
    is->audioClockKnown = false;
    is->audioIndex = index;

    SDL_AudioSpec wanted{};
    wanted.freq = is->outRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.silence = 0;
    wanted.samples = kSamplesPerDeviceBuffer;
    wanted.callback = sdl_audio_callback;
    wanted.userdata = is;
    SDL_AudioSpec granted{};
    const char* error = nullptr;
    if (!is->audioDevice.Open(wanted, granted, &error)) {
        std::fprintf(stderr, "SDL_OpenAudio: %s\n", error ? error : "");
        is->audioDecoder.reset();
        is->audioIndex = -1;
        return false;
    }
    {
        std::lock_guard<std::mutex> hold(is->clockLock);
        is->soundLatency = 0;
    }
    is->hasAudio = true;
    is->audioDevice.Pause(false);
    return true;
}

void CloseAudioComponent(VideoState* is)
{
    is->audioq.Abort();
    // Waits for the callback to return: nothing below is read by SDL's thread afterwards.
    is->audioDevice.Close();
    is->resampler.reset();
    is->audioDecoder.reset();
    is->audioIndex = -1;
}

bool OpenVideoComponent(VideoState* is, int index)
{
    ffmpeg::CodecContextPtr decoder = OpenDecoder(is->ic.get(), index);
    if (!decoder)
        return false;
    AVStream* stream = is->ic->streams[index];
    is->videoTimeBase = stream->time_base;
    is->videoFrameRate = av_guess_frame_rate(is->ic.get(), stream, nullptr);
    is->videoSampleAspect = stream->sample_aspect_ratio;
    is->videoRotation = fw::UprightRotation(stream);
    is->videoDecoder = std::move(decoder);
    is->videoIndex = index;
    {
        // The picture clock runs from the file's start from now on, also before the first
        // picture is out.
        const int64_t now = fw::NowMicros();
        std::lock_guard<std::mutex> hold(is->clockLock);
        is->lastDelay = 0.04;
        is->frameTimer = static_cast<double>(now) / 1e6;
        is->curPtsSystemMicros = now;
        is->clockOriginMicros = now;
    }
    is->hasVideo = true;
    try {
        is->videoThread = std::thread(video_thread, is);
    } catch (const std::system_error&) {
        is->hasVideo = false;
        is->videoDecoder.reset();
        is->videoIndex = -1;
        return false;
    }
    return true;
}

void CloseVideoComponent(VideoState* is)
{
    is->videoq.Abort();
    // A paused video thread waits for a nudge rather than polling the queue.
    nudge_idle_threads(is);
    {
        std::lock_guard<std::mutex> hold(is->pictLock);
        is->pictCond.notify_all();
    }
    if (is->videoThread.joinable())
        is->videoThread.join();
    is->videoDecoder.reset();
    is->videoIndex = -1;
}

void CloseEverything(VideoState* is)
{
    if (is->audioIndex >= 0)
        CloseAudioComponent(is);
    if (is->videoIndex >= 0)
        CloseVideoComponent(is);
    is->ic.reset();
}

void ShowStatus(const VideoState* is)
{
    av_dump_format(is->ic.get(), 0, is->filename.c_str(), 0);
    auto tag = [is](const char* key) -> const char* {
        const AVDictionaryEntry* entry = av_dict_get(is->ic->metadata, key, nullptr, 0);
        return entry && entry->value && *entry->value ? entry->value : nullptr;
    };
    if (const char* track = tag("track"))
        std::fprintf(stderr, "Track: %d\n", std::atoi(track));
    if (const char* title = tag("title"))
        std::fprintf(stderr, "Title: %s\n", title);
    if (const char* author = tag("artist") ? tag("artist") : tag("author"))
        std::fprintf(stderr, "Author: %s\n", author);
    if (const char* album = tag("album"))
        std::fprintf(stderr, "Album: %s\n", album);
    if (const char* year = tag("date") ? tag("date") : tag("year"))
        std::fprintf(stderr, "Year: %d\n", std::atoi(year));
    if (const char* genre = tag("genre"))
        std::fprintf(stderr, "Genre: %s\n", genre);
}

// The first stream of each kind, by stream order.
void ChooseStreams(const AVFormatContext* ic, int& video, int& audio)
{
    video = -1;
    audio = -1;
    for (unsigned int i = 0; i < ic->nb_streams; ++i) {
        const AVMediaType type = ic->streams[i]->codecpar->codec_type;
        if (type == AVMEDIA_TYPE_VIDEO && video < 0)
            video = static_cast<int>(i);
        else if (type == AVMEDIA_TYPE_AUDIO && audio < 0)
            audio = static_cast<int>(i);
    }
}

// Records what the rest of the playback needs to know about the open file.
void NoteOpenedFile(VideoState* is)
{
    const AVFormatContext* ic = is->ic.get();
    is->durationMicros = ic->duration > 0 ? ic->duration : AV_NOPTS_VALUE;
    std::lock_guard<std::mutex> hold(is->clockLock);
    is->startSeconds = ic->start_time != AV_NOPTS_VALUE ? static_cast<double>(ic->start_time) / 1e6 : 0.0;
    is->curPts = is->startSeconds;
    is->lastShownEnd = is->startSeconds;
}

// Opens the file and its components; false (with the quit posted) when it cannot be played.
bool OpenInput(VideoState* is)
{
    const AVIOInterruptCB interrupt{decode_interrupt_cb, is};
    const fw::SourceOpenResult opened = fw::SourceOpener::Open(is->filename, is->ic, nullptr, &interrupt);
    if (!opened.Succeeded()) {
        Fail(is, fw::PlaybackError::CannotOpen, opened.error);
        return false;
    }
    if (avformat_find_stream_info(is->ic.get(), nullptr) < 0) {
        std::fprintf(stderr, "%s: could not find codec parameters\n", is->filename.c_str());
        Fail(is, fw::PlaybackError::NoStreamInfo);
        return false;
    }
    av_read_play(is->ic.get());

    int video = -1;
    int audio = -1;
    ChooseStreams(is->ic.get(), video, audio);
    // The format dump and the file's tags are diagnostics: written only when the media library
    // writes its informational lines.
    if (fw::LibraryDiagnosticsOn())
        ShowStatus(is);
    NoteOpenedFile(is);

    if (audio >= 0)
        OpenAudioComponent(is, audio);   // without it the playback goes on silently
    if (video >= 0)
        OpenVideoComponent(is, video);
    if (is->audioIndex < 0 && is->videoIndex < 0) {
        std::fprintf(stderr, "%s: could not open codecs\n", is->filename.c_str());
        Fail(is, fw::PlaybackError::NoDecodableStream);
        return false;
    }
    is->opened = true;
    return true;
}

// Carries out a seek asked for by stream_seek.
void SeekIfAsked(VideoState* is)
{
    int64_t target = 0;
    bool toPicture = false;
    {
        std::lock_guard<std::mutex> hold(is->seekLock);
        if (!is->seekRequest)
            return;
        is->seekRequest = false;
        target = is->seekTargetMicros;
        toPicture = is->seekToPicture;
    }
    // A seek to a picture starts from a key picture at or before it, so that decoding from
    // there reaches it; the others take the key picture nearest to the target.
    int result = -1;
    if (toPicture)
        result = avformat_seek_file(is->ic.get(), -1, INT64_MIN, target, target, 0);
    if (result < 0)
        result = avformat_seek_file(is->ic.get(), -1, INT64_MIN, target, INT64_MAX, 0);
    if (result < 0) {
        std::fprintf(stderr, "%s: error while seeking\n", is->filename.c_str());
        std::lock_guard<std::mutex> hold(is->clockLock);
        is->seekPending = false;
        is->pictureWhilePaused = false;
        return;
    }
    // A new serial: the readers discard their decoders' pictures and sound of the old place.
    const int serial = is->seekSerial + 1;
    {
        // Before the readers can see the serial's first packet.
        std::lock_guard<std::mutex> hold(is->seekLock);
        is->exactSerial = toPicture ? serial : -1;
        is->exactTargetSeconds = static_cast<double>(target) / 1e6;
    }
    if (is->audioIndex >= 0)
        is->audioq.Flush(serial);
    if (is->videoIndex >= 0)
        is->videoq.Flush(serial);
    is->seekSerial = serial;
}

void MarkEndOfInput(VideoState* is)
{
    if (is->audioIndex >= 0)
        is->audioq.PutEnd();
    if (is->videoIndex >= 0)
        is->videoq.PutEnd();
    is->inputEndSerial = is->seekSerial.load();
}

bool QueuesFull(const VideoState* is)
{
    return is->audioq.ByteSize() > kAudioQueueLimitBytes || is->videoq.ByteSize() > kVideoQueueLimitBytes;
}

bool SeekAsked(VideoState* is)
{
    std::lock_guard<std::mutex> hold(is->seekLock);
    return is->seekRequest;
}

// Nothing to read while paused with the queues full or the input at its end, and nothing
// consumes the queues then: the thread waits for the pause to end, a seek or the stop instead of
// polling. (A seek's picture while paused does consume them.)
void WaitWhilePausedAndFull(VideoState* is)
{
    const auto idle = [is] {
        return is->paused && !is->pictureWhilePaused && !is->abortRequest && !SeekAsked(is)
               && (QueuesFull(is) || is->inputEndSerial == is->seekSerial);
    };
    while (idle())
        wait_while_idle(is, kLongestIdle, [&idle] { return !idle(); });
}

// Reads until the stop. Returns when the playback is stopped.
void ReadPackets(VideoState* is)
{
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    int errorsInARow = 0;
    while (!is->abortRequest) {
        WaitWhilePausedAndFull(is);
        if (is->paused != is->lastPaused) {
            is->lastPaused = is->paused;
            if (is->lastPaused)
                av_read_pause(is->ic.get());
            else
                av_read_play(is->ic.get());
        }
        SeekIfAsked(is);
        // At the end of the input the thread keeps polling, so that a seek still works.
        if (QueuesFull(is) || is->inputEndSerial == is->seekSerial) {
            SleepMillis(10);
            continue;
        }
        const int result = av_read_frame(is->ic.get(), packet.get());
        if (result < 0) {
            if (is->abortRequest)
                break;
            const bool atEnd = result == AVERROR_EOF || (is->ic->pb && avio_feof(is->ic->pb));
            if (!atEnd && !(is->ic->pb && is->ic->pb->error) && ++errorsInARow < kMaxReadErrorsInARow)
                continue;   // damaged data: the demuxer skips it
            MarkEndOfInput(is);
            if (atEnd) {
                errorsInARow = 0;
                continue;
            }
            // The file cannot be read any further: wait for the stop.
            while (!is->abortRequest)
                SleepMillis(100);
            break;
        }
        errorsInARow = 0;
        if (packet->stream_index == is->audioIndex)
            is->audioq.packet_queue_put(packet.get());
        else if (packet->stream_index == is->videoIndex)
            is->videoq.packet_queue_put(packet.get());
        av_packet_unref(packet.get());
    }
}

} // namespace

void decode_thread(VideoState* is)
{
    if (OpenInput(is))
        ReadPackets(is);
    else
        post_quit(is);
    CloseEverything(is);
}
