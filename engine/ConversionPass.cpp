/*
 * Carries one pass from opening the source to the finished target. Run first settles what to do
 * (muxer, start, encoders), then builds the lanes and the target, and starts threads only once all
 * of that has succeeded; later parts of the setup use the results of earlier ones, so their order
 * matters. During the conversion the stages share the lanes, the queue of encoded packets and
 * m_abort, while the calling thread waits and looks at the stop flag. A first pass goes the same
 * way, but takes no sound and opens no target.
 */
#include "engine/ConversionPass.h"

#include "engine/EncoderChooser.h"
#include "engine/FailureText.h"
#include "engine/MediaTime.h"
#include "engine/ProgressReporter.h"
#include "engine/StageThreads.h"
#include "engine/TextFormat.h"
#include "media/FileStatus.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace tezo {

// Members are built in the order the class declares them, and this list depends on it: Wake and
// Writes read m_options and m_role, and the stages are given the lanes, the queue and m_abort.
// m_writing is given m_output while that is still empty; OpenTarget fills it before the steps run.
// The options, reporter and stop flag are not copied and must outlive the pass.
ConversionPass::ConversionPass(const EngineOptions& options, ProgressReporter& reporter,
    const StopFlag* stopRequest, PassRole role, std::string statsIn, std::string statsFile)
    : m_options(options)
    , m_reporter(reporter)
    , m_stopRequest(stopRequest)
    , m_role(role)
    , m_statsIn(std::move(statsIn))
    , m_statsFile(std::move(statsFile))
    , m_encoded(StreamLane::kPacketQueueLength, Wake())
    , m_abort([this] { AbortQueues(); })
    , m_reading(m_input, options, reporter, stopRequest, m_lanes, m_abort, Writes())
    , m_decoding(reporter, m_abort)
    , m_filtering(options, reporter, m_abort)
    , m_encoding(reporter, m_abort, m_filtering, m_encoded)
    , m_writing(m_output, reporter, m_abort, m_encoded)
{
}

bool ConversionPass::Run()
{
    if (!m_input.Open(m_options, m_reporter))
        return false;
    const AVOutputFormat* muxer = OutputMedia::ChooseMuxer(m_options, m_reporter);
    if (!muxer)
        return false;

    // Set before Timing is called, which reads it.
    m_startSeconds = StartFor();
    const PassTiming timing = Timing();
    // Without an asked length the pass runs to the source's end: 60 seconds started at 20 leave
    // 40. A start beyond the end gives 0 rather than a negative length.
    m_expectedSeconds = m_options.durationSeconds > 0 ? m_options.durationSeconds
                                                      : std::max(0.0, m_input.Duration() - m_startSeconds);

    PerKind<const AVCodec*> codecs;
    if (!ChooseEncoders(muxer, codecs))
        return false;
    if (!codecs[StreamKind::Video] && !codecs[StreamKind::Audio]) {
        if (m_role == PassRole::First)
            return true; // no video to measure: the second pass does all
        m_reporter.Error(std::string("the source has no stream that the format ") + muxer->name + " can take");
        return false;
    }
    if (Writes() && !ProvideStreamsTheFormatNeeds(muxer, codecs))
        return false;
    if (!OpenDecoders(codecs, timing))
        return false;
    if (Writes() && !OpenTarget(muxer))
        return false;
    // The header describes the target's streams, so the encoders have to be set up before it is
    // written.
    if (!SetUpEncoding(muxer, timing.trim))
        return false;
    if (m_output && !m_output->WriteHeader(m_options, m_reporter))
        return false;

    m_input.SeekTo(m_startSeconds, m_reporter);
    if (!ConvertPackets(timing.sourceStart))
        return false;
    if (!Writes())
        return true;
    if (!m_output->Finish(m_reporter))
        return false;
    m_reporter.StopTicking();
    m_writing.ReportProgress(true);
    return true;
}

// Moves the start only for jobs with a picture limit. In a 10 second clip, a start at 8 is kept,
// 9.5 becomes 9 without a word, and 12 becomes 9 with a warning; a clip shorter than a second
// starts at 0. When the length is unknown the asked start stands.
double ConversionPass::StartFor() const
{
    // A picture job (the thumbnail of a conversion) asked for a moment near or after the end of
    // a short clip takes a picture from the start of the clip's last second rather than none.
    const double length = m_input.Duration();
    const double lastSecond = std::max(0.0, length - 1.0);
    if (m_options.maxVideoFrames <= 0 || !m_input.Has(StreamKind::Video) || length <= 0 ||
        m_options.startSeconds <= lastSecond)
        return m_options.startSeconds;
    // Within the last second the last picture may already lie before the asked moment.
    if (m_options.startSeconds >= length)
        m_reporter.Warning(TextFormat::Printf(
            "the source ends after %.2f seconds, before %.2f: the picture is taken from its end", length,
            m_options.startSeconds));
    return lastSecond;
}

