// The snapshot writer as tables: the BMP headers and row padding for several widths, the rows
// stored bottom first, true colours from RGB and YUV pictures, the DVD-title width, pictures whose
// pixels are not square written in the shape they are shown in, the path checks, and failed
// writes that leave nothing behind. Also the shutter sound's AIFF reading.
#include "player/BitmapWriter.h"
#include "player/PlayerInterface.h"
#include "player/ShutterSound.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/resource.h>

using namespace fwtest;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, not an error, so the tests check the
// writer's result or the size before they index the bytes.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads the lowest byte first: 58 03 00 00 in hex gives 0x358, which is 856. Each byte is widened
// before its shift, since a plain int could overflow at 24 bits. The caller must make sure that at
// + 3 lies inside the vector.
uint32_t Little32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) | (uint32_t(bytes[at + 3]) << 24);
}

uint16_t Little16(const std::vector<uint8_t>& bytes, size_t at) { return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8)); }

// An RGB24 picture whose top half is `top` and bottom half `bottom`.
ffmpeg::FramePtr RgbPicture(int width, int height, const uint8_t top[3], const uint8_t bottom[3])
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_RGB24;
    // Zero leaves the row alignment to FFmpeg, so a row may be longer than width * 3 bytes; the
    // loop below therefore steps by linesize.
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* colour = y < height / 2 ? top : bottom;
        for (int x = 0; x < width; ++x)
            std::memcpy(frame->data[0] + y * frame->linesize[0] + x * 3, colour, 3);
    }
    return frame;
}

// A YUV 4:2:0 picture of one colour, as decoders give it (limited range).
ffmpeg::FramePtr YuvPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->width = width;
    frame->height = height;
    frame->format = AV_PIX_FMT_YUV420P;
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    for (int row = 0; row < height; ++row)
        std::memset(frame->data[0] + row * frame->linesize[0], y, static_cast<size_t>(width));
    // The colour planes hold one sample for every 2 x 2 pixels, rounded up so that an odd edge is
    // covered too: 350 x 4 pixels take 175 x 2 samples.
    for (int row = 0; row < (height + 1) / 2; ++row) {
        std::memset(frame->data[1] + row * frame->linesize[1], u, static_cast<size_t>((width + 1) / 2));
        std::memset(frame->data[2] + row * frame->linesize[2], v, static_cast<size_t>((width + 1) / 2));
    }
    return frame;
}

// Hands on the writer's result: 1 for a written file, a negative number otherwise. The frame is
// dereferenced here, so it must not be null.
int Write(const std::string& path, const AVFrame* frame, float aspect = 1.0f)
{
    return write_bitmap_file(path.c_str(), frame, aspect, frame->width, frame->height,
                             static_cast<AVPixelFormat>(frame->format));
}

class BitmapWriterTest : public testing::Test {
protected:
    void SetUp() override { m_dir = ScratchDir("bitmap_writer"); }
    // Undone here and not at the end of the DVD test, because a failed ASSERT leaves the test body
    // at once and the setting would carry over into later tests.
    void TearDown() override { avp_set_ifo_enable(0); }
    std::string m_dir;
};

const uint8_t kRed[3] = {255, 0, 0};
const uint8_t kBlue[3] = {0, 0, 255};

