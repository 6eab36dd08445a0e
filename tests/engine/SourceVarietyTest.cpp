// The tezo program on sources that differ from a plain generated clip in the ways real files
// do: sound that starts after the picture, pixels of unmarked shape, MPEG streams without an
// index, a source that lacks a stream the format needs. One table, one small source each.

#include "engine/EngineProcess.h"
#include "engine/MediaProbe.h"
#include "ffmpeg/FFmpeg.h"
#include "support/TestEnv.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using fwtest::EngineProcess;

namespace {

struct SourceCase {
    const char* name;
    const char* sourceFile;
    const char* sourceArguments; // for the ffmpeg tool
    const char* rewrap;          // when not empty, ffmpeg arguments that copy the made source into its final form
    const char* options;         // the engine's options before -i
    const char* after;           // what follows the source: -f, -r
    const char* target;
    const char* errorText;       // empty when the conversion must succeed
    int width;                   // 0: no video expected
    int height;
    double pixelAspect;          // 0: not checked
    long long minVideoFrames;
    double maxVideoStart;        // seconds; negative: not checked
    bool audioEndsWithVideo;
    double videoSeconds = 0.0;   // 0: not checked
};

const SourceCase kCases[] = {
    // AVI keeps no start time for sound: without silence in front it would play a second early.
    { "LateSoundStaysWithThePictureInAvi", "late.mkv",
        "-f lavfi -i testsrc=size=320x240:rate=25 -itsoffset 1 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 3 "
        "-c:v mpeg4 -c:a aac",
        "", "-vcodec mpeg4 -acodec pcm_s16le -t 0.00", "", "late.avi", "", 320, 240, 0.0, 74, -1.0, true },
    // FLV pictures carry no pixel aspect: they are square, so a portrait picture squeezed into a
    // landscape size keeps its shape through its pixel aspect.
    { "UnmarkedPixelsKeepTheirShape", "portrait.flv", "-f lavfi -i testsrc=size=320x480:rate=25 -t 1 -c:v flv", "",
        "-vcodec mpeg4 -s 320x240 -an -t 0.00", "", "portrait.mp4", "", 320, 240, 0.5, 24, -1.0, false },
    // A transport stream seeks to any packet near the time, not to a key frame: the pictures up
    // to the next key frame must not be lost.
    { "StartInsideAGroupOfPicturesOfATransportStream", "gop.ts",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 4 "
        "-c:v mpeg2video -g 12 -bf 0 -c:a mp2", "",
        "-vcodec mpeg4 -acodec aac -ss 1.50 -t 1.00", "", "gop.mp4", "", 320, 240, 0.0, 24, 0.1, true },
    { "PspNeedsAPicture", "sound.wav", "-f lavfi -i sine=frequency=440:sample_rate=48000 -t 1", "",
        "-vcodec mpeg4 -s 320x240 -acodec aac -ar 48000 -t 0.00", "-f psp", "sound.mp4",
        "the PSP format needs a picture stream", 0, 0, 0.0, 0, -1.0, false },
    // A clip without sound (a screen recording) for the PSP, which plays nothing without sound:
    // the target gets a silent track as long as the picture.
    { "PspOfAClipWithoutSoundGetsSilence", "mute.avi", "-f lavfi -i testsrc=size=320x240:rate=25 -t 2 -c:v mpeg4", "",
        "-vcodec mpeg4 -s 320x240 -acodec aac -ar 24000 -ac 2 -t 0.00", "-f psp", "mute.mp4", "", 320, 240, 0.0, 48,
        0.05, true },
    { "PictureOnlySourceForASoundOnlyTarget", "picture.avi", "-f lavfi -i testsrc=size=160x120:rate=25 -t 1 -c:v mpeg4", "",
        "-vn -acodec libmp3lame -t 0.00", "", "picture.mp3", "has no sound, and the target takes sound only", 0, 0, 0.0, 0,
        -1.0, false },
    // A phone's portrait video: stored sideways with a turn for the player. Asked for the stored
    // size (what the conversion list asks to keep the size), the picture comes out upright.
    { "TurnedPictureComesOutUpright", "phone.mp4",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 1 -c:v mpeg4 -c:a aac",
        "-c copy -metadata:s:v:0 rotate=90", "-vcodec mpeg4 -s 320x240 -acodec aac -t 0.00", "", "upright.mp4", "", 240, 320,
        1.0, 24, -1.0, true },
    // A recording whose clock jumps 100 seconds ahead after one second (a broadcast, joined
    // recordings): the jump is closed, not filled with a still picture and silence.
    { "TimeJumpInATransportStreamIsClosed", "jump.ts",
        "-f lavfi -i testsrc=size=160x120:rate=25:d=2 -f lavfi -i sine=frequency=440:sample_rate=48000:d=2 "
        "-vf 'setpts=PTS+gte(T\\,1)*100/TB' -af 'asetpts=PTS+gte(T\\,1)*100/TB' -fps_mode passthrough "
        "-c:v mpeg2video -c:a mp2",
        "", "-vcodec mpeg4 -acodec aac -t 0.00", "", "jump.mp4", "", 160, 120, 0.0, 48, 0.1, true, 2.0 },
    // The thumbnail job asks for the picture at three seconds, also of a shorter clip.
    { "ThumbnailOfAClipShorterThanItsMoment", "short.mp4",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 2 -c:v mpeg4 -c:a aac",
        "", "-ifo -ss 3.00", "-f singlejpeg -vframes 1 -s 160x120 -an", "short.THM", "", 160, 120, 0.0, 1, -1.0, false },
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class SourceVariety : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceVariety, ConvertsOrSaysWhy)
{
    const SourceCase& c = GetParam();
    const std::string dir = fwtest::ScratchDir(std::string("engine_sources_") + c.name);
    std::string source = fwtest::MakeMedia(dir, c.sourceFile, c.sourceArguments);
    if (*c.rewrap)
        source = fwtest::MakeMedia(dir, std::string("final ") + c.sourceFile, "-i '" + source + "' " + c.rewrap);
    ASSERT_TRUE(fs::exists(source));
    const std::string target = dir + "/" + c.target;

    EngineProcess engine;
    const int code = EngineProcess::Run(EngineProcess::ConversionArguments(c.options, source, c.after, target), dir, &engine);

    if (*c.errorText) {
        EXPECT_NE(0, code);
        EXPECT_NE(std::string::npos, engine.Stderr().find("|Error>>> ")) << engine.Stderr();
        EXPECT_NE(std::string::npos, engine.Stderr().find(c.errorText)) << engine.Stderr();
        EXPECT_FALSE(fs::exists(target));
        return;
    }
    ASSERT_EQ(0, code) << engine.Stderr();
    const fwtest::ProbedMedia media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    const fwtest::ProbedStream* video = media.Find("video");
    ASSERT_NE(nullptr, video);
    EXPECT_EQ(c.width, video->width);
    EXPECT_EQ(c.height, video->height);
    if (c.pixelAspect > 0) {
        EXPECT_NEAR(c.pixelAspect, video->pixelAspect, 0.01);
    }
    EXPECT_GE(video->frames, c.minVideoFrames);
    if (c.maxVideoStart >= 0) {
        EXPECT_LE(video->firstTime, c.maxVideoStart);
    }
    // The last time line tells the whole length converted (the list shows it as 100 %).
    const std::string& out = engine.Stdout();
    const size_t lastTime = out.rfind("|Time>>> ");
    ASSERT_NE(std::string::npos, lastTime);
    EXPECT_GE(std::stod(out.substr(lastTime + 9)), video->endTime - video->firstTime - 0.02) << out;
    if (c.videoSeconds > 0) {
        EXPECT_NEAR(c.videoSeconds, video->endTime - video->firstTime, 0.1);
    }
    const fwtest::ProbedStream* audio = media.Find("audio");
    if (c.audioEndsWithVideo) {
        ASSERT_NE(nullptr, audio);
        EXPECT_NEAR(video->endTime, audio->endTime, 0.1);
        EXPECT_NEAR(video->endTime - video->firstTime, audio->endTime - std::max(0.0, audio->firstTime), 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SourceVariety, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<SourceCase>& param) { return std::string(param.param.name); });

// The silent track of a PSP target has the profile's sound format, begins and ends with the
// picture (also of a cut range, also when the conversion was stopped midway) and plays cleanly.
TEST(PspSilentSound, FollowsTheProfileAndThePicture)
{
    const std::string dir = fwtest::ScratchDir("engine_psp_silence");
    const std::string source = fwtest::MakeMedia(dir, "screen.mp4",
        "-f lavfi -i testsrc=size=320x240:rate=30 -t 6 -c:v mpeg4");
    struct Case {
        const char* name;
        const char* options;
        int sampleRate;
        int channels;
        double seconds; // 0: stopped after about two seconds
    } const cases[] = {
        { "whole", "-vcodec mpeg4 -s 320x240 -b 768 -acodec aac -ab 128 -ar 24000 -ac 2 -t 0.00", 24000, 2, 6.0 },
        { "cut", "-vcodec mpeg4 -s 368x208 -acodec aac -ar 48000 -ac 1 -ss 1.50 -t 2.00", 48000, 1, 2.0 },
        { "sound off", "-vcodec mpeg4 -an -t 0.00", 48000, 2, 6.0 },
        { "stopped", "-re -vcodec mpeg4 -ar 24000 -t 0.00", 24000, 2, 0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir + "/" + c.name + ".mp4";
        EngineProcess engine;
        const std::vector<std::string> arguments =
            EngineProcess::ConversionArguments(c.options, source, "-f psp -r 29.97", target);
        if (c.seconds > 0) {
            ASSERT_EQ(0, EngineProcess::Run(arguments, dir, &engine)) << engine.Stderr();
        } else {
            ASSERT_TRUE(engine.Start(EngineProcess::EnginePath(), arguments, dir));
            // Stopped once it has converted a good part, however slowly the machine starts it.
            ASSERT_TRUE(fwtest::WaitUntil([&engine] {
                const std::string out = engine.Stdout();
                const size_t line = out.rfind("|Time>>> ");
                return line != std::string::npos && std::strtod(out.c_str() + line + 9, nullptr) >= 1.5;
            }, std::chrono::seconds(30))) << engine.Stdout();
            kill(engine.Pid(), SIGTERM);
            ASSERT_EQ(2, engine.Wait()) << engine.Stderr();
        }
        EXPECT_NE(std::string::npos, engine.Stderr().find("the target gets a silent sound track")) << engine.Stderr();
        const fwtest::ProbedMedia media = fwtest::ProbeMedia(target);
        ASSERT_TRUE(media.opened);
        const fwtest::ProbedStream* video = media.Find("video");
        const fwtest::ProbedStream* audio = media.Find("audio");
        ASSERT_NE(nullptr, video);
        ASSERT_NE(nullptr, audio);
        EXPECT_EQ("aac", audio->codec);
        EXPECT_EQ(c.sampleRate, audio->sampleRate);
        EXPECT_EQ(c.channels, audio->channels);
        EXPECT_NEAR(video->firstTime, std::max(0.0, audio->firstTime), 0.05);
        EXPECT_NEAR(video->endTime, audio->endTime, 0.1);
        if (c.seconds > 0) {
            EXPECT_NEAR(c.seconds, video->endTime - video->firstTime, 0.1);
        }
        const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target);
        EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
    }
}

} // namespace

namespace {

// Joins files end to end, byte by byte, as a recorder or "cat" does.
std::string Join(const std::string& dir, const std::string& name, const std::vector<std::string>& parts)
{
    const std::string joined = dir + "/" + name;
    std::ofstream out(joined, std::ios::binary);
    for (const std::string& part : parts)
        out << std::ifstream(part, std::ios::binary).rdbuf();
    return joined;
}

} // namespace

// A transport stream joined from two parts of different picture sizes and sound layouts and
// rates (an SD break in an HD recording, joined files): every picture that reaches the target has
// the target's size, every sound its format, the whole length is converted and plays cleanly;
// whether the second part's clock goes on or starts again.
TEST(ChangesMidStream, PictureSizeAndSoundLayoutKeepTheTargets)
{
    const std::string dir = fwtest::ScratchDir("engine_mid_stream_changes");
    const std::string first = fwtest::MakeMedia(dir, "first.ts",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=48000 -t 3 -ac 2 "
        "-c:v mpeg2video -c:a mp2");
    const std::string goesOn = fwtest::MakeMedia(dir, "second-goes-on.ts",
        "-f lavfi -i testsrc2=size=176x144:rate=25 -f lavfi -i sine=frequency=880:sample_rate=44100 -t 3 -ac 1 "
        "-c:v mpeg2video -c:a mp2 -output_ts_offset 3");
    const std::string restarts = fwtest::MakeMedia(dir, "second-restarts.ts",
        "-f lavfi -i testsrc2=size=176x144:rate=25 -f lavfi -i sine=frequency=880:sample_rate=44100 -t 3 -ac 1 "
        "-c:v mpeg2video -c:a mp2");
    const std::string sources[] = { Join(dir, "recording.ts", { first, goesOn }), Join(dir, "joined.ts", { first, restarts }) };

    struct Case {
        const char* name;
        const char* options; // "-s" as the conversion list passes it: the first picture's size for "Auto"
        const char* target;
        int width;
        int height;
        int sampleRate;
        int channels;
    } const cases[] = {
        { "auto size", "-s 320x240 -t 0.00", "auto.mp4", 320, 240, 48000, 2 },
        { "size unknown", "-vcodec mpeg4 -acodec pcm_s16le -t 0.00", "kept.avi", 320, 240, 48000, 2 },
        { "other size", "-vcodec mpeg4 -s 352x288 -acodec mp2 -ar 44100 -ac 1 -t 0.00", "other.avi", 352, 288, 44100, 1 },
    };
    for (const std::string& source : sources) {
        for (const Case& c : cases) {
            SCOPED_TRACE(source + ": " + c.name);
            const std::string target = dir + "/" + fs::path(source).stem().string() + "-" + c.target;
            EngineProcess engine;
            ASSERT_EQ(0, EngineProcess::Run(EngineProcess::ConversionArguments(c.options, source, "", target), dir, &engine))
                << engine.Stderr();
            EXPECT_NE(std::string::npos, engine.Stderr().find("|Warning>>> the picture changes from 320x240"))
                << engine.Stderr();
            const fwtest::DecodedMedia decoded = fwtest::DecodeMedia(target);
            ASSERT_TRUE(decoded.opened);
            EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
            EXPECT_EQ((std::set<std::pair<int, int>> { { c.width, c.height } }), decoded.pictureSizes);
            EXPECT_EQ((std::set<std::pair<int, int>> { { c.sampleRate, c.channels } }), decoded.soundShapes);
            EXPECT_NEAR(6.0, decoded.videoEnd, 0.15);
            EXPECT_NEAR(6.0, decoded.audioEnd, 0.15);
            EXPECT_GE(decoded.pictures, 145);
        }
    }
}

namespace {

// One profile of the Ogg tests below: the engine's options, the target's name, and whether the
// target has pictures.
struct ProfileCase {
    const char* name;
    const char* options;
    const char* target;
    bool video;
};

// Converts `source` with the case's options into `dir`, and the target as probed and as decoded.
// Fails (fatally) when the engine fails or the target cannot be opened.
void ConvertForProfile(const ProfileCase& c, const std::string& source, const std::string& dir,
                       fwtest::ProbedMedia& media, fwtest::DecodedMedia& decoded)
{
    const std::string target = dir + "/" + c.target;
    EngineProcess engine;
    ASSERT_EQ(0, EngineProcess::Run(EngineProcess::ConversionArguments(c.options, source, "", target), dir, &engine))
        << engine.Stderr();
    media = fwtest::ProbeMedia(target);
    ASSERT_TRUE(media.opened);
    decoded = fwtest::DecodeMedia(target);
    EXPECT_TRUE(decoded.errors.empty()) << decoded.errors.front();
}

// Copies an Ogg file and ends its sound with `count` empty packets that carry only times, spread
// from the sound's end to `untilSeconds`. The muxer puts the first of them on the page of the
// last real sound, and the demuxer, counting back from that page's time, stamps that sound late.
// Returns false when the copy failed.
bool AppendEmptySound(const std::string& source, const std::string& target, double untilSeconds, int count)
{
    AVFormatContext* rawInput = nullptr;
    if (avformat_open_input(&rawInput, source.c_str(), nullptr, nullptr) < 0)
        return false;
    ffmpeg::InputFormatContextPtr input(rawInput);
    AVFormatContext* rawOutput = nullptr;
    if (avformat_find_stream_info(input.get(), nullptr) < 0 ||
        avformat_alloc_output_context2(&rawOutput, nullptr, "ogg", target.c_str()) < 0)
        return false;
    ffmpeg::OutputFormatContextPtr output(rawOutput);
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        AVStream* stream = avformat_new_stream(output.get(), nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) < 0)
            return false;
        stream->time_base = input->streams[i]->time_base;
    }
    if (avio_open(&output->pb, target.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output.get(), nullptr) < 0)
        return false;
    const int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio < 0)
        return false;
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    double soundEnd = 0.0;
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        const AVRational from = input->streams[packet->stream_index]->time_base;
        if (packet->stream_index == audio && packet->pts != AV_NOPTS_VALUE)
            soundEnd = std::max(soundEnd, (packet->pts + packet->duration) * av_q2d(from));
        av_packet_rescale_ts(packet.get(), from, output->streams[packet->stream_index]->time_base);
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0)
            return false;
    }
    const AVRational timeBase = output->streams[audio]->time_base;
    for (int i = 1; i <= count; ++i) {
        if (av_new_packet(packet.get(), 0) < 0)
            return false;
        packet->stream_index = audio;
        const double seconds = soundEnd + (untilSeconds - soundEnd) * i / count;
        packet->pts = packet->dts = av_rescale_q(static_cast<int64_t>(seconds * AV_TIME_BASE), AV_TIME_BASE_Q, timeBase);
        if (av_interleaved_write_frame(output.get(), packet.get()) < 0)
            return false;
    }
    return av_write_trailer(output.get()) >= 0 && avio_closep(&output->pb) >= 0;
}

} // namespace

