// Setting up a target stream in its three steps: which encoder it gets, the filter chain that
// turns the decoded source into what that encoder takes, and the opened encoder.

#include "engine/EncoderChooser.h"
#include "engine/EncoderOpener.h"
#include "engine/FilterChain.h"
#include "engine/ProgressReporter.h"
#include "engine/StreamFilter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using tezo::EncoderChooser;
using tezo::EngineOptions;
using tezo::FilterChain;
using tezo::StreamKind;
using tezo::TrimRange;

namespace {

// Both lookups return static objects of the libraries, or null for an unknown name. The null
// matters for encoders that an FFmpeg build may lack, such as libx264 below.
const AVOutputFormat* Muxer(const char* name) { return av_guess_format(name, nullptr, nullptr); }
const AVCodec* Encoder(const char* name) { return avcodec_find_encoder_by_name(name); }

// What a decoder of the source says about its frames, as the filter chain reads it.
ffmpeg::CodecContextPtr VideoSource(int width, int height)
{
    // The context only carries parameters and is never opened as a decoder. The time base is not
    // set here; tests that build a filter pass it separately.
    ffmpeg::CodecContextPtr source(avcodec_alloc_context3(nullptr));
    source->codec_type = AVMEDIA_TYPE_VIDEO;
    source->width = width;
    source->height = height;
    source->pix_fmt = AV_PIX_FMT_YUV420P;
    source->framerate = AVRational { 25, 1 };
    return source;
}

ffmpeg::CodecContextPtr AudioSource()
{
    ffmpeg::CodecContextPtr source(avcodec_alloc_context3(nullptr));
    source->codec_type = AVMEDIA_TYPE_AUDIO;
    source->sample_rate = 48000;
    source->sample_fmt = AV_SAMPLE_FMT_FLTP;
    // The layout macro is a braced initializer, so it needs a named constant before its address
    // can be passed to the copy.
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&source->ch_layout, &stereo);
    return source;
}

// A white picture (video-range luma 235) of the given size and format.
ffmpeg::FramePtr WhitePicture(int width, int height, AVPixelFormat format, int64_t pts)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->width = width;
    frame->height = height;
    frame->format = format;
    frame->pts = pts;
    frame->pkt_duration = 1;
    // Size and format have to be set before this call, which derives the planes and their line
    // sizes from them.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const AVPixFmtDescriptor* layout = av_pix_fmt_desc_get(format);
    for (int plane = 0; plane < 3; ++plane) {
        // The chroma height follows the format: 240 rows give 120 in 4:2:0, while 4:2:2 keeps all
        // 144 of a 144-row picture. The three-plane loop fits 8-bit planar YUV only.
        const int rows = plane == 0 ? height : AV_CEIL_RSHIFT(height, layout->log2_chroma_h);
        // Whole lines are filled, padding included, with 128 as neutral chroma so that the picture
        // has no tint.
        std::memset(frame->data[plane], plane == 0 ? 235 : 128, static_cast<size_t>(frame->linesize[plane]) * rows);
    }
    return frame;
}

ffmpeg::FramePtr Silence(int rate, const AVChannelLayout& layout, AVSampleFormat format, int samples, int64_t pts)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->sample_rate = rate;
    frame->format = format;
    frame->nb_samples = samples;
    frame->pts = pts;
    av_channel_layout_copy(&frame->ch_layout, &layout);
    // Rate, format, sample count and layout come first, since the buffer size depends on them. The
    // new buffer is not cleared, hence the explicit silence below.
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    av_samples_set_silence(frame->extended_data, 0, samples, layout.nb_channels, format);
    return frame;
}

// Everything a filter hands out until it needs more or ends.
std::vector<ffmpeg::FramePtr> PullAll(tezo::StreamFilter& filter)
{
    std::vector<ffmpeg::FramePtr> frames;
    for (;;) {
        // Each pull gets a fresh frame because the previous one now belongs to the list. Any
        // negative result ends the list, whether the filter wants input or has ended.
        ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
        if (filter.Pull(frame.get()) < 0)
            return frames;
        frames.push_back(std::move(frame));
    }
}

