// DVD titles opened through the source opener as the probe, the engine and the player open them:
// their streams and length, packets stamped at the declared rates, seeks, state kept per open,
// and clear errors for title sets that cannot be read.

#include "dvd/DvdTitleSet.h"
#include "dvd/support/DvdTitles.h"
#include "media/DvdTitleReader.h"
#include "media/SourceOpener.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One packet as the tests see it: its stamps and size, plus a digest of its bytes in place of the
// bytes, so whole titles can be kept in memory and compared. Read fills these, and the tests
// compare two readings packet by packet, or look up a picture's hash by its pts.
struct Packet {
    int stream = 0;
    int64_t pts = 0;
    int64_t duration = 0;
    int size = 0;
    uint64_t hash = 0;
    bool silent = true;
    // Leaves out silent, which is worked out from the same bytes as hash and so adds nothing to
    // the comparison.
    bool operator==(const Packet& other) const
    {
        return stream == other.stream && pts == other.pts && duration == other.duration && size == other.size &&
            hash == other.hash;
    }
};

struct TitleRead {
    std::vector<Packet> packets;
    // Holds the last av_read_frame result: negative once reading ended, AVERROR_EOF at a regular
    // end. It stays 0 when the packet limit stopped the reading, and also when nothing was opened,
    // so tests check for AVERROR_EOF to know that a title was really read through.
    int end = 0; // what ended reading

    // Returns a new vector by value, so callers may write ReadWhole(path).Of(0) on a temporary and
    // keep or loop over the result. A reference into the temporary would dangle.
    std::vector<Packet> Of(int stream) const
    {
        std::vector<Packet> result;
        for (const Packet& packet : packets)
            if (packet.stream == stream)
                result.push_back(packet);
        return result;
    }
    // Seconds of sound, from the samples delivered.
    double SoundSeconds(int sampleRate) const
    {
        // Stream 1 is the sound, and a sample takes 4 bytes: 2 channels of 16 bits. At 48000 Hz,
        // 192000 bytes are 192000 / 4 / 48000 = 1 second. Dividing by 4.0 keeps the fraction.
        int64_t bytes = 0;
        for (const Packet& packet : Of(1))
            bytes += packet.size;
        return bytes / 4.0 / sampleRate;
    }
};

// Mixes in each byte by exclusive or and then multiplies, so the order of the bytes counts as well
// as their values. The unsigned arithmetic wraps on purpose. It only has to tell pictures and
// sound blocks apart within a test.
uint64_t Hash(const uint8_t* data, int size)
{
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211ull;
    return hash;
}

using Options = std::map<std::string, std::string>;

// Opens a path through the source opener with the given demuxer options. The returned pointer is
// empty when opening failed, which callers must check; the reason is handed out through result
// when one is passed.
ffmpeg::InputFormatContextPtr OpenTitle(const std::string& path, const Options& options = {},
                                        fw::SourceOpenResult* result = nullptr)
{
    // Stays null without options, as av_dict_set allocates the dictionary on the first entry.
    AVDictionary* dictionary = nullptr;
    for (const auto& [key, value] : options)
        av_dict_set(&dictionary, key.c_str(), value.c_str(), 0);
    ffmpeg::InputFormatContextPtr input;
    const fw::SourceOpenResult opened = fw::SourceOpener::Open(path, input, &dictionary);
    // The opener gets the address of the dictionary and may change it, so whatever it holds
    // afterwards is freed here, on success and on failure alike. av_dict_free accepts a null
    // dictionary.
    av_dict_free(&dictionary);
    if (result)
        *result = opened;
    return input;
}

// Reads packets until the end or `limit` packets.
TitleRead Read(AVFormatContext* input, size_t limit = SIZE_MAX)
{
    TitleRead read;
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    // The limit is tested before a packet is read, so a limit of 0 takes nothing from the input
    // and the reader stays where the last seek put it.
    while (read.packets.size() < limit) {
        read.end = av_read_frame(input, packet.get());
        if (read.end < 0)
            break;
        // The hash is taken now because the packet's data is released at the end of this round.
        Packet seen {packet->stream_index, packet->pts, packet->duration, packet->size, Hash(packet->data, packet->size)};
        // Stops at the first byte that is not zero, so only true silence is scanned to its end. A
        // packet without bytes counts as silent.
        for (int i = 0; i < packet->size && seen.silent; ++i)
            seen.silent = packet->data[i] == 0;
        read.packets.push_back(seen);
        // Gives the buffer back before the same packet object is filled again; without it each
        // round would leak one.
        av_packet_unref(packet.get());
    }
    return read;
}