// An Ogg clip whose sound ends in hundreds of empty packets stamped up to 102 s: the target ends
// with the source's last picture or sound, with no sound after the source's, whatever the profile.
TEST(SoundStampedPastItsEnd, EndsWithTheSourcesLastPictureOrSound)
{
    const std::string dir = fwtest::ScratchDir("engine_sound_past_its_end");
    const std::string clip = fwtest::MakeMedia(dir, "clip.ogg",
        "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine=frequency=440:sample_rate=44100 -t 8.3 "
        "-c:v libtheora -q:v 5 -c:a libvorbis");
    const std::string source = dir + "/padded.ogg";
    ASSERT_TRUE(AppendEmptySound(clip, source, 102.0, 400));
    const fwtest::DecodedMedia clean = fwtest::DecodeMedia(clip);
    const double soundEnd = clean.audioEnd;
    ASSERT_NEAR(8.3, soundEnd, 0.05);
    ASSERT_NEAR(102.0, fwtest::ProbeMedia(source).duration, 0.5);
    // The source as the fault needs it: its last real sound stamped well after the clip's.
    ASSERT_GT(fwtest::DecodeMedia(source).audioEnd, soundEnd + 0.5) << "the muxer no longer stamps the sound late";

    const ProfileCase cases[] = {
        { "mp4", "-vcodec mpeg4 -b 768 -acodec aac -ab 128 -ar 44100 -ac 2 -s 320x240 -t 0.00", "video.mp4", true },
        { "avi", "-vcodec mpeg4 -acodec pcm_s16le -s 320x240 -t 0.00", "video.avi", true },
        { "mp3", "-acodec libmp3lame -ab 128 -ar 44100 -ac 2 -t 0.00", "sound.mp3", false },
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::ProbedMedia media;
        fwtest::DecodedMedia decoded;
        ASSERT_NO_FATAL_FAILURE(ConvertForProfile(c, source, dir, media, decoded));
        EXPECT_LT(media.duration, 8.5);
        // All of the source's sound, and none after it.
        EXPECT_NEAR(soundEnd, decoded.audioEnd, 0.1);
        if (c.video) {
            EXPECT_NEAR(8.32, decoded.videoEnd, 0.05);
        }
    }
}

