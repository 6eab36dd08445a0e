// Setting up a target stream in its three steps: which encoder it gets, the filter chain that
// turns the decoded source into what that encoder takes, and the opened encoder.

#include "engine/EncoderChooser.h"
#include "engine/EncoderOpener.h"
#include "engine/FilterChain.h"
#include "engine/ProgressReporter.h"
#include "engine/StreamFilter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using tezo::EncoderChooser;
using tezo::EngineOptions;
using tezo::FilterChain;
using tezo::StreamKind;
using tezo::TrimRange;

namespace {

const AVOutputFormat* Muxer(const char* name) { return av_guess_format(name, nullptr, nullptr); }
const AVCodec* Encoder(const char* name) { return avcodec_find_encoder_by_name(name); }

// What a decoder of the source says about its frames, as the filter chain reads it.
ffmpeg::CodecContextPtr VideoSource(int width, int height)
{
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
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&source->ch_layout, &stereo);
    return source;
}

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
    EXPECT_EQ("aac", ChosenName("mp4", StreamKind::Audio));
    options.videoCodec = "mpeg4";
    EXPECT_EQ("mpeg4", ChosenName("mp4", StreamKind::Video));
    options.noVideo = true;
    EXPECT_EQ("<none>", ChosenName("mp4", StreamKind::Video));

    // A name that says "sound only", and a sound format's cover picture, take no video.
    options = EngineOptions {};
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
    EXPECT_EQ(1, reporter.ErrorCount());
    options.audioCodec = "mp2"; // FLV holds no MPEG audio layer 2
    const tezo::EncoderChoice choice = EncoderChooser::Choose(options, Muxer("flv"), StreamKind::Audio, reporter);
    EXPECT_TRUE(choice.Failed());
    EXPECT_EQ(nullptr, choice.Codec());
    EXPECT_EQ(2, reporter.ErrorCount());
}

TEST_F(EncoderSetup, VideoChainTurnsCutsAndSizesThePicture)
{
    const ffmpeg::CodecContextPtr source = VideoSource(320, 240);
    struct Case {
        const char* name;
        void (*set)(EngineOptions&);
        int rotation;
        TrimRange trim;
        const char* encoder;
        const char* expected;
    };
    const Case cases[] = {
        { "as the source", [](EngineOptions&) {}, 0, {}, "mpeg4", "fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "the stored size of a turned picture stays upright", [](EngineOptions& o) { o.width = 320; o.height = 240; },
            90, {}, "mpeg4", "transpose=clock,fps=fps=25/1,format=pix_fmts=yuv420p" },
        { "trim, deinterlace, crop, pad and shape",
            [](EngineOptions& o) {
                o.deinterlace = true;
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
    EXPECT_EQ("aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=stereo",
        FilterChain::Audio(options, source.get(), mp2, {}, false, reporter).value_or("<failed>"));
    EXPECT_EQ("atrim=end=2.000000,aresample=async=1:first_pts=0,aformat=sample_fmts=s16:sample_rates=48000:channel_layouts=stereo",
        FilterChain::Audio(options, source.get(), mp2, { -1.0, 2.0 }, true, reporter).value_or("<failed>"));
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
    EngineOptions cropAll;
    cropAll.crop.left = cropAll.crop.right = 160;
    EXPECT_FALSE(FilterChain::Video(cropAll, picture.get(), 0, Encoder("mpeg4"), {}, reporter));
    EngineOptions rgb;
    rgb.pixelFormat = "rgb24";
    EXPECT_FALSE(FilterChain::Video(rgb, picture.get(), 0, Encoder("mjpeg"), {}, reporter));
    EngineOptions oddRate;
    oddRate.sampleRate = 12345;
    EXPECT_FALSE(FilterChain::Audio(oddRate, sound.get(), Encoder("mp2"), {}, false, reporter));
    EngineOptions sixChannels;
    sixChannels.channels = 6;
    EXPECT_FALSE(FilterChain::Audio(sixChannels, sound.get(), Encoder("mp2"), {}, false, reporter));
    EXPECT_EQ(4, reporter.ErrorCount());
}

TEST_F(EncoderSetup, OpensEncodersForWhatTheFiltersDeliver)
{
    const ffmpeg::CodecContextPtr picture = VideoSource(320, 240);
    tezo::StreamFilter videoFilter;
    ASSERT_TRUE(videoFilter.Build(StreamKind::Video, picture.get(), AVRational { 1, 25 },
        "scale=160:120,fps=fps=25/1,format=pix_fmts=yuv420p", reporter));
    const ffmpeg::CodecContextPtr video = tezo::EncoderOpener::OpenVideo(options, Encoder("mpeg4"), videoFilter.Sink(),
        Muxer("mp4"), tezo::PassRole::First, std::string(), reporter);
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(160, video->width);
    EXPECT_EQ(120, video->height);
    EXPECT_EQ(0, av_cmp_q(AVRational { 1, 25 }, video->time_base));
    EXPECT_TRUE(video->flags & AV_CODEC_FLAG_PASS1);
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
    EXPECT_EQ(1152, audio->frame_size);
    EXPECT_EQ(0, reporter.ErrorCount());

    // A value the encoder refuses: no encoder, and an error line.
    options.videoEncoder.push_back({ "b", "b", "fast" });
    EXPECT_EQ(nullptr, tezo::EncoderOpener::OpenVideo(options, Encoder("mpeg4"), videoFilter.Sink(), Muxer("mp4"),
                           tezo::PassRole::Single, std::string(), reporter));
    EXPECT_EQ(1, reporter.ErrorCount());
}