// Opens, reads to the end and closes. A failed open gives no packets and an end of 0, which is
// neither an error nor AVERROR_EOF.
TitleRead ReadWhole(const std::string& path, const Options& options = {})
{
    ffmpeg::InputFormatContextPtr input = OpenTitle(path, options);
    if (!input)
        return TitleRead {};
    return Read(input.get());
}

// Reads the cell table directly from the title set, without the demuxer, so that tests have a
// second source for the length and the cell borders. A set or title that cannot be read gives a
// result without cells, as the error text is dropped here.
fw::DvdTitle CellsOf(const std::string& path, size_t title = 0)
{
    std::string error;
    fw::DvdTitle cells;
    const auto set = fw::DvdTitleSet::Open(path, error);
    if (set)
        set->Title(title, 1, cells, error);
    return cells;
}

// The cell that plays at `seconds`.
size_t CellAt(const fw::DvdTitle& title, double seconds)
{
    // CellStart(i + 1) is where cell i ends, so a time exactly on a border belongs to the later
    // cell. With two cells of 2 seconds, 3.0 is not below 2 but is below 4, which gives cell 1.
    for (size_t i = 0; i < title.cells.size(); ++i)
        if (seconds < title.CellStart(i + 1))
            return i;
    // Times at or after the end count as the last cell. The title must have at least one cell, or
    // the subtraction wraps around.
    return title.cells.size() - 1;
}

// A title to make and what the reader must declare for it. The sample aspect turns the stored
// picture into the shape on screen: 720 * 64 / 45 = 1024 by 576 is 16:9, and 720 * 8 / 9 = 640 by
// 480 is 4:3.
struct Shape {
    const char* name;
    fwtest::DvdTitleRecipe recipe;
    int width;
    int height;
    AVRational sampleAspect;
    AVRational frameRate;
};

// Covers both line counts, both shapes, three sound formats, and titles of one, two and three
// cells. The recipe's list holds the second at which each cell starts, so {0, 2, 4} makes three
// cells. The names are the keys under which the fixture stores the finished titles.
const Shape kShapes[] = {
    {"pal-wide", fwtest::Recipe(true, true, 6.0, {0, 2, 4}, "ac3", 0.0), 720, 576, {64, 45}, {25, 1}},
    {"pal-4x3", fwtest::Recipe(true, false, 3.0, {0}, "pcm_dvd", 0.0), 720, 576, {16, 15}, {25, 1}},
    {"ntsc-4x3", fwtest::Recipe(false, false, 4.0, {0, 2}, "mp2", 0.0), 720, 480, {8, 9}, {30000, 1001}},
    {"ntsc-wide", fwtest::Recipe(false, true, 3.0, {0, 1.5}, "ac3", 0.0), 720, 480, {32, 27}, {30000, 1001}},
};

// Makes the titles once and shares them between the tests, as they only need reading. A test that
// has to damage, split or rename one works on a copy in a Scratch folder, since a change to a
// shared title would reach the tests that run after it.
class DvdTitleReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fwtest::ScratchDir("dvd-reader");
        for (const Shape& shape : kShapes)
            s_titles[shape.name] = fwtest::MakeDvdTitle(s_dir, shape.name, shape.recipe);
        s_titles["silent"] = fwtest::MakeDvdTitle(s_dir, "silent", fwtest::Recipe(true, false, 2.0, {0}, "", 0.0));
        s_titles["two-titles"] = fwtest::MakeDvdTitle(s_dir, "two-titles", fwtest::Recipe(true, false, 3.0, {0, 1.5}, "ac3", 2.0));
        s_titles["clips"] = fwtest::MakeDvdTitleOfClips(s_dir, "clips", {2.0, 2.0});
    }
    void SetUp() override
    {
        // A title that could not be made is an empty path in the map. Checking here fails each
        // test with the name of the title instead of with a confusing open error.
        for (const auto& [name, path] : s_titles)
            ASSERT_FALSE(path.empty()) << "the title set " << name << " could not be made";
    }
    // Uses at(), so a mistyped name throws instead of adding an empty path to the shared map.
    static const std::string& Title(const std::string& name) { return s_titles.at(name); }
    // Empties the folder first, so VOB files left by an earlier run cannot complete a title set
    // that is meant to lack them. Each name must be used for one purpose only, as a second call
    // deletes what the first put there.
    static std::string Scratch(const std::string& name)
    {
        const std::string folder = s_dir + "/" + name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return folder;
    }

    static inline std::string s_dir;
    static inline std::map<std::string, std::string> s_titles;
};

