// The file probe over generated fixtures: what it reports for good files of many kinds, that bad
// inputs give an unusable item without crashing or hanging, and that probing loses nothing.

#include "ProbeFixtures.h"

#include "app/ZunLanguage.h"
#include "convert/probe/AVFileInfo.h"
#include "convert/probe/ProbeFailure.h"
#include "convert/probe/StreamTexts.h"
#include "media/SourceOpener.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>
#include <vector>

using probetest::Fixture;

namespace {

// The conversion list's rule: a row is usable when the probe succeeds and finds a whole second.
bool IsUsable(bool probed, const _ZunFileInfo& info) { return probed && info.HasDuration(); }

constexpr int kAny = -2; // in an expectation: do not compare this number

struct VideoExpectation {
    std::string codec;
    int width;
    int height;
    float frameRate;
};

struct AudioExpectation {
    std::string codec;
    int channels;
    int sampleRate;
    int bitRate; // kAny: only checked not to be negative (containers such as Matroska do not tell)
};

struct GoodFile {
    std::string file;
    int wholeSeconds;        // hours * 3600 + minutes * 60 + seconds
    int microseconds;        // kAny, or the expected value within 30 ms
    bool containerBitRate;   // true: a positive bit rate; false: -1 (unknown)
    std::vector<VideoExpectation> video;
    std::vector<AudioExpectation> audio;
};

std::ostream& operator<<(std::ostream& out, const GoodFile& file) { return out << file.file; }

class ProbeGoodFile : public testing::TestWithParam<GoodFile> {};

TEST_P(ProbeGoodFile, ReportsDurationBitRatesAndStreams)
{
    const GoodFile& expected = GetParam();
    const std::string path = Fixture(expected.file);
    _ZunFileInfo info;
    ASSERT_TRUE(GetAVFileInfo(path, info));
    EXPECT_EQ(info.path, path);

    EXPECT_EQ(info.GetWholeSeconds(), expected.wholeSeconds);
    EXPECT_GE(info.minutes, 0);
    EXPECT_LT(info.minutes, 60);
    EXPECT_LT(info.seconds, 60);
    EXPECT_LT(info.microseconds, 1000000u);
    if (expected.microseconds != kAny) {
        EXPECT_NEAR(double(info.microseconds), expected.microseconds, 30000);
    }
    if (expected.containerBitRate) {
        EXPECT_GT(info.bitRate, 0);
    } else {
        EXPECT_EQ(info.bitRate, -1);
    }

    ASSERT_EQ(info.videoStreams.GetCount(), expected.video.size());
    for (size_t i = 0; i < expected.video.size(); ++i) {
        SCOPED_TRACE("video stream " + std::to_string(i));
        const _VideoStreamInfo& video = info.videoStreams[i];
        EXPECT_EQ(video.codecName, expected.video[i].codec);
        EXPECT_EQ(video.width, expected.video[i].width);
        EXPECT_EQ(video.height, expected.video[i].height);
        EXPECT_NEAR(video.frameRate, expected.video[i].frameRate, 0.01);
        EXPECT_GE(video.bitRate, 0);
    }
    ASSERT_EQ(info.audioStreams.GetCount(), expected.audio.size());
    for (size_t i = 0; i < expected.audio.size(); ++i) {
        SCOPED_TRACE("audio stream " + std::to_string(i));
        const _AudioStreamInfo& audio = info.audioStreams[i];
        EXPECT_EQ(audio.codecName, expected.audio[i].codec);
        EXPECT_EQ(audio.channels, expected.audio[i].channels);
        EXPECT_EQ(audio.sampleRate, expected.audio[i].sampleRate);
        if (expected.audio[i].bitRate == kAny) {
            EXPECT_GE(audio.bitRate, 0);
        } else {
            EXPECT_EQ(audio.bitRate, expected.audio[i].bitRate);
        }
    }
    EXPECT_TRUE(info.dataStreams.IsEmpty());
}

const VideoExpectation kTestSource{"mpeg4", 320, 240, 25};

INSTANTIATE_TEST_SUITE_P(Fixtures, ProbeGoodFile, testing::Values(
    GoodFile{"av.mp4", 3, kAny, true, {kTestSource}, {{"aac", 2, 44100, kAny}}},
    // 90.5 seconds: 0 hours, 1 minute, 30 seconds and half a second.
    GoodFile{"long.wav", 90, 500000, true, {}, {{"pcm_u8", 1, 8000, 8000 * 8}}},
    GoodFile{"audio.mp3", 2, kAny, true, {}, {{"mp3", 1, 44100, 32000}}},
    GoodFile{"layer2.mp2", 2, kAny, true, {}, {{"mp2", 2, 44100, 128000}}},
    GoodFile{"video.mkv", 2, 0, true, {{"h264", 640, 360, 30}}, {}},
    GoodFile{"multi-audio.mkv", 2, kAny, true, {kTestSource}, {{"aac", 2, 44100, kAny}, {"ac3", 1, 48000, kAny}}},
    // PCM bit rates are computed: rate x channels x 16 and rate x channels x 8.
    GoodFile{"pcm16.wav", 2, 0, true, {}, {{"pcm_s16le", 2, 44100, 44100 * 2 * 16}}},
    GoodFile{"alaw.wav", 2, 0, true, {}, {{"pcm_alaw", 1, 8000, 8000 * 1 * 8}}},
    GoodFile{"pcm24.wav", 2, 0, true, {}, {{"pcm_s24le", 2, 44100, 44100 * 2 * 24}}},
    GoodFile{"raw.avi", 1, 0, true, {{"rawvideo, yuv420p", 64, 48, 10}}, {}},
    // Codecs the library does not know: the video tag as four characters, the audio tag in hex.
    GoodFile{"unknown-tags.avi", 1, kAny, true, {{"ZZZZ", 320, 240, 25}}, {{"0x1234", 1, 44100, 44100 * 16}}},
    // A video CD track is detected from the program stream at its offset, not from its RIFF header.
    GoodFile{"CLIP.DAT", 2, kAny, true, {{"mpeg1video", 320, 240, 25}}, {{"mp2", 2, 44100, kAny}}},
    // The same bytes under another extension are detected from byte 0: a WAV file.
    GoodFile{"clip.dat.mpg", 8, 823000, true, {}, {{"pcm_u8", 1, 8000, 8000 * 8}}},
    // A ".dat" file with nothing at the offset falls back to normal detection.
    GoodFile{"short.dat", 1, 0, true, {{"mpeg4", 64, 48, 25}}, {}}));

TEST(Probe, UnknownDurationLeavesTheNumbersZeroAndTheBitRateUnknown)
{
    _ZunFileInfo info;
    ASSERT_TRUE(GetAVFileInfo(Fixture("video.h264"), info));
    EXPECT_EQ(info.hours, 0);
    EXPECT_EQ(info.minutes, 0);
    EXPECT_EQ(info.seconds, 0);
    EXPECT_EQ(info.microseconds, 0u);
    EXPECT_EQ(info.bitRate, -1);
    ASSERT_EQ(info.videoStreams.GetCount(), 1u);
    EXPECT_EQ(info.videoStreams[0].codecName, "h264");
    EXPECT_FALSE(IsUsable(true, info));
}

TEST(Probe, StreamArraysAreAppendedTo)
{
    _ZunFileInfo info;
    ASSERT_TRUE(GetAVFileInfo(Fixture("pcm16.wav"), info));
    ASSERT_TRUE(GetAVFileInfo(Fixture("alaw.wav"), info));
    ASSERT_EQ(info.audioStreams.GetCount(), 2u);
    EXPECT_EQ(info.audioStreams[1].codecName, "pcm_alaw");
    EXPECT_EQ(info.path, Fixture("alaw.wav"));
}

struct BadFile {
    std::string file;
    const char* why;
    fw::ProbeFailure failure;   // None: the file opens, with no length worth a row
};

std::ostream& operator<<(std::ostream& out, const BadFile& file) { return out << file.file; }

class ProbeBadFile : public testing::TestWithParam<BadFile> {};

TEST_P(ProbeBadFile, GivesAnUnusableItem)
{
    const BadFile& bad = GetParam();
    if (bad.file == "unreadable.mp4" && geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop the super-user";
    SCOPED_TRACE(bad.why);
    const std::string path = Fixture(bad.file);
    _ZunFileInfo info;
    const bool probed = GetAVFileInfo(path, info);
    EXPECT_FALSE(IsUsable(probed, info));
    // The reason goes with the result, so that the list can tell the user why.
    EXPECT_EQ(info.failure, bad.failure);
    EXPECT_EQ(probed, bad.failure == fw::ProbeFailure::None);
    EXPECT_EQ(info.path, path);
    EXPECT_EQ(info.GetWholeSeconds(), 0);
    EXPECT_EQ(info.microseconds, 0u);
    if (!probed) {
        EXPECT_EQ(info.bitRate, 0);
        EXPECT_TRUE(info.videoStreams.IsEmpty());
        EXPECT_TRUE(info.audioStreams.IsEmpty());
        EXPECT_TRUE(info.dataStreams.IsEmpty());
    }
}

using Failure = fw::ProbeFailure;
INSTANTIATE_TEST_SUITE_P(Fixtures, ProbeBadFile, testing::Values(
    BadFile{"zero-bytes.mp4", "empty file", Failure::Empty},
    BadFile{"notes.txt", "plain text", Failure::NotMedia},
    BadFile{"truncated.mp4", "the second half, with the index, is missing", Failure::NotMedia},
    BadFile{"truncated-header.mkv", "cut inside the header", Failure::NotMedia},
    BadFile{"folder.mp4", "a folder", Failure::NotAFile},
    BadFile{"unreadable.mp4", "no read permission", Failure::NotMedia},
    BadFile{"fifo.mp4", "a named pipe nobody writes to: opening it would block", Failure::NotAFile},
    BadFile{"dangling.mp4", "a symbolic link to nothing", Failure::Missing},
    BadFile{"huge-duration.flv", "claims 10^12 seconds", Failure::None},
    BadFile{"subtitles.mkv", "neither video nor audio", Failure::NoPictureOrSound},
    BadFile{"title.IFO", "a video file named like a DVD title's information file", Failure::DvdNotTitleSet},
    BadFile{"VIDEO_TS.IFO", "the disc's menu information, not a title set's", Failure::DvdNotTitleSet},
    BadFile{"garbage/VTS_01_0.IFO", "a title set's name on bytes that are none", Failure::DvdInfoUnreadable},
    BadFile{"does-not-exist.mp4", "no such file", Failure::Missing}));

// The list shows the reason in the log window in the language chosen: every reason has its
// sentence in every shipped language, naming the file (not its folder).
TEST(ProbeFailureText, EveryReasonNamesTheFileInEachShippedLanguage)
{
    const std::string path = "/media/disc/VIDEO_TS/VTS_01_0.IFO";
    for (const char* language : {"English", "German"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(g_language.Init(fwtest::BundleDir() + "/Contents/Resources", language));
        ASSERT_EQ(g_language.GetLanguage(), language);
        std::set<wxString> sentences;
        for (int kind = int(Failure::Missing); kind <= int(Failure::Other); ++kind) {
            const wxString text = fw::ProbeFailureText(Failure(kind), path);
            EXPECT_NE(text.Find("VTS_01_0.IFO"), wxNOT_FOUND) << kind << ": " << text;
            EXPECT_EQ(text.Find("/media/disc"), wxNOT_FOUND) << kind << ": " << text;
            EXPECT_EQ(text.Find("%s"), wxNOT_FOUND) << kind << ": " << text;
            sentences.insert(text);
        }
        EXPECT_EQ(sentences.size(), size_t(Failure::Other)) << "each reason says something of its own";
        EXPECT_TRUE(fw::ProbeFailureText(Failure::None, path).empty());
    }
    ASSERT_TRUE(g_language.Init(fwtest::BundleDir() + "/Contents/Resources", "German"));
    EXPECT_EQ(fw::ProbeFailureText(Failure::Empty, "/tmp/leer.mkv"),
              wxString::FromUTF8("„leer.mkv“ ist leer (0 Bytes): Darin gibt es nichts zu konvertieren."));
}

// Names that look like protocols are files; names in UTF-8 and with blanks or quotes work; only
// a name that ends in ".ifo" counts as a DVD title.
TEST(Probe, UnusualNamesAreFiles)
{
    const std::string dir = probetest::FixtureDir() + "/unusual names";
    std::filesystem::create_directories(dir);
    const std::string bytes = probetest::ReadBytes(Fixture("pcm16.wav"));
    for (const char* name : {"http:clip.wav", "concat:clip.wav", "Grüße aus Köln.wav", "it's \"quoted\".wav",
                             "pipe:0.wav", "title.ifo.bak"}) {
        const std::string path = dir + "/" + name;
        probetest::WriteBytes(path, bytes);
        _ZunFileInfo info;
        EXPECT_TRUE(GetAVFileInfo(wxString::FromUTF8(path), info)) << name;
        EXPECT_EQ(info.audioStreams.GetCount(), 1u) << name;
        EXPECT_EQ(info.path, wxString::FromUTF8(path));
    }
}

std::string Summary(bool probed, const _ZunFileInfo& info)
{
    std::string text = std::to_string(probed) + " " + std::to_string(info.GetWholeSeconds()) + "." +
                       std::to_string(info.microseconds) + " " + std::to_string(info.bitRate);
    for (size_t i = 0; i < info.videoStreams.GetCount(); ++i)
        text += " " + info.videoStreams[i].codecName.ToStdString() + std::to_string(info.videoStreams[i].width);
    for (size_t i = 0; i < info.audioStreams.GetCount(); ++i)
        text += " " + info.audioStreams[i].codecName.ToStdString() + std::to_string(info.audioStreams[i].channels);
    return text;
}

// The list may probe several files at once on worker threads: the probe shares no state.
TEST(Probe, ProbesOnSeveralThreadsAgreeWithOneThread)
{
    const std::vector<std::string> paths = {Fixture("av.mp4"), Fixture("CLIP.DAT"), Fixture("multi-audio.mkv"),
        Fixture("video.mkv"), Fixture("pcm16.wav"), Fixture("truncated.mp4"), Fixture("notes.txt")};
    std::vector<std::string> expected;
    for (const std::string& path : paths) {
        _ZunFileInfo info;
        const bool probed = GetAVFileInfo(path, info);
        expected.push_back(Summary(probed, info));
    }
    std::vector<std::vector<std::string>> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t]() {
            for (int round = 0; round < 5; ++round) {
                for (const std::string& path : paths) {
                    _ZunFileInfo info;
                    const bool probed = GetAVFileInfo(path, info);
                    results[t].push_back(Summary(probed, info));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<std::string>& result : results) {
        ASSERT_EQ(result.size(), 5 * paths.size());
        for (size_t i = 0; i < result.size(); ++i)
            EXPECT_EQ(result[i], expected[i % paths.size()]);
    }
}

size_t OpenDescriptors()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Good files, the video CD path and failures all release what they opened.
TEST(Probe, TenThousandProbesLoseNoDescriptorOrMemory)
{
    const std::vector<std::string> paths = {Fixture("pcm16.wav"), Fixture("CLIP.DAT"), Fixture("short.dat"),
        Fixture("zero-bytes.mp4"), Fixture("truncated.mp4"), Fixture("subtitles.mkv"), Fixture("folder.mp4")};
    auto probeRound = [&](int count) {
        for (int i = 0; i < count; ++i) {
            _ZunFileInfo info;
            GetAVFileInfo(paths[i % paths.size()], info);
        }
    };
    probeRound(500); // the first probes load and initialise library parts for good
    const size_t descriptorsBefore = OpenDescriptors();
    [[maybe_unused]] const long residentBefore = ResidentKilobytes();
    probeRound(10000);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed memory in quarantine; its leak check covers that build.
    EXPECT_LT(ResidentKilobytes() - residentBefore, 4096);
#endif
}

// The interrupt callback reaches every read of an open, so a probe that runs out of time ends.
TEST(SourceOpener, InterruptedOpenFailsAndLeavesNothingOpen)
{
    const AVIOInterruptCB interrupt{[](void*) { return 1; }, nullptr};
    for (const char* name : {"pcm16.wav", "CLIP.DAT"}) {
        ffmpeg::InputFormatContextPtr input;
        const fw::SourceOpenResult result = fw::SourceOpener::Open(Fixture(name), input, nullptr, &interrupt);
        EXPECT_EQ(result.error, fw::SourceError::NotMedia) << name;
        EXPECT_LT(result.libraryError, 0) << name;
        EXPECT_EQ(input, nullptr);
    }
    ffmpeg::InputFormatContextPtr input;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "probesize", "100000", 0);
    av_dict_set(&options, "no_such_option", "1", 0);
    ASSERT_TRUE(fw::SourceOpener::Open(Fixture("CLIP.DAT"), input, &options).Succeeded());
    EXPECT_STREQ(input->iformat->name, "mpeg");
    EXPECT_EQ(input->probesize, 100000);
    // What the open did not use is handed back.
    EXPECT_EQ(av_dict_count(options), 1);
    EXPECT_NE(av_dict_get(options, "no_such_option", nullptr, 0), nullptr);
    av_dict_free(&options);
}

// The probe's own question to end it early: asked while the file is read, a yes ends the probe as
// a failure that says nothing about the file; a no, or no question at all, probes as usual.
TEST(Probe, CalledOffProbeFailsAndAnUnaskedOneProbesAsUsual)
{
    for (const char* name : {"pcm16.wav", "CLIP.DAT", "av.mp4"}) {
        SCOPED_TRACE(name);
        const wxString path = Fixture(name);
        _ZunFileInfo plain;
        ASSERT_TRUE(GetAVFileInfo(path, plain));

        int asked = 0;
        _ZunFileInfo calledOff;
        EXPECT_FALSE(GetAVFileInfo(path, calledOff, [&] { return ++asked > 0; }));
        EXPECT_GT(asked, 0);
        EXPECT_EQ(calledOff.failure, fw::ProbeFailure::Other);
        EXPECT_EQ(calledOff.GetWholeSeconds(), 0);
        EXPECT_TRUE(calledOff.videoStreams.IsEmpty() && calledOff.audioStreams.IsEmpty());

        const std::function<bool()> questions[] = {[] { return false; }, nullptr};
        for (const std::function<bool()>& question : questions) {
            _ZunFileInfo probed;
            ASSERT_TRUE(GetAVFileInfo(path, probed, question));
            EXPECT_EQ(probed.failure, fw::ProbeFailure::None);
            EXPECT_EQ(probed.GetWholeSeconds(), plain.GetWholeSeconds());
            EXPECT_EQ(probed.bitRate, plain.bitRate);
            EXPECT_EQ(probed.videoStreams.GetCount(), plain.videoStreams.GetCount());
            EXPECT_EQ(probed.audioStreams.GetCount(), plain.audioStreams.GetCount());
        }
    }
}

TEST(StreamTexts, CodecTextFallsBackToTheTag)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    ASSERT_NE(parameters, nullptr);
    struct Case {
        AVMediaType type;
        AVCodecID id;
        uint32_t tag;
        int format;
        const char* expected;
    };
    const Case cases[] = {
        {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP2, 0, -1, "mp2"},
        {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_MP3, 0, -1, "mp3"},
        {AVMEDIA_TYPE_DATA, AV_CODEC_ID_MPEG2TS, 0, -1, "mpeg2ts"},
        {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_NONE, MKTAG('D', 'I', 'V', 'X'), -1, "DIVX"},
        {AVMEDIA_TYPE_AUDIO, AV_CODEC_ID_NONE, 0x55, -1, "0x0055"},
        {AVMEDIA_TYPE_DATA, AV_CODEC_ID_NONE, 0x1234, -1, "0x1234"},
        {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, 0, AV_PIX_FMT_RGB24, "rawvideo, rgb24"},
        {AVMEDIA_TYPE_VIDEO, AV_CODEC_ID_RAWVIDEO, 0, AV_PIX_FMT_NONE, "rawvideo"},
    };
    for (const Case& c : cases) {
        parameters->codec_type = c.type;
        parameters->codec_id = c.id;
        parameters->codec_tag = c.tag;
        parameters->format = c.format;
        EXPECT_EQ(fw::GetCodecText(*parameters), c.expected);
    }
    avcodec_parameters_free(&parameters);
}

TEST(StreamTexts, FrameRateWithZeroDenominatorIsUnknown)
{
    ffmpeg::InputFormatContextPtr context(avformat_alloc_context());
    AVStream* stream = avformat_new_stream(context.get(), nullptr);
    ASSERT_NE(stream, nullptr);
    struct Case {
        AVRational rate;
        float expected;
    };
    for (const Case& c : {Case{{25, 0}, 0.0f}, Case{{0, 0}, 0.0f}, Case{{0, 1}, 0.0f}, Case{{-25, 1}, 0.0f},
                          Case{{30000, 1001}, 29.97f}, Case{{25, 1}, 25.0f}}) {
        stream->r_frame_rate = c.rate;
        stream->avg_frame_rate = AVRational{0, 1};
        const float rate = fw::GetFrameRate(context.get(), stream);
        EXPECT_TRUE(std::isfinite(rate));
        EXPECT_NEAR(rate, c.expected, 0.01) << c.rate.num << "/" << c.rate.den;
    }
}

TEST(StreamTexts, AudioBitRateOfPcm)
{
    AVCodecParameters* parameters = avcodec_parameters_alloc();
    parameters->codec_type = AVMEDIA_TYPE_AUDIO;
    av_channel_layout_default(&parameters->ch_layout, 2);
    parameters->sample_rate = 44100;
    parameters->bit_rate = 999;
    struct Case {
        AVCodecID id;
        int expected;
    };
    for (const Case& c : {Case{AV_CODEC_ID_PCM_S16LE, 44100 * 2 * 16}, Case{AV_CODEC_ID_PCM_U16BE, 44100 * 2 * 16},
                          Case{AV_CODEC_ID_PCM_S8, 44100 * 2 * 8}, Case{AV_CODEC_ID_PCM_MULAW, 44100 * 2 * 8},
                          Case{AV_CODEC_ID_AAC, 999}}) {
        parameters->codec_id = c.id;
        EXPECT_EQ(fw::GetAudioBitRate(*parameters), c.expected) << avcodec_get_name(c.id);
    }
    avcodec_parameters_free(&parameters);
}

TEST(SourceOpener, DatExtensionIsTheLastOneOfTheName)
{
    EXPECT_TRUE(fw::SourceOpener::HasDatExtension("/VCD/MPEGAV/AVSEQ01.DAT"));
    EXPECT_TRUE(fw::SourceOpener::HasDatExtension("clip.dat"));
    EXPECT_FALSE(fw::SourceOpener::HasDatExtension("/Movies/clip.dat.mpg"));
    EXPECT_FALSE(fw::SourceOpener::HasDatExtension("/data.dat/clip"));
    EXPECT_FALSE(fw::SourceOpener::HasDatExtension("/Movies/clipdat"));
}

} // namespace