// GoogleTest makes a new fixture for each test, so options start at their defaults and the error
// count at zero. Within one test the count adds up over the calls.
class EncoderSetup : public ::testing::Test {
protected:
    std::string ChosenName(const char* muxer, StreamKind kind)
    {
        const tezo::EncoderChoice choice = EncoderChooser::Choose(options, Muxer(muxer), kind, reporter);
        EXPECT_FALSE(choice.Failed());
        return choice.Codec() ? choice.Codec()->name : "<none>";
    }

    EngineOptions options;
    tezo::ProgressReporter reporter;
};

} // namespace

TEST_F(EncoderSetup, ChoosesTheAskedEncoderElseTheFormatsOrNone)
{
    options.targetPath = "/out/clip.mp4";
    // No audio codec was asked for, so this one is the container's default.
    EXPECT_EQ("aac", ChosenName("mp4", StreamKind::Audio));
    options.videoCodec = "mpeg4";
    EXPECT_EQ("mpeg4", ChosenName("mp4", StreamKind::Video));
    // The request for mpeg4 is still set, so this also shows that noVideo outranks a named
    // encoder.
    options.noVideo = true;
    EXPECT_EQ("<none>", ChosenName("mp4", StreamKind::Video));

    // A name that says "sound only", and a sound format's cover picture, take no video.
    options = EngineOptions {};
    // The ipod container could hold video, so the result has to come from the path's extension,
    // here in capitals.
    options.targetPath = "/out/song.M4A";
    EXPECT_EQ("<none>", ChosenName("ipod", StreamKind::Video));
    options.targetPath = "/out/song.mp3";
    EXPECT_EQ("<none>", ChosenName("mp3", StreamKind::Video));
    EXPECT_EQ(0, reporter.ErrorCount());
}

TEST_F(EncoderSetup, AnEncoderThatCannotBeUsedIsAFailureWithItsErrorLine)
{
    options.targetPath = "/out/clip.flv";
    options.videoCodec = "nosuchencoder";
    EXPECT_TRUE(EncoderChooser::Choose(options, Muxer("flv"), StreamKind::Video, reporter).Failed());
    // Each refused choice adds exactly one error line: one after the video choice, two after the
    // audio choice.
    EXPECT_EQ(1, reporter.ErrorCount());
    options.audioCodec = "mp2"; // FLV holds no MPEG audio layer 2
    const tezo::EncoderChoice choice = EncoderChooser::Choose(options, Muxer("flv"), StreamKind::Audio, reporter);
    EXPECT_TRUE(choice.Failed());
    // A stream left out on purpose has a null codec too, so callers need Failed() to tell the two
    // apart.
    EXPECT_EQ(nullptr, choice.Codec());
    EXPECT_EQ(2, reporter.ErrorCount());
}