TEST_F(DvdTitleReaderTest, TitlesOpenWithTheirPictureSizeShapeRatesAndTheLengthOfTheirCells)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        ffmpeg::InputFormatContextPtr input = OpenTitle(Title(shape.name));
        ASSERT_TRUE(input);
        EXPECT_TRUE(fw::DvdTitleReader::IsTitle(input.get()));
        EXPECT_STREQ(input->iformat->name, "ifo");
        ASSERT_EQ(input->nb_streams, 2u);
        const AVStream& video = *input->streams[0];
        EXPECT_EQ(video.codecpar->codec_type, AVMEDIA_TYPE_VIDEO);
        EXPECT_EQ(video.codecpar->codec_id, AV_CODEC_ID_RAWVIDEO);
        EXPECT_EQ(video.codecpar->format, AV_PIX_FMT_YUV420P);
        EXPECT_EQ(video.codecpar->width, shape.width);
        EXPECT_EQ(video.codecpar->height, shape.height);
        // The aspect is checked on the stream and in its codec parameters, because callers may
        // read either one.
        EXPECT_EQ(av_cmp_q(video.sample_aspect_ratio, shape.sampleAspect), 0);
        EXPECT_EQ(av_cmp_q(video.codecpar->sample_aspect_ratio, shape.sampleAspect), 0);
        EXPECT_EQ(av_cmp_q(video.avg_frame_rate, shape.frameRate), 0);
        const AVStream& audio = *input->streams[1];
        EXPECT_EQ(audio.codecpar->codec_id, AV_CODEC_ID_PCM_S16LE);
        EXPECT_EQ(audio.codecpar->ch_layout.nb_channels, 2);
        EXPECT_EQ(audio.codecpar->sample_rate, 48000);

        const fw::DvdTitle cells = CellsOf(Title(shape.name));
        EXPECT_EQ(cells.cells.size(), shape.recipe.cells.size());
        // Exact equality works because both sides cut the fraction off the same way; rounding on
        // one side could differ by a microsecond. The comparison with the recipe is looser, as the
        // cells need not have exactly the length asked for.
        EXPECT_EQ(input->duration, static_cast<int64_t>(cells.Seconds() * 1000000));
        EXPECT_EQ(video.duration, input->duration);
        EXPECT_NEAR(cells.Seconds(), shape.recipe.seconds, 0.1);
        // The library finds streams the way a caller analyses any file.
        EXPECT_GE(avformat_find_stream_info(input.get(), nullptr), 0);
        // Stream analysis may estimate a new duration from the packets it reads, so the length is
        // checked again after it.
        EXPECT_EQ(input->duration, static_cast<int64_t>(cells.Seconds() * 1000000));
    }
}

TEST_F(DvdTitleReaderTest, PacketsAreStampedAtTheDeclaredRatesToTheEndOfTheTitle)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const TitleRead read = ReadWhole(Title(shape.name));
        EXPECT_EQ(read.end, AVERROR_EOF);
        const std::vector<Packet> pictures = read.Of(0);
        ASSERT_FALSE(pictures.empty());
        const AVRational rate = shape.frameRate;
        for (size_t n = 0; n < pictures.size(); ++n) {
            // The expected stamp comes from the picture's number, not from adding up durations, so
            // rounding cannot build up. At 30000/1001, picture 1 is at 33367 and picture 3 at
            // 100100, while three durations of 33366 would give only 100098.
            ASSERT_EQ(pictures[n].pts, av_rescale(n, 1000000 * rate.den, rate.num)) << "picture " << n;
            ASSERT_EQ(pictures[n].duration, static_cast<int64_t>(1000000 / av_q2d(rate)));
            // The planar 4:2:0 picture has one full plane and two quarter planes, hence 3/2 bytes
            // a pixel: 720 * 576 * 3 / 2 = 622080.
            ASSERT_EQ(pictures[n].size, shape.width * shape.height * 3 / 2);
        }
        const double seconds = CellsOf(Title(shape.name)).Seconds();
        EXPECT_NEAR(pictures.size() / av_q2d(rate), seconds, 1.0 / av_q2d(rate));

        int64_t samples = 0;
        for (const Packet& block : read.Of(1)) {
            // Each block must start where the samples before it end, so a gap or an overlap in the
            // sound shows at once. One microsecond is left for rounding.
            ASSERT_NEAR(block.pts, av_rescale(samples, 1000000, 48000), 1);
            samples += block.size / 4;
        }
        EXPECT_NEAR(read.SoundSeconds(48000), seconds, 0.05);
        // Pictures and sound come in the order they play, though the title stores its sound
        // later than its pictures.
        for (size_t i = 1; i < read.packets.size(); ++i)
            ASSERT_GE(read.packets[i].pts, read.packets[i - 1].pts - 1) << "packet " << i;
    }
}

