/*
 * Sets up one stream's way from source to encoder, with the queues between its steps. OpenSource
 * or OpenSilence must succeed first, as each leaves the decoder context, time base and encoder
 * codec that SetUpEncoding reads. SetUpEncoding then builds the filters, opens the encoder for
 * what their sink gives, and adds a stream to the output if there is one. AbortQueues aborts the
 * lane's queues together with its scaling stage.
 */
#include "engine/StreamLane.h"

#include "engine/EncoderOpener.h"
#include "engine/FailureText.h"
#include "engine/InputMedia.h"
#include "engine/MediaTime.h"
#include "engine/OutputMedia.h"
#include "engine/ProgressReporter.h"
#include "engine/ThreadName.h"

#include <optional>

namespace tezo {

namespace {

size_t FrameQueueLength(StreamKind kind)
{
    return kind == StreamKind::Video ? StreamLane::kPictureQueueLength : StreamLane::kSoundQueueLength;
}

} // namespace

// The queues are made from the member `wake`, not from the parameter, so `wake` must be declared
// before them in the class.
StreamLane::StreamLane(StreamKind laneKind, QueueWake queueWake)
    : kind(laneKind)
    , wake(queueWake)
    , packets(kPacketQueueLength, wake)
    , decoded(FrameQueueLength(laneKind), wake)
    , filtered(FrameQueueLength(laneKind), wake)
{
}

bool StreamLane::OpenSource(InputMedia& input, const EngineOptions& options, const AVCodec* codec,
    double shiftSeconds, bool alignToSourceVideo, ProgressReporter& reporter)
{
    sourceIndex = input.StreamIndex(kind);
    sourceTimeBase = input.TimeBaseOf(sourceIndex);
    // In ticks of the source's time base: 0.5 seconds at 1/90000 becomes 45000.
    shift = av_rescale_q(MicrosecondsOf(shiftSeconds), AV_TIME_BASE_Q, sourceTimeBase);
    encoderCodec = codec;
    alignToVideo = alignToSourceVideo;
    // Must live until OpenDecoder returns, so that the name covers the threads started in there.
    const ScopedThreadName workers(std::string(KindName(kind)) + " dec pool");
    decoder = input.OpenDecoder(kind, options, reporter);
    return decoder != nullptr;
}

// Makes a codec context that is not opened here: it only describes the sound, so that the filters
// can be built from it as from a real decoder.
bool StreamLane::OpenSilence(const EngineOptions& options, const AVCodec* codec, ProgressReporter& reporter)
{
    // The silence has the profile's rate and channels where it names them; the filters then
    // bring it to what the encoder takes, as they would a source's sound.
    constexpr int kDefaultRate = 48000;
    constexpr int kDefaultChannels = 2;
    silent = true;
    encoderCodec = codec;
    decoder.reset(avcodec_alloc_context3(nullptr));
    if (!decoder) {
        reporter.Error(FailureText::OutOfMemory());
        return false;
    }
    AVCodecContext* shape = decoder.get();
    shape->codec_type = AVMEDIA_TYPE_AUDIO;
    shape->sample_rate = options.sampleRate > 0 ? options.sampleRate : kDefaultRate;
    shape->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_uninit(&shape->ch_layout);
    av_channel_layout_default(&shape->ch_layout, options.channels > 0 ? options.channels : kDefaultChannels);
    // One tick is one sample: at 48000 Hz a second of silence is 48000 ticks.
    sourceTimeBase = AVRational { 1, shape->sample_rate };
    return true;
}

bool StreamLane::SetUpEncoding(const EngineOptions& options, const Target& target, int rotation, TrimRange trim,
    ProgressReporter& reporter)
{
    const bool video = kind == StreamKind::Video;
    if (silent)
        trim = TrimRange {}; // made to the picture's measure, which is cut already
    // Stays empty for sound, which makes BuildFilters build a single graph.
    std::string scaleAhead;
    const std::optional<std::string> chain = video
        ? FilterChain::Video(options, decoder.get(), rotation, encoderCodec, trim, reporter, &scaleAhead)
        : FilterChain::Audio(options, decoder.get(), encoderCodec, trim, alignToVideo, reporter);
    if (!chain)
        return false;
    std::optional<ScopedThreadName> workers(std::string(KindName(kind)) + " flt pool");
    if (!BuildFilters(*chain, scaleAhead, reporter))
        return false;
    // emplace ends the filters' scope before the encoder's name is set. The encoder needs the sink
    // of the built filter, and a video target must have statsIn and statsFile set, as both are
    // dereferenced.
    workers.emplace(std::string(KindName(kind)) + " enc pool");
    encoder = video ? EncoderOpener::OpenVideo(options, encoderCodec, filter.Sink(), target.muxer, target.role,
                          *target.statsIn, *target.statsFile, reporter)
                    : EncoderOpener::OpenAudio(options, encoderCodec, filter.Sink(), target.muxer, reporter);
    if (!encoder)
        return false;
    if (target.output) {
        outputIndex = target.output->AddStream(encoder.get(), reporter);
        if (outputIndex < 0)
            return false;
    }
    return true;
}

bool StreamLane::BuildFilters(const std::string& chain, const std::string& scaleAhead, ProgressReporter& reporter)
{
    const int workers = ScalingStage::WorkerCount();
    if (scaleAhead.empty() || workers < 2)
        return filter.Build(kind, decoder.get(), sourceTimeBase, chain, reporter);
    // The chain then finds its pictures scaled already, and leaves them as they are: the little
    // that is left of it (the frame rate, padding) needs no threads of its own.
    scaling = std::make_unique<ScalingStage>();
    constexpr int kThreadsLeftForTheChain = 1;
    // The scaling stage goes first, because the chain's graph is built for the shape its sink
    // gives. Both are built with sourceTimeBase.
    return scaling->Build(decoder.get(), sourceTimeBase, scaleAhead, workers, wake, reporter) &&
        filter.Build(FrameShape::OfSink(kind, scaling->Sink()), decoder->framerate, sourceTimeBase, chain, reporter,
            kThreadsLeftForTheChain);
}

void StreamLane::AbortQueues()
{
    packets.Abort();
    decoded.Abort();
    filtered.Abort();
    // Null unless BuildFilters split the scaling off.
    if (scaling)
        scaling->Abort();
}

} // namespace tezo