ConversionPass::PassTiming ConversionPass::Timing() const
{
    // Timestamps are taken relative to the start position, so the target begins at 0.
    PassTiming timing;
    timing.sourceStart = SecondsOfMicroseconds(m_input.StartTime());
    // With a first timestamp of 1.4, a start at 20 and a length of 5, startAt is 21.4. Normally
    // that is also the shift, and the trim runs from 0 to 5; with copied timestamps the shift is 0
    // and the trim runs from 21.4 to 26.4.
    const double startAt = timing.sourceStart + m_startSeconds;
    timing.shiftSeconds = m_options.copyTimestamps ? 0.0 : startAt;
    // The start is -1 when the pass begins at the source's beginning, since 0 is a real cut
    // position on shifted timestamps.
    timing.trim.start = m_startSeconds > 0 ? startAt - timing.shiftSeconds : -1.0;
    timing.trim.end = m_options.durationSeconds > 0 ? startAt - timing.shiftSeconds + m_options.durationSeconds : 0.0;
    return timing;
}

// A choice may succeed and still hold no codec, when the target takes no such stream. Run checks
// afterwards whether at least one kind got an encoder.
bool ConversionPass::ChooseEncoders(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs)
{
    for (StreamKind kind : kStreamKinds) {
        // A first pass measures the video only.
        if (!m_input.Has(kind) || (kind == StreamKind::Audio && !Writes()))
            continue;
        const EncoderChoice choice = EncoderChooser::Choose(m_options, muxer, kind, m_reporter);
        if (choice.Failed())
            return false;
        codecs[kind] = choice.Codec();
    }
    return true;
}

bool ConversionPass::ProvideStreamsTheFormatNeeds(const AVOutputFormat* muxer, PerKind<const AVCodec*>& codecs)
{
    // The PSP player's format takes exactly one picture and one sound stream (the muxer would
    // only say "Invalid argument"), and the device plays nothing without sound: a picture without
    // sound gets a silent track in the profile's sound format.
    const bool hasVideo = codecs[StreamKind::Video] != nullptr;
    if (std::strcmp(muxer->name, "psp") != 0 || (hasVideo && codecs[StreamKind::Audio]))
        return true;
    if (!hasVideo) {
        m_reporter.Error("the PSP format needs a picture stream, and this conversion has none");
        return false;
    }
    // The chooser is asked with a copy in which sound is allowed, because m_options may have it
    // switched off and must not change.
    EngineOptions withSound = m_options;
    withSound.noAudio = false;
    const EncoderChoice choice = EncoderChooser::Choose(withSound, muxer, StreamKind::Audio, m_reporter);
    if (choice.Failed())
        return false;
    if (!choice.Codec()) {
        m_reporter.Error("the PSP format needs a sound stream, and it has no sound encoder");
        return false;
    }
    m_reporter.Warning(std::string(m_options.noAudio ? "the sound is switched off" : "the source has no sound") +
        ", and the PSP plays nothing without: the target gets a silent sound track");
    // The new entry makes OpenDecoders build a sound lane, and the flag makes that lane produce
    // silence instead of decoding the source.
    codecs[StreamKind::Audio] = choice.Codec();
    m_silentSound = true;
    return true;
}

bool ConversionPass::OpenDecoders(const PerKind<const AVCodec*>& codecs, const PassTiming& timing)
{
    for (StreamKind kind : kStreamKinds)
        if (!codecs[kind])
            m_input.DropStream(kind);
    for (StreamKind kind : kStreamKinds) {
        if (!codecs[kind])
            continue;
        StreamLane& lane = m_lanes.emplace_back(kind, Wake());
        const bool opened = kind == StreamKind::Audio && m_silentSound
            ? lane.OpenSilence(m_options, codecs[kind], m_reporter)
            : lane.OpenSource(m_input, m_options, codecs[kind], timing.shiftSeconds,
                  kind == StreamKind::Audio && codecs[StreamKind::Video] != nullptr, m_reporter);
        if (!opened)
            return false;
    }
    return true;
}

bool ConversionPass::OpenTarget(const AVOutputFormat* muxer)
{
    // Checked before the target is opened, so that the source is never opened for writing while it
    // is being read.
    if (fw::IsSameFile(m_options.sourcePath, m_options.targetPath)) {
        m_reporter.Error(FailureText::Target(m_options.targetPath, "is the source itself"));
        return false;
    }
    m_output.emplace();
    return m_output->Open(m_options, muxer, m_input.Metadata(), m_reporter);
}

bool ConversionPass::SetUpEncoding(const AVOutputFormat* muxer, TrimRange trim)
{
    // The target holds pointers into this pass, including its statistics strings; output stays
    // null in a first pass.
    StreamLane::Target target;
    target.muxer = muxer;
    target.output = m_output ? &*m_output : nullptr;
    target.role = m_role;
    target.statsIn = &m_statsIn;
    target.statsFile = &m_statsFile;
    for (StreamLane& lane : m_lanes)
        if (!lane.SetUpEncoding(m_options, target, m_input.VideoRotation(), trim, m_reporter))
            return false;
    return true;
}