TEST_F(DvdTitleReaderTest, FrameRateAndSampleRateChoices)
{
    // No option and a rate of -1 both keep the title's own 25 pictures a second, and the other
    // values choose a fixed rate. For the sound, 2 keeps 48000 Hz while 0 and 1 give 44100. The
    // last case sets both options to show that they work together.
    const struct {
        Options options;
        AVRational frameRate;
        int sampleRate;
    } cases[] = {
        {{}, {25, 1}, 48000},
        {{{"ifo_out_frame_rate", "-1"}}, {25, 1}, 48000},
        {{{"ifo_out_frame_rate", "0"}}, {24000, 1001}, 48000},
        {{{"ifo_out_frame_rate", "1"}}, {24, 1}, 48000},
        {{{"ifo_out_frame_rate", "2"}}, {25, 1}, 48000},
        {{{"ifo_out_frame_rate", "3"}}, {30000, 1001}, 48000},
        {{{"ifo_out_frame_rate", "4"}}, {30, 1}, 48000},
        {{{"ifo_out_frame_rate", "7"}}, {25000, 1001}, 48000},
        {{{"ifo_downsampling", "2"}}, {25, 1}, 48000},
        {{{"ifo_downsampling", "0"}}, {25, 1}, 44100},
        {{{"ifo_downsampling", "1"}, {"ifo_out_frame_rate", "3"}}, {30000, 1001}, 44100},
    };
    const std::string& title = Title("pal-4x3");
    const double seconds = CellsOf(title).Seconds();
    for (const auto& c : cases) {
        std::string name;
        for (const auto& [key, value] : c.options)
            name += key + "=" + value + " ";
        SCOPED_TRACE(name);
        ffmpeg::InputFormatContextPtr input = OpenTitle(title, c.options);
        ASSERT_TRUE(input);
        EXPECT_EQ(av_cmp_q(input->streams[0]->avg_frame_rate, c.frameRate), 0);
        EXPECT_EQ(input->streams[1]->codecpar->sample_rate, c.sampleRate);
        const TitleRead read = Read(input.get());
        const std::vector<Packet> pictures = read.Of(0);
        ASSERT_GE(pictures.size(), 2u);
        // Spacing is rounded and duration is cut off, so the two may differ by one. At 24000/1001
        // both are 41708.
        EXPECT_EQ(pictures[1].pts - pictures[0].pts, av_rescale(1, 1000000 * c.frameRate.den, c.frameRate.num));
        EXPECT_EQ(pictures[0].duration, static_cast<int64_t>(1000000 / av_q2d(c.frameRate)));
        // Changing the rate must change the number of pictures, not the length: 3 seconds are 75
        // pictures at 25 a second but 72 at 24. The sound is held to the same length in the next
        // check.
        EXPECT_NEAR(pictures.size() / av_q2d(c.frameRate), seconds, 1.0 / av_q2d(c.frameRate));
        EXPECT_NEAR(read.SoundSeconds(c.sampleRate), seconds, 0.05);
    }
}

