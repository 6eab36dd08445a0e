// The DVD decoding library's parts: the steady picture rate, sound laid on the title's clock, the
// title's clock over cells that restart theirs, and title sets as libdvdread reads them.

#include "dvd/DvdPictureClock.h"
#include "dvd/DvdSectorStream.h"
#include "dvd/DvdSoundTrack.h"
#include "dvd/DvdTimeline.h"
#include "dvd/DvdTitleDecoder.h"
#include "dvd/DvdTitleSet.h"
#include "dvd/support/DvdTitles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kSecond = fw::DvdTimeline::kTicksPerSecond;

// Which source picture each output slot shows, when `count` pictures come at `source` and the
// clock runs at `output` from `start` (ticks), as the decoder drives it.
std::vector<int> SlotPictures(AVRational source, AVRational output, int count, int64_t start = 0)
{
    fw::DvdPictureClock clock(output);
    clock.Restart(start);
    std::vector<int> shown;
    int held = -1;
    for (int picture = 0; picture < count; ++picture) {
        const int64_t ticks = start + av_rescale(picture, kSecond * source.den, source.num);
        const int showing = held < 0 ? picture : held;
        clock.FillUntil(ticks, [&](int64_t) { shown.push_back(showing); });
        held = picture;
    }
    const int64_t end = start + av_rescale(count, kSecond * source.den, source.num);
    clock.FillUntil(end, [&](int64_t) { shown.push_back(held); });
    return shown;
}

TEST(DvdPictureClock, SlotsShowThePictureDueAtTheirMiddle)
{
    // The same rate: every picture once.
    const std::vector<int> same = SlotPictures({25, 1}, {25, 1}, 50);
    ASSERT_EQ(same.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(same[i], i);
    // Twice the rate: every picture twice; half the rate: every other picture.
    const std::vector<int> doubled = SlotPictures({25, 1}, {50, 1}, 25);
    ASSERT_EQ(doubled.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(doubled[i], i / 2);
    const std::vector<int> halved = SlotPictures({50, 1}, {25, 1}, 50);
    ASSERT_EQ(halved.size(), 25u);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(halved[i], 2 * i + 1);
    // PAL shown at the NTSC rate: one second of 25 pictures fills 30 slots, five pictures twice;
    // film rate from NTSC drops one picture in five.
    const std::vector<int> palAsNtsc = SlotPictures({25, 1}, {30000, 1001}, 25, 12345);
    EXPECT_EQ(palAsNtsc.size(), 30u);
    std::map<int, int> times;
    for (int picture : palAsNtsc)
        ++times[picture];
    EXPECT_EQ(times.size(), 25u);
    const std::vector<int> film = SlotPictures({30000, 1001}, {24000, 1001}, 30);
    EXPECT_EQ(film.size(), 24u);
    for (size_t i = 1; i < film.size(); ++i)
        EXPECT_GT(film[i], film[i - 1]);
}

TEST(DvdPictureClock, SlotTimesFollowTheRateExactly)
{
    fw::DvdPictureClock clock({30000, 1001});
    clock.Restart(1000);
    std::vector<int64_t> slots;
    clock.FillUntil(1000 + 300 * 3003, [&](int64_t ticks) { slots.push_back(ticks); });
    ASSERT_EQ(slots.size(), 300u);
    for (size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], 1000 + int64_t(i) * 3003);
    EXPECT_EQ(clock.NextSlotTicks(), 1000 + 300 * 3003);
}

// A frame of 16-bit sound (stereo unless told) whose every sample is `value`.
ffmpeg::FramePtr SoundFrame(int samples, int rate, int value, int channels = 2)
{
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    av_frame_get_buffer(frame.get(), 0);
    auto* data = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < samples * channels; ++i)
        data[i] = static_cast<int16_t>(value);
    return frame;
}

// The samples a sound track handed out, one value per sample and channel, and where each block began.
struct Delivered {
    std::vector<int16_t> samples;
    std::vector<int64_t> starts;
    fw::DvdSoundTrack::Emit Collector()
    {
        return [this](ffmpeg::BufferRefPtr block, int count, int64_t ticks) {
            const auto* data = reinterpret_cast<const int16_t*>(block->data);
            samples.insert(samples.end(), data, data + count);
            starts.push_back(ticks);
        };
    }
    size_t PerChannel() const { return samples.size() / 2; }
    size_t Leading(int16_t value) const
    {
        size_t count = 0;
        while (count < samples.size() && samples[count] == value)
            ++count;
        return count / 2;
    }
};