bool ConversionPass::ConvertPackets(double sourceStart)
{
    m_writing.ReportProgress(true);
    m_reporter.StartTicking();
    {
        // The threads live in this block, so that the outcome below is read after the steps are
        // over.
        StageThreads steps;
        try {
            StartSteps(steps, sourceStart);
        } catch (const std::system_error& error) {
            // The steps that did start end at once.
            m_reporter.Error(std::string("the conversion's threads cannot be started (") + error.what() + ")");
            m_abort.Abort(true);
        }
        // A signal handler can only set the flag: a request to abandon is looked for here, so
        // that it ends even steps that wait for one another or flush their encoders.
        constexpr auto kStopLookInterval = std::chrono::milliseconds(50);
        steps.Wait(kStopLookInterval, [this] {
            // Passed as false, unlike a step's failure: the error line for an abandoned conversion
            // is left to CheckConverted.
            if (ReadStopRequest(m_stopRequest) == StopRequest::Abandon)
                m_abort.Abort(false);
        });
    }
    if (m_abort.Failed())
        return false;
    return CheckConverted();
}

void ConversionPass::StartSteps(StageThreads& steps, double sourceStart)
{
    // A silent lane has no encoding step of its own, so a picture with a silent track counts as
    // one step, not two.
    m_encoding.ExpectSteps(static_cast<int>(
        std::count_if(m_lanes.begin(), m_lanes.end(), [](const StreamLane& lane) { return !lane.silent; })));
    steps.Start("read", [this, sourceStart] {
        // The packet queues are closed whether or not reading succeeded. This is where the end of
        // the stream begins: each decoder takes the packets left, then learns that no more will
        // come.
        RunStep([&] { return m_reading.Run(sourceStart, m_startSeconds); });
        for (StreamLane& lane : m_lanes)
            lane.packets.Close();
    });
    StreamLane* silent = SilentLane();
    for (StreamLane& lane : m_lanes) {
        if (lane.silent)
            continue;
        // The silent track is made on the picture's encoding step.
        StreamLane* madeBeside = lane.kind == StreamKind::Video ? silent : nullptr;
        const std::string kind = KindName(lane.kind);
        // The threads keep references to the lanes, so no lane may be added or removed until they
        // have ended.
        steps.Start(kind + " decode", [this, &lane] { RunStep([&] { return m_decoding.Run(lane); }); });
        if (lane.scaling)
            StartScaling(steps, lane);
        steps.Start(kind + " filter", [this, &lane] { RunStep([&] { return m_filtering.Run(lane); }); });
        steps.Start(kind + " encode",
            [this, &lane, madeBeside] { RunStep([&] { return m_encoding.Run(lane, madeBeside); }); });
    }
    steps.Start("write", [this] { RunStep([&] { return m_writing.Run(); }); });
}

// Uses one thread more than there are workers: three workers make four threads, the dispatcher
// under the plain name and the workers numbered from 1, though Scale counts them from 0.
void ConversionPass::StartScaling(StageThreads& steps, StreamLane& lane)
{
    const std::string name = std::string(KindName(lane.kind)) + " scale";
    steps.Start(name, [this, &lane] { RunStep([&] { return lane.scaling->Dispatch(lane.decoded, lane.done, m_abort); }); });
    for (int worker = 0; worker < lane.scaling->Workers(); ++worker)
        steps.Start(name + " " + std::to_string(worker + 1),
            [this, &lane, worker] { RunStep([&] { return lane.scaling->Scale(worker, m_abort, m_reporter); }); });
}

// Prints nothing itself: a step that returns false is expected to have reported why, and
// ConvertPackets then fails without another line.
void ConversionPass::RunStep(const std::function<bool()>& step)
{
    if (!step())
        m_abort.Abort(true);
}

// Called through m_abort, from whichever thread aborts. The queue of encoded packets is shared by
// the lanes and so is aborted once, after theirs.
void ConversionPass::AbortQueues()
{
    for (StreamLane& lane : m_lanes)
        lane.AbortQueues();
    m_encoded.Abort();
}

bool ConversionPass::CheckConverted()
{
    // Abandoned comes first because it also prints the error line; the other way round, an
    // abandoned conversion would fail without a word.
    if (Abandoned() || m_abort.Aborted())
        return false;
    int64_t frames = 0;
    // The counts are summed over the lanes, so a source with pictures but no sound in the range
    // still passes.
    for (const StreamLane& lane : m_lanes)
        frames += lane.framesEncoded;
    if (frames == 0) {
        m_reporter.Error(Stopped() ? "the conversion was stopped before anything was converted"
                                   : "nothing was converted: the source holds no pictures or sound in the chosen range");
        return false;
    }
    return true;
}

// Reports as well as answers, so a second call would print the line again.
bool ConversionPass::Abandoned()
{
    if (ReadStopRequest(m_stopRequest) != StopRequest::Abandon)
        return false;
    m_reporter.Error("the conversion was stopped");
    return true;
}

// Returns null when no lane is silent; the pointer stays good while the lanes stay in place.
StreamLane* ConversionPass::SilentLane()
{
    for (StreamLane& lane : m_lanes)
        if (lane.silent)
            return &lane;
    return nullptr;
}

} // namespace tezo