TEST_F(DvdTitleReaderTest, SeeksLandInTheCellThatPlaysThenAndRestartTheClockThere)
{
    const std::string& title = Title("pal-wide");
    const fw::DvdTitle cells = CellsOf(title);
    ASSERT_EQ(cells.cells.size(), 3u);
    // What a plain reading shows at each stamp. After a seek the same stamp must bring the same
    // picture, which proves that the clock was restarted at the right value and not just at a
    // plausible one.
    std::map<int64_t, uint64_t> pictureAt;
    for (const Packet& picture : ReadWhole(title).Of(0))
        pictureAt[picture.pts] = picture.hash;

    ffmpeg::InputFormatContextPtr input = OpenTitle(title);
    ASSERT_TRUE(input);
    // The places lie at the start, on both sides of the cell borders near 2 and 4 seconds, and
    // close to the end. The last one goes back from 5.9 to 0.5, so backward seeks are covered too.
    for (double seconds : {0.0, 0.9, 1.9, 3.0, 4.1, 4.3, 5.9, 0.5}) {
        SCOPED_TRACE(seconds);
        const int64_t target = static_cast<int64_t>(seconds * 1000000);
        // Stream -1 means that the times are in microseconds. With the target also as the upper
        // limit, the reader may land before it but not after it.
        ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, target, target, 0), 0);
        const TitleRead read = Read(input.get(), 40);
        const std::vector<Packet> pictures = read.Of(0);
        const std::vector<Packet> sound = read.Of(1);
        ASSERT_FALSE(pictures.empty());
        ASSERT_FALSE(sound.empty());
        const double landed = pictures.front().pts / 1e6;
        EXPECT_EQ(CellAt(cells, landed), CellAt(cells, seconds));
        // Landing early is allowed, but by less than a second and within the same cell. A seek to
        // 4.1 may not fall back to 3.9, although that is near enough, because that time belongs to
        // the cell before.
        EXPECT_LE(landed, seconds + 1e-6);
        EXPECT_GT(landed, seconds - 1.0);
        // Pictures and sound go on together from the library's time, with the pictures a plain
        // reading shows there.
        EXPECT_EQ(sound.front().pts, pictures.front().pts);
        // The library's time is in milliseconds and stands at the last picture handed out, not at
        // what has been read ahead.
        EXPECT_EQ(ifo_get_cur_time(input.get()), pictures.back().pts / 1000);
        for (const Packet& picture : pictures) {
            // Checked before the lookup below, because operator[] would add a missing stamp with a
            // hash of 0.
            ASSERT_TRUE(pictureAt.count(picture.pts)) << picture.pts;
            EXPECT_EQ(picture.hash, pictureAt[picture.pts]) << picture.pts;
        }
    }
    // A seek to 0 starts at the first cell's first picture.
    ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, 0, 0, 0), 0);
    const TitleRead fromStart = Read(input.get(), 1);
    ASSERT_EQ(fromStart.packets.size(), 1u);
    EXPECT_EQ(fromStart.packets[0].pts, 0);
}

TEST_F(DvdTitleReaderTest, SeeksInQuickSuccessionWhileTheTitleIsReadAheadEachLandInTime)
{
    const std::string& title = Title("pal-wide");
    const fw::DvdTitle cells = CellsOf(title);
    ffmpeg::InputFormatContextPtr input = OpenTitle(title);
    ASSERT_TRUE(input);
    // A fixed start value makes the same 40 places on each run, so a failure can be repeated. The
    // first step gives 1738, a seek to 1.738 seconds; the remainder by 5900 keeps all of them
    // short of the end of the 6 second title.
    uint32_t state = 12345;
    for (int seek = 0; seek < 40; ++seek) {
        state = state * 1103515245u + 12345u;
        const double seconds = (state >> 8) % 5900 / 1000.0;
        SCOPED_TRACE(seconds);
        const int64_t target = static_cast<int64_t>(seconds * 1000000);
        ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, target, target, 0), 0);
        // Read nothing, one packet or a few before the next seek.
        const std::vector<Packet> pictures = Read(input.get(), seek % 3 * 3).Of(0);
        // No picture may have been read: the limit is 0 in every third round, and a few packets
        // could all be sound.
        if (!pictures.empty()) {
            EXPECT_EQ(CellAt(cells, pictures.front().pts / 1e6), CellAt(cells, seconds));
            EXPECT_LE(pictures.front().pts, target);
        }
    }
}

TEST_F(DvdTitleReaderTest, ASeekToTheEndEndsTheTitleAndASeekBackGoesOn)
{
    ffmpeg::InputFormatContextPtr input = OpenTitle(Title("pal-4x3"));
    ASSERT_TRUE(input);
    const int64_t end = input->duration;
    // Seeking to the end or far past it succeeds, and it is the next read that reports the end.
    ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, end, end, 0), 0);
    EXPECT_EQ(Read(input.get(), 1).end, AVERROR_EOF);
    ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, end * 10, end * 10, 0), 0);
    EXPECT_EQ(Read(input.get(), 1).end, AVERROR_EOF);
    // The end must not stick: after a seek back, the same open has to deliver packets again.
    ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, 1000000, 1000000, 0), 0);
    const TitleRead rest = Read(input.get());
    EXPECT_EQ(rest.end, AVERROR_EOF);
    ASSERT_FALSE(rest.Of(0).empty());
    EXPECT_LE(rest.Of(0).front().pts, 1000000);
}