TEST(DvdSoundTrack, TheFirstSoundIsLaidExactlyAtTheStart)
{
    for (const int64_t late : {int64_t(0), kSecond / 10, -kSecond / 20}) {
        SCOPED_TRACE(late);
        fw::DvdSoundTrack track(48000);
        Delivered out;
        track.Restart(kSecond);
        ASSERT_TRUE(track.Add(*SoundFrame(4800, 48000, 1000), kSecond + late, out.Collector()));
        // Late sound gets silence in front; early sound loses what lies before the start.
        const size_t silence = late > 0 ? size_t(late * 48000 / kSecond) : 0;
        const size_t skipped = late < 0 ? size_t(-late * 48000 / kSecond) : 0;
        EXPECT_EQ(out.Leading(0), silence);
        EXPECT_EQ(out.PerChannel(), silence + 4800 - skipped);
        EXPECT_EQ(out.starts.front(), kSecond);
        EXPECT_EQ(track.NextTicks(), kSecond + av_rescale(out.PerChannel(), kSecond, 48000));
    }
}

TEST(DvdSoundTrack, GapsBecomeSilenceOverlapsAreDroppedSmallDriftsStay)
{
    const struct {
        int64_t shift; // of the second frame against where it is due, ticks
        size_t expected;
    } cases[] = {
        {0, 9600},
        {kSecond * 20 / 1000, 9600},          // 20 ms late: left alone
        {kSecond / 10, 9600 + 4800},          // 100 ms late: silence between
        {-kSecond * 20 / 1000, 9600},         // 20 ms early: left alone
        {-kSecond / 10, 9600 - 4800},         // 100 ms of overlap dropped
        {-kSecond, 4800},                     // wholly delivered already
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        fw::DvdSoundTrack track(48000);
        Delivered out;
        track.Restart(0);
        ASSERT_TRUE(track.Add(*SoundFrame(4800, 48000, 1), 0, out.Collector()));
        ASSERT_TRUE(track.Add(*SoundFrame(4800, 48000, 2), kSecond / 10 + c.shift, out.Collector()));
        EXPECT_EQ(out.PerChannel(), c.expected);
    }
}

TEST(DvdSoundTrack, OtherRatesAndLayoutsBecomeStereoAtTheTrackRate)
{
    fw::DvdSoundTrack track(44100);
    Delivered out;
    track.Restart(0);
    ASSERT_TRUE(track.Add(*SoundFrame(48000, 48000, 3000, 6), 0, out.Collector()));
    ASSERT_TRUE(track.Add(*SoundFrame(48000, 48000, 3000, 1), kSecond, out.Collector()));
    track.Finish(out.Collector());
    EXPECT_NEAR(double(out.PerChannel()), 2 * 44100.0, 50.0);
    // Silence fills up to a time, never back.
    track.FillSilenceTo(3 * kSecond, out.Collector());
    EXPECT_NEAR(double(out.PerChannel()), 3 * 44100.0, 1.0);
    const size_t before = out.PerChannel();
    track.FillSilenceTo(kSecond, out.Collector());
    EXPECT_EQ(out.PerChannel(), before);
}

TEST(DvdTimeline, CellsKeepTheirOwnClocks)
{
    fw::DvdTitle title;
    title.cells = {{0, 99, 2.0}, {100, 199, 2.0}, {200, 299, 1.0}};
    fw::DvdTimeline timeline(title);
    EXPECT_EQ(timeline.EndTicks(), 5 * kSecond);
    EXPECT_EQ(timeline.CellStartTicks(2), 4 * kSecond);

    timeline.SetCellOrigin(0, 48600);
    timeline.Enter(0, true);
    EXPECT_EQ(timeline.TitleTicks(48600), 0);
    EXPECT_EQ(timeline.TitleTicks(48600 + kSecond), kSecond);
    EXPECT_EQ(timeline.TitleTicks(AV_NOPTS_VALUE), fw::DvdTimeline::kUnknown);

    // The second cell restarts the clock; a late packet of the first keeps the first's clock.
    timeline.SetCellOrigin(1, 48600);
    timeline.Enter(1);
    EXPECT_EQ(timeline.TitleTicks(48600 + 3600, 2 * kSecond - 3600), 2 * kSecond + 3600);
    EXPECT_EQ(timeline.TitleTicks(48600 + 2 * kSecond - 3600, 2 * kSecond - 7200), 2 * kSecond - 3600);
    EXPECT_EQ(timeline.TitleTicks(48600 + 3600), 2 * kSecond + 3600);

    // Across the 33-bit wrap; and a cell whose start was never seen takes its first packet's time.
    const int64_t wrap = int64_t(1) << 33;
    timeline.SetCellOrigin(2, wrap - 1000);
    timeline.Enter(2);
    EXPECT_EQ(timeline.TitleTicks(500), 4 * kSecond + 1500);
    fw::DvdTimeline fresh(title);
    fresh.Enter(1, true);
    EXPECT_FALSE(fresh.HasCellOrigin(1));
    EXPECT_EQ(fresh.TitleTicks(777777), 2 * kSecond);
    EXPECT_TRUE(fresh.HasCellOrigin(1));
}

class DvdTitleSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = fwtest::ScratchDir("dvd-library");
        s_pal = fwtest::MakeDvdTitle(s_dir, "pal", fwtest::Recipe(true, true, 3.0, {0, 1.5}, "ac3", 2.0));
        s_ntsc = fwtest::MakeDvdTitle(s_dir, "ntsc", fwtest::Recipe(false, false, 3.0, {0, 1, 2}, "pcm_dvd", 0.0));
        s_mp2 = fwtest::MakeDvdTitle(s_dir, "mp2", fwtest::Recipe(true, false, 1.0, {0}, "mp2", 0.0));
        s_silent = fwtest::MakeDvdTitle(s_dir, "silent", fwtest::Recipe(false, true, 1.0, {0}, "", 0.0));
    }
    void SetUp() override
    {
        for (const std::string* path : {&s_pal, &s_ntsc, &s_mp2, &s_silent})
            ASSERT_FALSE(path->empty());
    }
    static std::unique_ptr<fw::DvdTitleSet> Open(const std::string& path)
    {
        std::string error;
        auto set = fw::DvdTitleSet::Open(path, error);
        EXPECT_TRUE(set) << error;
        return set;
    }
    static inline std::string s_dir, s_pal, s_ntsc, s_mp2, s_silent;
};

TEST_F(DvdTitleSetTest, PictureAttributesTitlesCellsAndSound)
{
    const struct {
        const std::string* path;
        int width, height, ratio;
        bool pal;
        size_t titles, cells;
        int soundStreamId;
    } cases[] = {
        {&s_pal, 720, 576, 2, true, 2, 2, 0x80},
        {&s_ntsc, 720, 480, 1, false, 1, 3, 0xa0},
        {&s_mp2, 720, 576, 1, true, 1, 1, 0x1c0},
        {&s_silent, 720, 480, 2, false, 1, 1, fw::DvdTitleSet::kNoSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.path);
        const auto set = Open(*c.path);
        ASSERT_TRUE(set);
        EXPECT_EQ(set->Number(), 1);
        EXPECT_EQ(set->Width(), c.width);
        EXPECT_EQ(set->Height(), c.height);
        EXPECT_EQ(set->Ratio(), c.ratio);
        EXPECT_EQ(set->IsPal(), c.pal);
        EXPECT_EQ(set->TitleCount(), c.titles);
        std::string error;
        fw::DvdTitle title;
        ASSERT_TRUE(set->Title(0, 1, title, error)) << error;
        EXPECT_EQ(title.cells.size(), c.cells);
        // Cell lengths are whole pictures: 1/25 s, or 1001/30000 s for NTSC.
        const double pictureSeconds = c.pal ? 1.0 / 25 : 1001.0 / 30000;
        for (const fw::DvdCell& cell : title.cells) {
            const double pictures = cell.seconds / pictureSeconds;
            EXPECT_NEAR(pictures, std::round(pictures), 1e-6);
            EXPECT_LE(cell.firstSector, cell.lastSector);
        }
        int streamId = 0;
        ASSERT_TRUE(set->SoundStreamId(0, 0, streamId, error)) << error;
        EXPECT_EQ(streamId, c.soundStreamId);
        EXPECT_FALSE(set->Title(c.titles, 1, title, error));
        EXPECT_NE(error.find("does not exist"), std::string::npos);
    }
}