namespace {

// The checksum of an Ogg page: CRC-32 with the polynomial 0x04c11db7, unreflected, from 0.
uint32_t OggChecksum(const std::string& page)
{
    uint32_t crc = 0;
    for (const char byte : page) {
        crc ^= static_cast<uint32_t>(static_cast<unsigned char>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Copies an Ogg file with the granule positions (the stamps) of its Vorbis pages rewritten as a
// badly written muxer leaves them: the first page's sound stamped before zero, every other page
// after it stamped back by 0.3 to 4.8 seconds of `sampleRate`, three pages near the end without
// a stamp; the picture's pages are left alone. Returns how many pages step back (0 when the file
// could not be read or has no Vorbis stream).
int StampSoundPagesBack(const std::string& source, const std::string& target, int sampleRate)
{
    std::ifstream in(source, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Page {
        size_t at;
        size_t size;
    };
    std::vector<Page> pages;
    std::string vorbisSerial;
    for (size_t at = 0; at + 27 <= data.size();) {
        if (data.compare(at, 4, "OggS") != 0)
            return 0;
        const size_t segments = static_cast<unsigned char>(data[at + 26]);
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments && at + 27 + i < data.size(); ++i)
            size += static_cast<unsigned char>(data[at + 27 + i]);
        if (data.compare(at + 27 + segments, 7, "\x01vorbis") == 0)
            vorbisSerial = data.substr(at + 14, 4);
        pages.push_back(Page { at, size });
        at += size;
    }
    const auto granuleOf = [&data](const Page& page) {
        int64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | static_cast<unsigned char>(data[page.at + 6 + i]);
        return granule;
    };
    std::vector<Page> sound;
    for (const Page& page : pages)
        if (!vorbisSerial.empty() && data.compare(page.at + 14, 4, vorbisSerial) == 0 && granuleOf(page) > 0)
            sound.push_back(page);
    const double steps[] = { 0.3, 0.8, 1.5, 2.5, 4.8, 1.1, 3.2, 0.6 };
    int stepsBack = 0;
    for (size_t k = 0; k < sound.size(); ++k) {
        const Page& page = sound[k];
        const int64_t granule = granuleOf(page);
        int64_t rewritten = granule;
        if (k == 0) {
            rewritten = 64;
        } else if (k + 4 >= sound.size() && k + 1 < sound.size()) {
            rewritten = -1;
        } else if (k % 2 == 1) {
            int64_t back = static_cast<int64_t>(steps[stepsBack % 8] * sampleRate);
            if (granule - back <= 0)
                back = static_cast<int64_t>(0.3 * sampleRate);
            if (granule - back > 0) {
                rewritten = granule - back;
                ++stepsBack;
            }
        }
        if (rewritten == granule)
            continue;
        for (int i = 0; i < 8; ++i)
            data[page.at + 6 + i] = static_cast<char>((static_cast<uint64_t>(rewritten) >> (8 * i)) & 0xff);
        for (int i = 0; i < 4; ++i)
            data[page.at + 22 + i] = 0;
        const uint32_t crc = OggChecksum(data.substr(page.at, page.size));
        for (int i = 0; i < 4; ++i)
            data[page.at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    }
    std::ofstream out(target, std::ios::binary);
    out << data;
    return out ? stepsBack : 0;
}

} // namespace

// An Ogg clip whose sound pages are stamped back by up to 4.8 seconds, dozens of times, while its
// picture's stamps run on steadily (as a badly written muxer leaves them): that is no restart of
// the source's clock, so the target has the clip's length, with its sound where it was in the
// clip, whatever the profile. The clip's sound is a tone in every even second, silence in every
// odd one.
TEST(SoundStampedBack, KeepsTheClipsLengthAndItsSoundInPlace)
{
    const std::string dir = fwtest::ScratchDir("engine_sound_stamped_back");
    const std::string clip = fwtest::MakeMedia(dir, "clip.ogg",
        "-f lavfi -i testsrc=size=160x120:rate=25:d=8 "
        "-f lavfi -i \"aevalsrc=exprs='0.5*sin(2*PI*440*t)*lt(mod(t,2),1)':s=48000:d=8\" "
        "-c:v libtheora -q:v 5 -c:a libvorbis -page_duration 100000");
    const std::string source = dir + "/stamped-back.ogg";
    ASSERT_GE(StampSoundPagesBack(clip, source, 48000), 30);

    const ProfileCase cases[] = {
        { "mp4", "-vcodec mpeg4 -b 768 -acodec aac -ab 128 -ar 48000 -ac 2 -s 160x120 -t 0.00", "video.mp4", true },
        { "avi", "-vcodec mpeg4 -acodec pcm_s16le -s 160x120 -t 0.00", "video.avi", true },
        { "mp3", "-acodec libmp3lame -ab 128 -ar 44100 -ac 2 -t 0.00", "sound.mp3", false },
        { "m4a", "-vn -acodec aac -ab 128 -ar 48000 -ac 2 -t 0.00", "sound.m4a", false },
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fwtest::ProbedMedia media;
        fwtest::DecodedMedia decoded;
        ASSERT_NO_FATAL_FAILURE(ConvertForProfile(c, source, dir, media, decoded));
        EXPECT_NEAR(8.0, media.duration, 0.5);
        EXPECT_NEAR(8.0, decoded.audioEnd, 0.5);
        if (c.video) {
            EXPECT_NEAR(8.0, decoded.videoEnd, 0.1);
        }
        // The tone where the clip has it: the middle of each second, away from its edges.
        ASSERT_GE(decoded.soundLevels.size(), 78u);
        for (int second = 0; second < 8; ++second) {
            double level = 0.0;
            for (int slice = 2; slice <= 7; ++slice)
                level += decoded.soundLevels[second * 10 + slice] / 6;
            if (second % 2 == 0) {
                EXPECT_GT(level, 0.1) << "no tone in second " << second;
            } else {
                EXPECT_LT(level, 0.02) << "sound in the silent second " << second;
            }
        }
    }
}