TEST_F(DvdTitleReaderTest, EveryOpenKeepsItsOwnStateAndItsTimeCanBeAskedFromAnotherThread)
{
    const std::string& title = Title("pal-wide");
    const TitleRead alone = ReadWhole(title);
    ASSERT_EQ(alone.end, AVERROR_EOF);

    // One open reads on while another opens, seeks and reads the same title.
    ffmpeg::InputFormatContextPtr first = OpenTitle(title);
    ASSERT_TRUE(first);
    // Stops in the middle of the title, so that the second open below does its work while this one
    // has reading left to do.
    TitleRead interleaved = Read(first.get(), 25);
    {
        // Lives only in this block, so it is also closed before the first goes on. State shared
        // between opens would then show up as a difference from the undisturbed reading.
        ffmpeg::InputFormatContextPtr second = OpenTitle(title);
        ASSERT_TRUE(second);
        ASSERT_GE(avformat_seek_file(second.get(), -1, INT64_MIN, 4000000, 4000000, 0), 0);
        EXPECT_FALSE(Read(second.get(), 30).packets.empty());
    }
    const TitleRead rest = Read(first.get());
    interleaved.packets.insert(interleaved.packets.end(), rest.packets.begin(), rest.packets.end());
    EXPECT_EQ(interleaved.packets, alone.packets);

    // Two threads read the title at once while a third keeps asking one of them for its time.
    ffmpeg::InputFormatContextPtr watched = OpenTitle(title);
    ASSERT_TRUE(watched);
    std::atomic<bool> reading {true};
    // Needs no atomic: only the watcher touches it while that thread runs, and it is read here
    // after the join.
    int64_t latestTime = 0;
    std::thread watcher([&] {
        while (reading.load())
            latestTime = std::max(latestTime, ifo_get_cur_time(watched.get()));
    });
    TitleRead inThread;
    std::thread other([&] { inThread = ReadWhole(title); });
    const TitleRead inMain = Read(watched.get());
    other.join();
    // Must come before the watcher is joined, as that thread loops until the flag is cleared. The
    // watched input stays open until then, since the watcher keeps using it.
    reading = false;
    watcher.join();
    EXPECT_EQ(inMain.packets, alone.packets);
    EXPECT_EQ(inThread.packets, alone.packets);
    EXPECT_GT(latestTime, 5000);
    EXPECT_EQ(ifo_get_cur_time(nullptr), 0);
}

TEST_F(DvdTitleReaderTest, ATitleSplitOverSeveralVobFilesReadsAsOneInEitherLetterCase)
{
    const std::string& title = Title("pal-wide");
    const std::string split = fwtest::CopySplitTitle(title, Scratch("split"), 3);
    ASSERT_TRUE(fs::exists(fs::path(split).parent_path() / "VTS_01_3.VOB"));
    const TitleRead whole = ReadWhole(title);
    const TitleRead parts = ReadWhole(split);
    EXPECT_EQ(parts.end, AVERROR_EOF);
    EXPECT_EQ(parts.packets, whole.packets);

    // A copy from a disc may have lower-case names.
    const std::string lower = fwtest::CopySplitTitle(title, Scratch("lower"), 2);
    const fs::path folder = fs::path(lower).parent_path();
    for (const char* name : {"VTS_01_0.IFO", "VTS_01_1.VOB", "VTS_01_2.VOB"}) {
        std::string lowered = name;
        // Takes an unsigned char because tolower is undefined for negative values, which a plain
        // char may hold.
        std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        fs::rename(folder / name, folder / lowered);
    }
    const TitleRead lowerCase = ReadWhole((folder / "vts_01_0.ifo").string());
    EXPECT_EQ(lowerCase.end, AVERROR_EOF);
    EXPECT_EQ(lowerCase.packets, whole.packets);
}