TEST_F(EncoderSetup, VideoChainTurnsCutsAndSizesThePicture)
{
    const ffmpeg::CodecContextPtr source = VideoSource(320, 240);
    // A plain function pointer is enough for `set`, as the lambdas capture nothing. An empty trim
    // adds no trim filter, and `expected` is compared with the whole chain, so the order of the
    // filters is checked as well.
    struct Case {
        const char* name;
        void (*set)(EngineOptions&);
        int rotation;
        TrimRange trim;
        const char* encoder;
        const char* expected;
    };
    // In the turned case, 320x240 means the size before turning, so no scale filter may appear.
    // The odd size 161x121 is rounded down to 160x120, as 4:2:0 keeps one chroma sample for each
    // 2x2 block.
    const Case cases[] = {
        { "as the source", [](EngineOptions&) {}, 0, {}, "mpeg4", "fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "the stored size of a turned picture stays upright", [](EngineOptions& o) { o.width = 320; o.height = 240; },
            90, {}, "mpeg4", "transpose=clock,fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "trim, deinterlace, crop, pad and shape",
            [](EngineOptions& o) {
                o.deinterlace = true;
                // Cropping comes before padding: 240 - 8 - 8 leaves 224 rows, then 320 + 16 + 16
                // gives 352 columns. The offsets in the expected text are left, then top: 0:8 for
                // the crop and 16:0 for the pad.
                o.crop.top = o.crop.bottom = 8;
                o.pad.left = o.pad.right = 16;
                o.aspectNum = 16;
                o.aspectDen = 9;
            },
            0, { 1.5, 3.0 }, "mpeg4",
            "trim=start=1.500000:end=3.000000,yadif,crop=320:224:0:8,pad=352:224:16:0:color=0x000000,"
            "setdar=dar=16/9,fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "an odd size is made even for 4:2:0", [](EngineOptions& o) { o.width = 161; o.height = 121; }, 0, {}, "mpeg4",
            "scale=160:120,fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "timestamps passed through keep every picture", [](EngineOptions& o) { o.videoSync = 0; }, 180, {}, "mpeg4",
            "hflip,vflip,format=pix_fmts=yuv420p" },
        { "JPEG pictures use the full range", [](EngineOptions&) {}, 0, {}, "mjpeg", "fps=fps=25/1,format=pix_fmts=yuvj420p" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh options for each case keep one case's settings out of the next.
        EngineOptions asked;
        c.set(asked);
        const std::optional<std::string> chain =
            FilterChain::Video(asked, source.get(), c.rotation, Encoder(c.encoder), c.trim, reporter);
        ASSERT_TRUE(chain.has_value());
        EXPECT_EQ(c.expected, *chain);
    }
    EXPECT_EQ(0, reporter.ErrorCount());
}

TEST_F(EncoderSetup, AudioChainMeetsTheEncoderAndKeepsSoundWithThePicture)
{
    const ffmpeg::CodecContextPtr source = AudioSource();
    const AVCodec* mp2 = Encoder("mp2");
    // The source delivers planar float, but the mp2 encoder takes 16-bit samples, so the format in
    // the chain is the encoder's and not the source's.
    EXPECT_EQ("aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=stereo",
        FilterChain::Audio(options, source.get(), mp2, {}, false, reporter).value_or("<failed>"));
    // A negative start means no start, so only the end is written. The flag `true` adds the
    // resampler that fills gaps and starts the sound at zero, placed after the trim so that it
    // works on the kept part.
    EXPECT_EQ("atrim=end=2.000000,aresample=async=1:first_pts=0,aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=stereo",
        FilterChain::Audio(options, source.get(), mp2, { -1.0, 2.0 }, true, reporter).value_or("<failed>"));
    // The mp2 encoder supports one channel and 22050 Hz, so both requests pass into the chain
    // unchanged.
    options.channels = 1;
    options.sampleRate = 22050;
    EXPECT_EQ("aformat=sample_fmts=s16:sample_rates=22050:channel_layouts=mono",
        FilterChain::Audio(options, source.get(), mp2, {}, false, reporter).value_or("<failed>"));
    EXPECT_EQ(0, reporter.ErrorCount());
}

TEST_F(EncoderSetup, OptionsTheEncoderOrPictureCannotMeetAreErrors)
{
    const ffmpeg::CodecContextPtr picture = VideoSource(320, 240);
    const ffmpeg::CodecContextPtr sound = AudioSource();
    // Each refusal below gets its own options, so that it has a single cause and adds a single
    // error line. Here 160 + 160 columns use up the full width of 320.
    EngineOptions cropAll;
    cropAll.crop.left = cropAll.crop.right = 160;
    EXPECT_FALSE(FilterChain::Video(cropAll, picture.get(), 0, Encoder("mpeg4"), {}, reporter));
    EngineOptions rgb;
    rgb.pixelFormat = "rgb24";
    // The mjpeg encoder takes YUV pictures only.
    EXPECT_FALSE(FilterChain::Video(rgb, picture.get(), 0, Encoder("mjpeg"), {}, reporter));
    EngineOptions oddRate;
    oddRate.sampleRate = 12345;
    // MPEG audio allows a fixed set of sample rates, and 12345 is not among them.
    EXPECT_FALSE(FilterChain::Audio(oddRate, sound.get(), Encoder("mp2"), {}, false, reporter));
    EngineOptions sixChannels;
    sixChannels.channels = 6;
    // The mp2 encoder stops at two channels.
    EXPECT_FALSE(FilterChain::Audio(sixChannels, sound.get(), Encoder("mp2"), {}, false, reporter));
    EXPECT_EQ(4, reporter.ErrorCount());
}

TEST_F(EncoderSetup, OpensEncodersForWhatTheFiltersDeliver)
{
    const ffmpeg::CodecContextPtr picture = VideoSource(320, 240);
    tezo::StreamFilter videoFilter;
    // The filter has to be built before the encoder is opened, because the encoder reads its
    // input's properties from the filter's sink. The scale to 160x120 differs from the source's
    // 320x240, so the checks below show which of the two was used.
    ASSERT_TRUE(videoFilter.Build(StreamKind::Video, picture.get(), AVRational { 1, 25 },
        "scale=160:120,fps=fps=25/1,format=pix_fmts=yuv420p", reporter));
    const ffmpeg::CodecContextPtr video = tezo::EncoderOpener::OpenVideo(options, Encoder("mpeg4"), videoFilter.Sink(),
        Muxer("mp4"), tezo::PassRole::First, std::string(), std::string(), reporter);
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(160, video->width);
    EXPECT_EQ(120, video->height);
    // av_cmp_q compares the values of the fractions and returns 0 when they are equal.
    EXPECT_EQ(0, av_cmp_q(AVRational { 1, 25 }, video->time_base));
    EXPECT_TRUE(video->flags & AV_CODEC_FLAG_PASS1);
    // MP4 stores codec headers once for the whole file, so the encoder must put them in its
    // extradata and not in the stream.
    EXPECT_TRUE(video->flags & AV_CODEC_FLAG_GLOBAL_HEADER);

    const ffmpeg::CodecContextPtr sound = AudioSource();
    tezo::StreamFilter audioFilter;
    ASSERT_TRUE(audioFilter.Build(StreamKind::Audio, sound.get(), AVRational { 1, 48000 },
        "aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=stereo", reporter));
    const ffmpeg::CodecContextPtr audio =
        tezo::EncoderOpener::OpenAudio(options, Encoder("mp2"), audioFilter.Sink(), Muxer("mpeg"), reporter);
    ASSERT_NE(nullptr, audio);
    EXPECT_EQ(48000, audio->sample_rate);
    EXPECT_EQ(2, audio->ch_layout.nb_channels);
    // An MPEG layer 2 frame holds 1152 samples, so the sound has to reach this encoder in pieces
    // of that size.
    EXPECT_EQ(1152, audio->frame_size);
    EXPECT_EQ(0, reporter.ErrorCount());

    // An encoder that keeps its two-pass statistics in a file of its own is told which.
    if (const AVCodec* x264 = Encoder("libx264")) {
        // A reporter of its own keeps this optional part out of the error count checked at the
        // end, which must be the same with and without libx264.
        tezo::ProgressReporter quiet;
        const std::string file = testing::TempDir() + "/.stats-of-this-job";
        {
            // The inner block closes the encoder before the files are removed; x264 finishes its
            // statistics files on closing, so removing them earlier could leave some behind.
            const ffmpeg::CodecContextPtr first = tezo::EncoderOpener::OpenVideo(options, x264, videoFilter.Sink(),
                Muxer("mp4"), tezo::PassRole::First, std::string(), file, quiet);
            ASSERT_NE(nullptr, first);
            uint8_t* stats = nullptr;
            // "stats" is a private option of x264, so it is read from priv_data. The text returned
            // is an allocated copy that the caller frees.
            ASSERT_GE(av_opt_get(first->priv_data, "stats", 0, &stats), 0);
            EXPECT_STREQ(file.c_str(), reinterpret_cast<const char*>(stats));
            av_free(stats);
        }
        // x264 writes under .temp names and renames them when done, so which files exist depends
        // on how far it got. Removing a missing one does no harm.
        for (const char* suffix : { "", ".temp", ".mbtree", ".mbtree.temp" })
            std::remove((file + suffix).c_str());
    }

    // A value the encoder refuses: no encoder, and an error line.
    options.videoEncoder.push_back({ "b", "b", "fast" });
    // "fast" is no number, so it can't be a bit rate. The bad option was added last because the
    // same options served the earlier opens, which had to succeed.
    EXPECT_EQ(nullptr, tezo::EncoderOpener::OpenVideo(options, Encoder("mpeg4"), videoFilter.Sink(), Muxer("mp4"),
                           tezo::PassRole::Single, std::string(), std::string(), reporter));
    EXPECT_EQ(1, reporter.ErrorCount());
}

// A picture size and pixel format, or a sample rate, format and channel layout, that change in
// the middle of the source never reach the encoder: the filters go on delivering what they
// announced, a picture of another shape fitted in with black bars, sound resampled and remixed.
TEST_F(EncoderSetup, FiltersKeepDeliveringTheirShapeWhenTheSourceChanges)
{
    const ffmpeg::CodecContextPtr picture = VideoSource(320, 240);
    tezo::StreamFilter video;
    // The size the first pictures have (the list's "Auto"): no scaler in the chain itself.
    ASSERT_TRUE(video.Build(StreamKind::Video, picture.get(), AVRational { 1, 25 }, "format=pix_fmts=yuv420p", reporter));
    // The announced output is 320x240. 176x144 grows by 240/144 to about 293 columns, leaving bars
    // of some 13 columns at each side. 720x576 with 64:45 pixels shows as 1024x576, which fits as
    // 320x180 with bars of 30 rows.
    struct Run {
        int width;
        int height;
        AVPixelFormat format;
        AVRational pixelAspect;
    } const runs[] = {
        { 320, 240, AV_PIX_FMT_YUV420P, { 1, 1 } },
        { 176, 144, AV_PIX_FMT_YUV422P, { 1, 1 } },   // narrower: bars left and right
        { 720, 576, AV_PIX_FMT_YUV420P, { 64, 45 } }, // 16:9 shown: bars above and below
        { 320, 240, AV_PIX_FMT_YUV420P, { 1, 1 } },
    };
    std::vector<ffmpeg::FramePtr> out;
    // Timestamps run on across the changes of shape, so output picture i must carry timestamp i.
    int64_t pts = 0;
    for (const Run& run : runs) {
        for (int i = 0; i < 5; ++i) {
            ffmpeg::FramePtr frame = WhitePicture(run.width, run.height, run.format, pts++);
            ASSERT_NE(nullptr, frame);
            frame->sample_aspect_ratio = run.pixelAspect;
            ASSERT_GE(video.Push(frame.get()), 0) << run.width;
            // Draining after each push collects pictures as soon as they are ready, in order.
            for (ffmpeg::FramePtr& pulled : PullAll(video))
                out.push_back(std::move(pulled));
        }
    }
    // A null frame marks the end of the source and makes the filter release what it still holds.
    ASSERT_GE(video.Push(nullptr), 0);
    for (ffmpeg::FramePtr& pulled : PullAll(video))
        out.push_back(std::move(pulled));
    // Four runs of five pictures: none may be lost or doubled where the shape changes.
    ASSERT_EQ(20u, out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(320, out[i]->width);
        EXPECT_EQ(240, out[i]->height);
        EXPECT_EQ(AV_PIX_FMT_YUV420P, out[i]->format);
        EXPECT_EQ(static_cast<int64_t>(i), out[i]->pts);
    }
    // Rows are linesize bytes apart, which can be more than the width.
    const auto luma = [](const AVFrame* frame, int x, int y) { return frame->data[0][y * frame->linesize[0] + x]; };
    // Indexes 0, 5, 10 and 15 are the first pictures of the runs, so a change must take effect at
    // once. 235 is white and 16 black in video range; the tolerance of 3 allows for rounding in
    // the scaler.
    EXPECT_NEAR(235, luma(out[0].get(), 2, 120), 3);
    EXPECT_NEAR(16, luma(out[5].get(), 2, 120), 3) << "a bar at the left";
    EXPECT_NEAR(235, luma(out[5].get(), 160, 2), 3);
    EXPECT_NEAR(16, luma(out[10].get(), 160, 2), 3) << "a bar at the top";
    EXPECT_NEAR(235, luma(out[10].get(), 2, 120), 3);
    // Back at the first shape, the picture must fill the frame again with no bar left over.
    EXPECT_NEAR(235, luma(out[15].get(), 2, 120), 3);

    const ffmpeg::CodecContextPtr sound = AudioSource();
    tezo::StreamFilter audio;
    ASSERT_TRUE(audio.Build(StreamKind::Audio, sound.get(), AVRational { 1, 48000 },
        "aformat=sample_fmts=fltp:sample_rates=48000:channel_layouts=stereo", reporter));
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    const AVChannelLayout surround = AV_CHANNEL_LAYOUT_5POINT1;
    // The layouts are held by pointer, so the named constants above have to outlive the runs.
    struct SoundRun {
        int rate;
        const AVChannelLayout* layout;
        AVSampleFormat format;
    } const soundRuns[] = {
        { 48000, &stereo, AV_SAMPLE_FMT_FLTP },
        { 44100, &mono, AV_SAMPLE_FMT_S16 },
        { 48000, &surround, AV_SAMPLE_FMT_FLTP },
    };
    int64_t next = 0; // in 1/48000 s
    int64_t pulledSamples = 0;
    int64_t lastPts = -1;
    // Checks every frame against the announced shape and adds up its samples. Starting lastPts at
    // -1 lets a first timestamp of 0 pass the strictly rising check.
    const auto take = [&](tezo::StreamFilter& filter) {
        for (ffmpeg::FramePtr& frame : PullAll(filter)) {
            EXPECT_EQ(48000, frame->sample_rate);
            EXPECT_EQ(2, frame->ch_layout.nb_channels);
            EXPECT_EQ(AV_SAMPLE_FMT_FLTP, frame->format);
            EXPECT_GT(frame->pts, lastPts);
            lastPts = frame->pts;
            pulledSamples += frame->nb_samples;
        }
    };
    for (const SoundRun& run : soundRuns) {
        for (int i = 0; i < 10; ++i) {
            ffmpeg::FramePtr frame = Silence(run.rate, *run.layout, run.format, 1024, next);
            ASSERT_NE(nullptr, frame);
            // Timestamps stay in 1/48000 s whatever the run's rate: 1024 samples at 44100 Hz last
            // 1114.56 units, rounded to 1115.
            next += av_rescale(1024, 48000, run.rate);
            ASSERT_GE(audio.Push(frame.get()), 0) << run.rate;
            take(audio);
        }
    }
    // The end of the source also frees samples kept back by the resampler, so the total is
    // complete only after this last take.
    ASSERT_GE(audio.Push(nullptr), 0);
    take(audio);
    // The sum of the input is 10240 + 11150 + 10240 = 31630. Rounding alone makes it about 4 too
    // large, and the margin of 64 covers that and the resampler's edges, yet is far less than one
    // lost frame of 1024.
    EXPECT_NEAR(static_cast<double>(next), static_cast<double>(pulledSamples), 64.0) << "no sound lost or added";
    EXPECT_EQ(0, reporter.ErrorCount());
}