TEST_F(BitmapWriterTest, HeadersAndRowPaddingFollowTheWidth)
{
    struct Case {
        int width;
        int height;
        uint32_t stride;
    };
    // A row is width * 3 bytes rounded up to a multiple of 4: 350 pixels take 1050 bytes, stored
    // as 1052, while 720 pixels take 2160 and need no padding.
    const Case cases[] = {{350, 4, 1052}, {720, 2, 2160}, {1, 1, 4}, {2, 3, 8}, {3, 2, 12}, {5, 2, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const ffmpeg::FramePtr frame = RgbPicture(c.width, c.height, kRed, kBlue);
        const std::string path = m_dir + "/w" + std::to_string(c.width) + ".bmp";
        ASSERT_EQ(Write(path, frame.get()), 1);
        const std::vector<uint8_t> bmp = ReadBytes(path);
        // 14 bytes of file header and 40 of picture header come before the rows, so 350 x 4 makes
        // 54 + 4 * 1052 = 4262 bytes. It is an ASSERT since everything below indexes into these
        // bytes.
        ASSERT_EQ(bmp.size(), 54u + c.stride * c.height);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        EXPECT_EQ(Little32(bmp, 2), bmp.size());
        EXPECT_EQ(Little32(bmp, 6), 0u);
        EXPECT_EQ(Little32(bmp, 10), 54u);
        EXPECT_EQ(Little32(bmp, 14), 40u);
        EXPECT_EQ(Little32(bmp, 18), static_cast<uint32_t>(c.width));
        EXPECT_EQ(Little32(bmp, 22), static_cast<uint32_t>(c.height));
        EXPECT_EQ(Little16(bmp, 26), 1);
        EXPECT_EQ(Little16(bmp, 28), 24);
        for (size_t at = 30; at < 54; at += 4)
            EXPECT_EQ(Little32(bmp, at), 0u) << "header byte " << at;
        // Padding bytes are zero.
        for (int row = 0; row < c.height; ++row)
            for (uint32_t at = static_cast<uint32_t>(c.width) * 3; at < c.stride; ++at)
                EXPECT_EQ(bmp[54 + row * c.stride + at], 0) << "row " << row;
    }
}

TEST_F(BitmapWriterTest, RowsAreStoredBottomFirstInBlueGreenRedOrder)
{
    const ffmpeg::FramePtr frame = RgbPicture(8, 4, kRed, kBlue);
    const std::string path = m_dir + "/order.bmp";
    ASSERT_EQ(Write(path, frame.get()), 1);
    const std::vector<uint8_t> bmp = ReadBytes(path);
    const size_t stride = 24;
    // First stored row: the picture's bottom row, blue.
    EXPECT_EQ(bmp[54 + 0], 255);
    EXPECT_EQ(bmp[54 + 1], 0);
    EXPECT_EQ(bmp[54 + 2], 0);
    // Last stored row: the top row, red.
    EXPECT_EQ(bmp[54 + 3 * stride + 0], 0);
    EXPECT_EQ(bmp[54 + 3 * stride + 1], 0);
    EXPECT_EQ(bmp[54 + 3 * stride + 2], 255);
}

TEST_F(BitmapWriterTest, DecodedPicturesKeepTheirColours)
{
    struct Case {
        const char* colour;
        uint8_t y, u, v;
        int blue, green, red;
    };
    // Limited-range YUV of pure colours (BT.601).
    const Case cases[] = {
        {"red", 81, 90, 240, 0, 0, 255},
        {"green", 145, 54, 34, 0, 255, 0},
        {"blue", 41, 240, 110, 255, 0, 0},
        {"white", 235, 128, 128, 255, 255, 255},
        {"black", 16, 128, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        const ffmpeg::FramePtr frame = YuvPicture(64, 48, c.y, c.u, c.v);
        const std::string path = m_dir + "/" + c.colour + ".bmp";
        ASSERT_EQ(Write(path, frame.get()), 1);
        const std::vector<uint8_t> bmp = ReadBytes(path);
        // Row 24, column 32, the middle of the picture. The rows can be counted without padding
        // because 64 * 3 = 192 is a multiple of 4.
        const uint8_t* pixel = bmp.data() + 54 + (24 * 64 + 32) * 3;
        EXPECT_NEAR(pixel[0], c.blue, 12);
        EXPECT_NEAR(pixel[1], c.green, 12);
        EXPECT_NEAR(pixel[2], c.red, 12);
    }
}

TEST_F(BitmapWriterTest, DvdTitlesAreWrittenAtTheirStoredShape)
{
    // Without the DVD flag the stored width stays. With it the width follows from the height and
    // the picture's shape, rounded up to a multiple of 4: 480 * 16 / 9 is 853.3 and becomes 856,
    // and 576 * 4 / 3 is 768 already.
    EXPECT_EQ(fw::SnapshotWidth(720, 480, 16.0f / 9.0f, false), 720);
    EXPECT_EQ(fw::SnapshotWidth(720, 480, 16.0f / 9.0f, true), 856);
    EXPECT_EQ(fw::SnapshotWidth(720, 576, 4.0f / 3.0f, true), 768);
    // While this is on, the aspect passed to the writer is the shape of the whole picture. Taken
    // as the shape of one pixel, 16:9 would make the width 1280 instead of the 856 expected below.
    avp_set_ifo_enable(1);
    const ffmpeg::FramePtr frame = YuvPicture(720, 480, 81, 90, 240);
    const std::string path = m_dir + "/dvd.bmp";
    ASSERT_EQ(Write(path, frame.get(), 16.0f / 9.0f), 1);
    const std::vector<uint8_t> bmp = ReadBytes(path);
    EXPECT_EQ(Little32(bmp, 18), 856u);
    EXPECT_EQ(bmp.size(), 54u + 856u * 3u * 480u);
}

TEST_F(BitmapWriterTest, PicturesWithPixelsThatAreNotSquareAreWrittenInTheShapeTheyAreShown)
{
    struct Case {
        const char* what;
        int width, height;
        float sampleAspect;
        uint32_t writtenWidth;
    };
    // Here the aspect is that of one pixel, so the written width is the stored width times it: 720
    // * 64 / 45 = 1024. Shapes of 1 and 0 keep the stored width, even 350, which is no multiple of
    // 4.
    const Case cases[] = {
        {"square pixels", 320, 240, 1.0f, 320},
        {"pixels of unknown shape", 350, 4, 0.0f, 350},
        {"PAL 4:3 (a DVD title's)", 720, 576, 16.0f / 15.0f, 768},
        {"PAL 16:9", 720, 576, 64.0f / 45.0f, 1024},
        {"NTSC 4:3", 720, 480, 8.0f / 9.0f, 640},
        {"NTSC 16:9, rounded up to a multiple of 4", 720, 480, 32.0f / 27.0f, 856},
        {"half D1 16:9", 352, 576, 32.0f / 11.0f, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ffmpeg::FramePtr frame = YuvPicture(c.width, c.height, 81, 90, 240);
        const std::string path = m_dir + "/shape.bmp";
        ASSERT_EQ(Write(path, frame.get(), c.sampleAspect), 1);
        const std::vector<uint8_t> bmp = ReadBytes(path);
        EXPECT_EQ(Little32(bmp, 18), c.writtenWidth);
        EXPECT_EQ(Little32(bmp, 22), static_cast<uint32_t>(c.height));
        EXPECT_EQ(bmp.size(), 54u + (c.writtenWidth * 3u + 3u) / 4u * 4u * static_cast<uint32_t>(c.height));
    }
}

TEST(TurnPictureTest, QuarterTurnsMoveEveryPixelWhereItBelongs)
{
    // A 3 x 2 picture whose pixels are numbered 1..6 (row by row), one byte each of B, G, R.
    //   1 2 3
    //   4 5 6
    uint8_t picture[2][9];
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            std::memset(&picture[y][x * 3], 1 + y * 3 + x, 3);
    struct Case {
        int rotation;
        int width, height;
        std::vector<int> expected;   // row by row
    };
    // Turns are clockwise. At 90 the left column read upwards becomes the first row (4 1), at 270
    // the right column read downwards does (3 6), and 180 reverses the whole order.
    const Case cases[] = {
        {90, 2, 3, {4, 1, 5, 2, 6, 3}},
        {180, 3, 2, {6, 5, 4, 3, 2, 1}},
        {270, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        std::vector<uint8_t> turned(static_cast<size_t>(c.width) * 3 * c.height);
        fw::TurnPicture(&picture[0][0], 3, 2, 9, turned.data(), c.width * 3, c.rotation);
        std::vector<int> got;
        for (size_t i = 0; i < turned.size(); i += 3)
            got.push_back(turned[i]);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(BitmapWriterTest, TurnedPicturesAreWrittenTurned)
{
    const ffmpeg::FramePtr frame = RgbPicture(8, 4, kRed, kBlue);
    const std::string path = m_dir + "/turned.bmp";
    // The size passed is the one before the turn; the file's width and height come out swapped. At
    // 4 pixels a row takes 12 bytes, so it has no padding.
    ASSERT_EQ(write_bitmap_file(path.c_str(), frame.get(), 1.0f, 8, 4, AV_PIX_FMT_RGB24, 90), 1);
    const std::vector<uint8_t> bmp = ReadBytes(path);
    EXPECT_EQ(Little32(bmp, 18), 4u);
    EXPECT_EQ(Little32(bmp, 22), 8u);
    // Turned clockwise, the red top half lies on the right: the first stored row (the bottom
    // one) is blue on the left, red on the right.
    EXPECT_EQ(bmp[54 + 0], 255);
    EXPECT_EQ(bmp[54 + 2], 0);
    EXPECT_EQ(bmp[54 + 3 * 3 + 0], 0);
    EXPECT_EQ(bmp[54 + 3 * 3 + 2], 255);
}

TEST_F(BitmapWriterTest, PathsAreCheckedFirst)
{
    const ffmpeg::FramePtr frame = RgbPicture(4, 4, kRed, kBlue);
    struct Case {
        const char* path;
        int result;
    };
    // -1 stands for no path at all, -2 for these paths of one to three characters. Further down,
    // -3 is a file that cannot be created.
    const Case cases[] = {{nullptr, -1}, {"", -1}, {"a", -2}, {"a.b", -2}, {"/x/", -2}};
    for (const Case& c : cases)
        EXPECT_EQ(write_bitmap_file(c.path, frame.get(), 1.0f, 4, 4, AV_PIX_FMT_RGB24), c.result) << (c.path ? c.path : "null");
    // The path is checked before the picture is looked at.
    EXPECT_EQ(write_bitmap_file("ab", nullptr, 1.0f, 0, 0, AV_PIX_FMT_NONE), -2);
    EXPECT_EQ(Write(m_dir + "/no/such/folder/x.bmp", frame.get()), -3);
}

TEST_F(BitmapWriterTest, AFailedWriteLeavesNoFileAndKeepsTheOldOne)
{
    const ffmpeg::FramePtr frame = RgbPicture(640, 480, kRed, kBlue);
    const std::string path = m_dir + "/kept.bmp";
    std::ofstream(path) << "the old picture";
    // Files may grow to 4 KiB only: the write fails half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // By default SIGXFSZ ends the process; while it is ignored, a write past the limit fails with
    // an error that the writer can report.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // Only the soft limit drops; the hard one is kept, so the process may raise it again. The
    // picture needs 921654 bytes, far more than 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = Write(path, frame.get());
    // Put back before any check, so that neither a failure message nor a later test writes under
    // the limit.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(result, -3);
    std::ifstream old(path);
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "the old picture");
    // Counts everything in the folder: a leftover under any other name, such as a temporary one,
    // would make it two.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(m_dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a partial file was left behind";

    // Without the limit the same picture replaces the old file.
    EXPECT_EQ(Write(path, frame.get()), 1);
    EXPECT_EQ(fs::file_size(path), 54u + 640u * 3u * 480u);
}

TEST(ShutterSoundTest, TheBuiltSoundIsAShortMonoAiff)
{
    fw::ShutterSound sound;
    ASSERT_TRUE(sound.Load(BundleDir() + "/Contents/Resources/shutter.aiff"));
    EXPECT_EQ(sound.Channels(), 1);
    EXPECT_EQ(sound.SampleRate(), 44100);
    // 8820 samples at 44100 a second are 0.2 seconds.
    EXPECT_EQ(sound.Samples().size(), 8820u);
    int16_t loudest = 0;
    for (int16_t sample : sound.Samples())
        loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
    EXPECT_GT(loudest, 8000);
    sound.Play();   // returns at once, also on the dummy output
}

TEST(ShutterSoundTest, AnythingButSixteenBitAiffIsRefused)
{
    fw::ShutterSound sound;
    EXPECT_FALSE(sound.Load("/no/such/shutter.aiff"));
    EXPECT_FALSE(sound.IsOk());
    sound.Play();   // nothing to play: nothing happens
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    const std::vector<uint8_t> good = ReadBytes(BundleDir() + "/Contents/Resources/shutter.aiff");
    // The untouched file has to parse first, otherwise the refusals below would prove nothing
    // about what was changed in each case.
    ASSERT_TRUE(fw::ShutterSound::ParseAiff(good, samples, channels, rate));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> eightBit = good;
    // After the 12-byte FORM header and the 8-byte chunk header, COMM holds channels (2 bytes),
    // frames (4) and sample size (2). Numbers are stored high byte first, so the size's low byte
    // is at 7. This counts on COMM being the first chunk.
    eightBit[12 + 8 + 7] = 8;   // COMM's sample size
    std::vector<uint8_t> noForm = good;
    noForm[0] = 'X';
    std::vector<uint8_t> hugeChunk = good;
    // The high byte of the chunk's length, which now comes to at least 0x7f000000, about 2.1
    // billion bytes.
    hugeChunk[12 + 4] = 0x7f;   // COMM claims more bytes than the file has
    const Case cases[] = {
        {"empty", {}},
        {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"no FORM", noForm},
        {"8-bit samples", eightBit},
        {"a chunk past the end", hugeChunk},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(fw::ShutterSound::ParseAiff(c.bytes, samples, channels, rate)) << c.what;
}

} // namespace