TEST_F(DvdTitleReaderTest, TitleSetsThatCannotBeReadAreClearErrors)
{
    const std::string& title = Title("pal-wide");
    const std::string clip = fwtest::MakeMedia(s_dir, "clip.mp4", "-f lavfi -i testsrc=size=160x120:rate=25 -t 1");

    const std::string missing = fwtest::CopySplitTitle(title, Scratch("missing"), 3);
    fs::remove(fs::path(missing).parent_path() / "VTS_01_2.VOB");
    const std::string truncated = fwtest::CopySplitTitle(title, Scratch("truncated"), 2);
    const fs::path lastPart = fs::path(truncated).parent_path() / "VTS_01_2.VOB";
    // All the files are present here, so only a check of their size against the title can find
    // this fault.
    fs::resize_file(lastPart, fs::file_size(lastPart) / 2);
    const std::string noVideo = Scratch("no-video") + "/VTS_01_0.IFO";
    fs::copy_file(title, noVideo);
    const std::string notInformation = Scratch("not-information") + "/VTS_01_0.IFO";
    // This has the same content as the clip copied below but the name of a title set's file. The
    // pair shows that a wrong name and a wrong content are reported as different faults.
    fs::copy_file(clip, notInformation);
    const std::string clipNamedIfo = Scratch("named") + "/clip.IFO";
    fs::copy_file(clip, clipNamedIfo);
    const std::string encrypted = fwtest::CopySplitTitle(title, Scratch("encrypted"), 1);
    fwtest::ScrambleSectors(encrypted, 0, 1000000);
    const std::string menu = (fs::path(title).parent_path() / "VIDEO_TS.IFO").string();

    // The kind of each reason goes along, for a message in the user's language.
    using Fault = fw::DvdOpenFault;
    // The title and track options count from 0 while the messages count from 1, so ifo_pgc 5 is
    // reported as title 6 and ifo_track 3 as track 4. The angle has the same number in both.
    const struct {
        std::string path;
        Options options;
        std::string says;
        Fault fault;
    } cases[] = {
        {missing, {}, "VTS_01_2.VOB is missing", Fault::VideoFilesMissing},
        {truncated, {}, "cut short", Fault::VideoFilesMissing},
        {noVideo, {}, "VTS_01_1.VOB is missing", Fault::VideoFilesMissing},
        {notInformation, {}, "not a DVD title set's information file", Fault::InfoUnreadable},
        {clipNamedIfo, {}, "not the information file of a DVD title set", Fault::NotTitleSetInfo},
        {menu, {}, "not the information file of a DVD title set", Fault::NotTitleSetInfo},
        {title, {{"ifo_pgc", "5"}}, "title 6 does not exist", Fault::NoSuchTitle},
        {title, {{"ifo_track", "3"}}, "track 4 does not exist", Fault::NoSuchTitle},
        {title, {{"ifo_angle", "2"}}, "angle 2 does not exist", Fault::NoSuchTitle},
        {encrypted, {}, "encrypted", Fault::Encrypted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + c.says);
        fw::SourceOpenResult result;
        const ffmpeg::InputFormatContextPtr input = OpenTitle(c.path, c.options, &result);
        EXPECT_FALSE(input);
        EXPECT_EQ(result.error, fw::SourceError::DvdTitleUnreadable);
        EXPECT_NE(result.detail.find(c.says), std::string::npos) << result.detail;
        EXPECT_EQ(result.dvdFault, c.fault);
    }
}

TEST_F(DvdTitleReaderTest, AnEncryptedStretchEndsReadingWithAnErrorAndADamagedOneIsSkipped)
{
    const std::string& title = Title("pal-wide");
    // Scrambled from the second VOBU on: the title opens, and reading stops with an error.
    const std::string encrypted = fwtest::CopySplitTitle(title, Scratch("encrypted-later"), 1);
    fwtest::ScrambleSectors(encrypted, 34, 1000000);
    const TitleRead stopped = ReadWhole(encrypted);
    // Being below 0 shows that the title did open, since a failed open leaves 0. Not being
    // AVERROR_EOF shows that the stop is not taken for the regular end.
    EXPECT_LT(stopped.end, 0);
    EXPECT_NE(stopped.end, AVERROR_EOF);

    // One damaged VOBU in the middle of the second cell: reading skips ahead past it, and the
    // stamps go on from where the title goes on.
    std::string error;
    const auto set = fw::DvdTitleSet::Open(title, error);
    ASSERT_TRUE(set) << error;
    const fw::DvdTitle cells = CellsOf(title);
    // Takes the sector halfway through the second cell and goes back to the start of the VOBU that
    // holds it, so that exactly one whole unit is damaged.
    const uint32_t vobu = set->VobuStartOf((cells.cells[1].firstSector + cells.cells[1].lastSector) / 2);
    uint32_t nextVobu = vobu + 1;
    // A sector that is its own VOBU start begins a unit, so this walks to the next one. It finds
    // one because a third cell follows.
    while (set->VobuStartOf(nextVobu) != nextVobu)
        ++nextVobu;
    const std::string damaged = fwtest::CopySplitTitle(title, Scratch("damaged"), 1);
    fwtest::ScrambleSectors(damaged, vobu, nextVobu - vobu);
    const TitleRead skipped = ReadWhole(damaged);
    EXPECT_EQ(skipped.end, AVERROR_EOF);
    const std::vector<Packet> pictures = skipped.Of(0);
    ASSERT_FALSE(pictures.empty());
    int64_t widestGap = 0;
    int64_t afterGap = 0;
    for (size_t i = 1; i < pictures.size(); ++i) {
        // The hole is found as the largest step between neighbouring pictures, and the stamp after
        // it tells where the title goes on.
        if (pictures[i].pts - pictures[i - 1].pts > widestGap) {
            widestGap = pictures[i].pts - pictures[i - 1].pts;
            afterGap = pictures[i].pts;
        }
    }
    // Pictures are normally 40000 apart, so this asks for a hole of about ten pictures. The checks
    // below place its end in or just after the second cell, and the last picture near the end of
    // the title.
    EXPECT_GE(widestGap, 400000);
    EXPECT_GT(afterGap, 2000000);
    EXPECT_LT(afterGap, 4200000);
    EXPECT_GE(pictures.back().pts, 5900000);
}