TEST_F(DvdTitleSetTest, SectorsVobusAndScrambling)
{
    const auto set = Open(s_pal);
    ASSERT_TRUE(set);
    const std::string vobs = fwtest::ReadTitleVobs(s_pal);
    ASSERT_EQ(set->SectorCount(), int64_t(vobs.size() / fwtest::kDvdSector));
    std::vector<uint8_t> buffer(4 * fwtest::kDvdSector);
    const uint32_t last = static_cast<uint32_t>(set->SectorCount() - 1);
    EXPECT_EQ(set->ReadSectors(last - 1, 4, buffer.data()), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data()), fwtest::kDvdSector),
              vobs.substr((last - 1) * fwtest::kDvdSector, fwtest::kDvdSector));
    EXPECT_EQ(set->ReadSectors(last + 1, 1, buffer.data()), 0);

    // VOBUs start with a navigation pack; every sector belongs to the VOBU that starts at or
    // before it.
    uint32_t previous = 0;
    for (uint32_t sector = 0; sector <= last; ++sector) {
        const uint32_t vobu = set->VobuStartOf(sector);
        ASSERT_LE(vobu, sector);
        ASSERT_GE(vobu, previous);
        previous = vobu;
        const auto* data = reinterpret_cast<const uint8_t*>(vobs.data() + size_t(vobu) * fwtest::kDvdSector);
        ASSERT_EQ(data[0x26], 0x00);
        ASSERT_EQ(data[0x29], 0xbf) << "sector " << vobu << " starts no VOBU";
        EXPECT_FALSE(fw::DvdSectorStream::IsScrambled(data));
    }

    const std::string copy = fwtest::CopySplitTitle(s_pal, s_dir + "/scrambled", 1);
    fwtest::ScrambleSectors(copy, 1, 1);
    const std::string scrambled = fwtest::ReadTitleVobs(copy);
    EXPECT_TRUE(fw::DvdSectorStream::IsScrambled(reinterpret_cast<const uint8_t*>(scrambled.data() + fwtest::kDvdSector)));
    EXPECT_FALSE(fw::DvdSectorStream::IsScrambled(reinterpret_cast<const uint8_t*>(scrambled.data())));
}

TEST_F(DvdTitleSetTest, TheDecoderEndsAtTheTitlesEndAndSeeksOnlyWithinIt)
{
    std::string error;
    fw::DvdDecoderSettings settings;
    settings.title = 1;
    settings.sampleRate = 44100;
    const auto decoder = fw::DvdTitleDecoder::Open(s_pal, settings, nullptr, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->SampleFrequency(), 44100);
    EXPECT_EQ(av_cmp_q(decoder->FrameRate(), AVRational {25, 1}), 0);
    EXPECT_NEAR(decoder->Title().Seconds(), 2.0, 0.05);
    fw::DvdFrame frame;
    int pictures = 0;
    int64_t samples = 0;
    fw::DvdTitleDecoder::Result result;
    while ((result = decoder->Next(frame)) == fw::DvdTitleDecoder::Result::Frame) {
        if (frame.kind == fw::DvdFrame::Kind::Picture) {
            EXPECT_EQ(frame.ticks, int64_t(pictures) * 3600);
            ++pictures;
        } else {
            samples += frame.sampleCount / 2;
        }
    }
    EXPECT_EQ(result, fw::DvdTitleDecoder::Result::End);
    EXPECT_EQ(decoder->Next(frame), fw::DvdTitleDecoder::Result::End);
    EXPECT_NEAR(pictures / 25.0, decoder->Title().Seconds(), 0.04);
    EXPECT_NEAR(samples / 44100.0, decoder->Title().Seconds(), 0.04);
    EXPECT_NEAR(decoder->Time(), decoder->Title().Seconds() - 0.04, 0.001);

    // The second title's cells lie after the first's: a sector of the first is none of its own.
    const fw::DvdCell& first = decoder->Title().cells.front();
    EXPECT_FALSE(decoder->Seek(first.firstSector - 1));
    EXPECT_EQ(decoder->Next(frame), fw::DvdTitleDecoder::Result::End);
    ASSERT_TRUE(decoder->Seek(first.firstSector));
    EXPECT_EQ(decoder->Time(), 0.0);
    ASSERT_EQ(decoder->Next(frame), fw::DvdTitleDecoder::Result::Frame);
}

} // namespace