TEST_F(DvdTitleReaderTest, ATitleWithoutSoundHasSilenceAsLongAsItsPictures)
{
    const TitleRead read = ReadWhole(Title("silent"));
    EXPECT_EQ(read.end, AVERROR_EOF);
    const double seconds = CellsOf(Title("silent")).Seconds();
    // The tolerance of 0.04 is one picture at 25 a second.
    EXPECT_NEAR(read.Of(0).size() / 25.0, seconds, 0.04);
    EXPECT_NEAR(read.SoundSeconds(48000), seconds, 0.04);
    for (const Packet& block : read.Of(1))
        EXPECT_TRUE(block.silent);
}

TEST_F(DvdTitleReaderTest, TheTitleOfATitleSetIsChosenByNumber)
{
    const std::string& set = Title("two-titles");
    ffmpeg::InputFormatContextPtr first = OpenTitle(set);
    // The option counts from 0, so 1 is the second title, made 2 seconds long, while an open
    // without the option gets the first, of 3 seconds.
    ffmpeg::InputFormatContextPtr second = OpenTitle(set, {{"ifo_pgc", "1"}});
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NEAR(first->duration / 1e6, 3.0, 0.1);
    EXPECT_NEAR(second->duration / 1e6, 2.0, 0.1);
    const TitleRead read = Read(second.get());
    EXPECT_EQ(read.end, AVERROR_EOF);
    EXPECT_NEAR(read.Of(0).size() / 25.0, second->duration / 1e6, 0.04);
}

TEST_F(DvdTitleReaderTest, CellsThatRestartTheClockPlayOneAfterTheOther)
{
    const std::string& title = Title("clips");
    const fw::DvdTitle cells = CellsOf(title);
    ASSERT_EQ(cells.cells.size(), 2u);
    const TitleRead read = ReadWhole(title);
    EXPECT_EQ(read.end, AVERROR_EOF);
    const std::vector<Packet> pictures = read.Of(0);
    EXPECT_NEAR(pictures.size() / 25.0, cells.Seconds(), 0.04);
    // The second clip's pictures follow the first's: no picture repeats for long across the cut.
    size_t longestRun = 1;
    size_t run = 1;
    for (size_t i = 1; i < pictures.size(); ++i) {
        // Counts how many neighbouring pictures are the same. The number of pictures alone would
        // also be right if the last picture of the first clip were repeated through the second,
        // and this rules that out while allowing one repeat.
        run = pictures[i].hash == pictures[i - 1].hash ? run + 1 : 1;
        longestRun = std::max(longestRun, run);
    }
    EXPECT_LE(longestRun, 2u);
    EXPECT_NEAR(read.SoundSeconds(48000), cells.Seconds(), 0.05);

    ffmpeg::InputFormatContextPtr input = OpenTitle(title);
    ASSERT_TRUE(input);
    // Three seconds lie in the middle of the second clip, whose own clock starts again, so landing
    // there needs the cell's place in the title and not just the stored time.
    ASSERT_GE(avformat_seek_file(input.get(), -1, INT64_MIN, 3000000, 3000000, 0), 0);
    const std::vector<Packet> afterSeek = Read(input.get(), 10).Of(0);
    ASSERT_FALSE(afterSeek.empty());
    EXPECT_EQ(CellAt(cells, afterSeek.front().pts / 1e6), 1u);
    std::map<int64_t, uint64_t> pictureAt;
    for (const Packet& picture : pictures)
        pictureAt[picture.pts] = picture.hash;
    EXPECT_EQ(afterSeek.front().hash, pictureAt[afterSeek.front().pts]);
}

} // namespace
