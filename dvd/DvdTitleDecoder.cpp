/*
 * Decodes one DVD title into pictures at a fixed rate and stereo sound, both timed from the
 * title's start. Open checks the title and its first sectors, sets up the demuxer and starts the
 * reading thread. Produce reads packets until a queued piece can go out; navigation packets steer
 * the timeline, the others go to decoders opened on first use. A picture is held until the next
 * one arrives and goes out once for each clock slot it covers, while sound passes through m_sound
 * into a queue of its own. SeekNow empties these stages and restarts the clocks together at a
 * VOBU.
 */
#include "dvd/DvdTitleDecoder.h"

#include "dvd/DvdSectorStream.h"

#include <dvdread/nav_read.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace fw {

namespace {

constexpr int kSectorSize = DvdSectorStream::kSectorSize;
constexpr int64_t kSecond = DvdTimeline::kTicksPerSecond;
// Sound is stored up to about a second away from its pictures; a track that has been silent for
// longer than this behind the pictures is filled with silence, so both streams go on together.
constexpr int64_t kLongestSoundLag = 2 * kSecond;
// How many pieces wait for the other stream to catch up at most: about two seconds.
constexpr size_t kMostPicturesWaiting = 64;
constexpr size_t kMostSoundWaiting = 128;
// How many sectors of the title's start are checked before it is opened: a VOBU or more.
constexpr int kCheckedSectors = 32;
// The navigation packet's presentation control information, as the demuxer hands it out after
// its sub-stream byte (0x00), and as a sector holds it.
constexpr int kPciBytes = 0x3d4;

const char* const kEncrypted =
    "the title is encrypted (copy-protected): encrypted DVDs cannot be read without a decryption library";

// The start presentation time of a VOBU from its navigation packet's PCI (`pci` points after the
// sub-stream byte, `size` bytes are there).
int64_t PciStartTime(const uint8_t* pci, int size)
{
    // The parser reads a whole PCI, so a shorter packet is padded with zeros by the cleared
    // buffer. The clamp also covers a size of -1, which VobuStartPts passes for a packet of length
    // 0.
    std::array<unsigned char, 1024> copy {};
    std::memcpy(copy.data(), pci, static_cast<size_t>(std::clamp(size, 0, int(copy.size()))));
    pci_t parsed {};
    navRead_PCI(&parsed, copy.data());
    return parsed.pci_gi.vobu_s_ptm;
}

// Looks for the MPEG pack start code, with which each sector of DVD video begins.
bool IsPack(const uint8_t* sector) { return sector[0] == 0 && sector[1] == 0 && sector[2] == 1 && sector[3] == 0xba; }

} // namespace

// The later initialisers read m_set and m_title because the parameters have been moved from by
// then; both members must be declared ahead of the ones that use them. m_queueSound captures
// `this`, so the object has to stay at one address.
DvdTitleDecoder::DvdTitleDecoder(std::unique_ptr<DvdTitleSet> set, DvdTitle title, int soundStreamId,
                                 AVRational frameRate, int sampleRate)
    : m_set(std::move(set)),
      m_title(std::move(title)),
      m_soundStreamId(soundStreamId),
      m_width(m_set->Width()),
      m_height(m_set->Height()),
      m_ratio(m_set->Ratio()),
      m_timeline(m_title),
      m_clock(frameRate),
      m_sound(sampleRate),
      m_queueSound([this](ffmpeg::BufferRefPtr samples, int count, int64_t ticks) {
          QueueSound(std::move(samples), count, ticks);
      })
{
}


std::unique_ptr<DvdTitleDecoder> DvdTitleDecoder::Open(const std::string& ifoPath, const DvdDecoderSettings& settings,
                                                       const AVIOInterruptCB* interrupt, std::string& error,
                                                       DvdOpenFault* fault)
{
    DvdOpenFault ignored = DvdOpenFault::None;
    // `fault` may be null; `kind` then refers to the local, and the steps below can set it without
    // asking.
    DvdOpenFault& kind = fault ? *fault : ignored;
    std::unique_ptr<DvdTitleSet> set = DvdTitleSet::Open(ifoPath, error, &kind);
    if (!set)
        return nullptr;
    DvdTitle title;
    int soundStreamId = DvdTitleSet::kNoSound;
    if (!set->Title(settings.title, settings.angle, title, error) ||
        !set->SoundStreamId(settings.title, settings.soundTrack, soundStreamId, error)) {
        kind = DvdOpenFault::NoSuchTitle;
        return nullptr;
    }
    // The highest last sector counts, wherever its cell stands in the title: cells ending at
    // sectors 999 and 499 need files of 1000 sectors.
    int64_t needed = 0;
    for (const DvdCell& cell : title.cells)
        needed = std::max<int64_t>(needed, int64_t(cell.lastSector) + 1);
    if (needed > set->SectorCount()) {
        error = set->ShortfallText(needed);
        kind = DvdOpenFault::VideoFilesMissing;
        return nullptr;
    }
    // A rate with a zero or negative part counts as not given. The disc's own rate is then 25
    // pictures a second for PAL and 30000/1001, about 29.97, otherwise.
    const bool rateGiven = settings.frameRate.num > 0 && settings.frameRate.den > 0;
    const AVRational ownRate = set->IsPal() ? AVRational {25, 1} : AVRational {30000, 1001};
    const int sampleRate = settings.sampleRate > 0 ? settings.sampleRate : 48000;
    std::unique_ptr<DvdTitleDecoder> decoder(new DvdTitleDecoder(
        std::move(set), std::move(title), soundStreamId, rateGiven ? settings.frameRate : ownRate, sampleRate));
    if (!decoder->Start(interrupt, error, kind))
        return nullptr;
    // The thread starts last, when the demuxer and clocks are set up. It is given the bare
    // pointer, which stays valid when the unique_ptr is returned, as the object itself does not
    // move.
    decoder->m_reader = std::thread(&DvdTitleDecoder::ReadAhead, decoder.get());
    return decoder;
}

// Reads from the title set directly, before there is a demuxer, so that encryption or foreign data
// gets a message of its own instead of a general demuxer error.
bool DvdTitleDecoder::CheckFirstVobu(std::string& error, DvdOpenFault& fault)
{
    const DvdCell& first = m_title.cells.front();
    // A first cell shorter than kCheckedSectors is read only to its end.
    const int count = static_cast<int>(std::min<uint32_t>(kCheckedSectors, first.SectorCount()));
    std::vector<uint8_t> sectors(size_t(count) * kSectorSize);
    const int read = m_set->ReadSectors(first.firstSector, count, sectors.data());
    if (read <= 0) {
        error = "the title's video files cannot be read";
        fault = DvdOpenFault::VideoUnreadable;
        return false;
    }
    if (!IsPack(sectors.data())) {
        error = "the title's video files hold no DVD video";
        fault = DvdOpenFault::VideoUnreadable;
        return false;
    }
    // Fewer sectors than asked for may have arrived; the rest of the buffer holds just zeros and
    // is not looked at.
    for (int i = 0; i < read; ++i) {
        if (DvdSectorStream::IsScrambled(sectors.data() + size_t(i) * kSectorSize)) {
            error = kEncrypted;
            fault = DvdOpenFault::Encrypted;
            return false;
        }
    }
    // Cell 0 should have its clock before the first packet is mapped, or TitleTicks would take
    // that packet's timestamp for the cell's start.
    LearnCellOrigin(0);
    return true;
}

bool DvdTitleDecoder::Start(const AVIOInterruptCB* interrupt, std::string& error, DvdOpenFault& fault)
{
    if (!CheckFirstVobu(error, fault))
        return false;
    m_sectors = std::make_unique<DvdSectorStream>(*m_set, m_title, interrupt);
    m_packet = ffmpeg::MakePacket();
    m_decoded = ffmpeg::MakeFrame();
    AVFormatContext* demuxer = avformat_alloc_context();
    // The allocations are checked together; avformat_free_context accepts null, so it does not
    // matter which of them failed.
    if (!m_sectors->Io() || !m_packet || !m_decoded || !demuxer) {
        avformat_free_context(demuxer);
        error = "out of memory";
        fault = DvdOpenFault::Other;
        return false;
    }
    // With `pb` set beforehand, avformat_open_input reads through it and needs no file name.
    // Streams are not probed here: the MPEG demuxer adds them as their packets turn up, and
    // ReadPacket opens the decoders then.
    demuxer->pb = m_sectors->Io();
    if (interrupt)
        demuxer->interrupt_callback = *interrupt;
    // On failure the demuxer's context is freed (its I/O context is ours and stays).
    const int opened = avformat_open_input(&demuxer, nullptr, av_find_input_format("mpeg"), nullptr);
    if (opened < 0) {
        error = "the title's video files cannot be read (" + ffmpeg::ErrorText(opened) + ")";
        fault = DvdOpenFault::VideoUnreadable;
        return false;
    }
    m_demuxer.reset(demuxer);
    m_timeline.Enter(0, true);
    m_clock.Restart(0);
    m_sound.Restart(0);
    return true;
}

// Queued pieces are tried before the failure and end flags, so what was decoded before either is
// still delivered. Once a flag is set, TakeReady no longer waits for the other stream and the
// queues run empty.
DvdTitleDecoder::Result DvdTitleDecoder::Produce(DvdFrame& frame)
{
    for (;;) {
        if (TakeReady(frame))
            return Result::Frame;
        if (m_failed)
            return Result::Failed;
        if (m_ended)
            return Result::End;
        ReadPacket();
    }
}

bool DvdTitleDecoder::TakeReady(DvdFrame& frame)
{
    if (m_pictures.empty() && m_sounds.empty())
        return false;
    // The piece that plays first is chosen; at equal times the picture goes before the sound.
    const bool picture =
        m_sounds.empty() || (!m_pictures.empty() && m_pictures.front().ticks <= m_sounds.front().ticks);
    // Pieces go out in the order they play: the sound of a title is stored up to a second after
    // its pictures, so a picture waits until the sound of its time is decoded too (and sound for
    // its pictures), within limits, so that a player or a converter gets both streams together.
    if (!m_ended && !m_failed) {
        const bool soundBehind = m_soundStreamId != DvdTitleSet::kNoSound &&
            m_pictures.front().ticks >= m_sound.NextTicks() && m_pictures.size() < kMostPicturesWaiting;
        const bool picturesBehind =
            m_sounds.front().ticks >= m_clock.NextSlotTicks() && m_sounds.size() < kMostSoundWaiting;
        if (picture ? soundBehind : picturesBehind)
            return false;
    }
    std::deque<DvdFrame>& queue = picture ? m_pictures : m_sounds;
    frame = std::move(queue.front());
    queue.pop_front();
    return true;
}

// Just records the failure: callers must still return by themselves, and Produce reports it once
// the queues are empty. A later call replaces the code and text of an earlier one.
void DvdTitleDecoder::Fail(int code, const std::string& text)
{
    m_failed = true;
    m_errorCode = code;
    m_error = text;
}

void DvdTitleDecoder::ReadPacket()
{
    const int result = av_read_frame(m_demuxer.get(), m_packet.get());
    if (result < 0) {
        // The demuxer may call a failed read the end: what the reading said decides.
        const int ioError = m_sectors->Io()->error;
        // When the demuxer reports the end but the I/O context holds a real error, that error is
        // the cause and the title is not treated as finished. An I/O error of 0 or end of file
        // leaves the demuxer's result standing.
        const int cause = ioError < 0 && ioError != AVERROR_EOF ? ioError : result;
        if (cause == AVERROR_EOF)
            EndOfData();
        else if (m_sectors->MetScrambledSector())
            Fail(AVERROR(EACCES), kEncrypted);
        else if (cause == AVERROR_EXIT)
            Fail(AVERROR_EXIT, "reading the title was interrupted");
        else
            Fail(cause, "reading the title failed (" + ffmpeg::ErrorText(cause) + ")");
        return;
    }
    const int index = m_packet->stream_index;
    const AVStream& stream = *m_demuxer->streams[index];
    if (stream.codecpar->codec_id == AV_CODEC_ID_DVD_NAV) {
        OnNavigation(*m_packet);
    } else if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (m_videoIndex < 0 || m_videoIndex == index)) {
        // The index is fixed by the first video stream whose decoder opens, and packets of other
        // video streams are passed over from then on. If opening fails, OpenDecoder has already
        // called Fail and the index stays unset.
        if (!m_videoDecoder && (m_videoDecoder = OpenDecoder(stream)))
            m_videoIndex = index;
        if (m_videoDecoder)
            DecodeVideo(m_packet.get());
    } else if (stream.id == m_soundStreamId && (m_soundIndex < 0 || m_soundIndex == index)) {
        // The chosen track is matched by stream id because the demuxer numbers its streams in the
        // order it meets them, so an index says nothing about the track.
        if (!m_soundDecoder && (m_soundDecoder = OpenDecoder(stream)))
            m_soundIndex = index;
        if (m_soundDecoder)
            DecodeSound(m_packet.get());
    }
    av_packet_unref(m_packet.get());
}

// The order matters. Draining the video decoder can still replace the held picture, so that one is
// handed out afterwards; only then does NextSlotTicks tell where the pictures end, which is how
// far silence must complete the sound. The converter's remainder goes before that silence, as it
// is real sound.
void DvdTitleDecoder::EndOfData()
{
    if (m_videoDecoder)
        DecodeVideo(nullptr);
    if (m_soundDecoder)
        DecodeSound(nullptr);
    // The last picture shows for its own length, but not past the title's end.
    if (m_held.frame) {
        const int64_t end = std::min(m_held.ticks + m_held.duration, m_timeline.EndTicks() + m_clock.HalfSlot());
        m_clock.FillUntil(end, [this](int64_t slot) { HandOutHeld(slot); });
    }
    m_sound.Finish(m_queueSound);
    m_sound.FillSilenceTo(m_clock.NextSlotTicks(), m_queueSound);
    m_ended = true;
}

void DvdTitleDecoder::OnNavigation(const AVPacket& packet)
{
    // The demuxer hands out the PCI (sub-stream 0x00) and the DSI of a navigation pack together.
    if (packet.size < kPciBytes || packet.data[0] != 0x00)
        return;
    const int64_t startPts = PciStartTime(packet.data + 1, kPciBytes - 1);
    // A packet without a position is taken to lie in the current cell and not at its start.
    size_t cell = m_timeline.CurrentCell();
    bool cellStart = false;
    if (packet.pos >= 0) {
        // The position is a byte offset in the title's stream, and the division drops the place
        // within the sector: 4134 / 2048 is title sector 2.
        const int64_t sector = packet.pos / kSectorSize;
        cell = m_sectors->CellAt(sector);
        cellStart = sector == m_sectors->CellStartSector(cell);
    }
    // Only the VOBU at the cell's first sector tells the cell's origin. A later one, met first
    // after a seek into the middle, would shift the whole cell's times, so the origin is then read
    // from the first sector itself.
    if (cellStart)
        m_timeline.SetCellOrigin(cell, startPts);
    else if (!m_timeline.HasCellOrigin(cell))
        LearnCellOrigin(cell);
    m_timeline.Enter(cell);
}

// Reads the sector from the title set and not through the demuxer, so the demuxer's place in the
// stream is not disturbed. Gives kUnknown when the sector cannot be read or holds no PCI.
int64_t DvdTitleDecoder::VobuStartPts(uint32_t sector)
{
    std::array<uint8_t, kSectorSize> data {};
    if (m_set->ReadSectors(sector, 1, data.data()) != 1 || !IsPack(data.data()))
        return DvdTimeline::kUnknown;
    // After the pack header: a system header, then the PCI packet (private stream 2, 0x00).
    int position = 14 + (data[13] & 0x07);
    // The bound keeps the start code, the length and the sub-stream byte inside the sector.
    while (position + 7 < kSectorSize) {
        const uint8_t* packet = data.data() + position;
        if (packet[0] != 0 || packet[1] != 0 || packet[2] != 1)
            break;
        // The length is big-endian and counts the bytes after itself, hence the step of 6 +
        // length: a system header of length 18 at offset 14 leads to offset 38.
        const int length = (packet[4] << 8) | packet[5];
        if (packet[3] == 0xbf && packet[6] == 0x00)
            return PciStartTime(packet + 7, std::min(length - 1, kSectorSize - position - 7));
        position += 6 + length;
    }
    return DvdTimeline::kUnknown;
}

// If the first sector tells nothing the origin stays unknown, and TitleTicks later takes it from
// the first packet it maps in that cell.
void DvdTitleDecoder::LearnCellOrigin(size_t cell)
{
    const int64_t pts = VobuStartPts(m_title.cells[cell].firstSector);
    if (pts != DvdTimeline::kUnknown)
        m_timeline.SetCellOrigin(cell, pts);
}

// Puts a packet's times on the title's clock. With both present only the dts is mapped and the pts
// keeps its distance, so the two cannot end up on different cells' clocks: dts 1000 mapped to
// 91000 takes pts 4600 to 94600. `last` serves as `near` for the stream's next packet and stays as
// it is when the packet has no times.
void DvdTitleDecoder::MapTimestamps(AVPacket& packet, int64_t& last)
{
    const int64_t pts = packet.pts;
    const int64_t dts = packet.dts;
    if (dts != AV_NOPTS_VALUE) {
        packet.dts = m_timeline.TitleTicks(dts, last);
        packet.pts = pts != AV_NOPTS_VALUE ? packet.dts + (pts - dts) : AV_NOPTS_VALUE;
        last = packet.dts;
    } else if (pts != AV_NOPTS_VALUE) {
        packet.pts = m_timeline.TitleTicks(pts, last);
        last = packet.pts;
    }
}

ffmpeg::CodecContextPtr DvdTitleDecoder::OpenDecoder(const AVStream& stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    const char* kind = stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? "video" : "sound";
    ffmpeg::CodecContextPtr decoder(codec ? avcodec_alloc_context3(codec) : nullptr);
    int result = decoder ? avcodec_parameters_to_context(decoder.get(), stream.codecpar) : AVERROR_DECODER_NOT_FOUND;
    if (result >= 0) {
        // MapTimestamps has the packets in 90 kHz title ticks, and the decoder must know that unit
        // to time its frames.
        decoder->pkt_timebase = AVRational {1, int(kSecond)};
        if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Zero lets the library choose the number of threads. Frame threads hold pictures
            // back, which come out when EndOfData drains the decoder.
            decoder->thread_count = 0;
            decoder->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        }
        result = avcodec_open2(decoder.get(), codec, nullptr);
    }
    if (result < 0) {
        Fail(result, std::string("the title's ") + kind + " (" + avcodec_get_name(stream.codecpar->codec_id) +
            ") cannot be decoded (" + ffmpeg::ErrorText(result) + ")");
        return nullptr;
    }
    return decoder;
}

// A null packet starts draining the decoder. One packet can yield no picture or several, so frames
// are taken until the decoder has no more to give.
void DvdTitleDecoder::DecodeVideo(AVPacket* packet)
{
    if (packet)
        MapTimestamps(*packet, m_lastVideoTicks);
    // A damaged packet is skipped: the decoder picks up at the next picture it can read.
    avcodec_send_packet(m_videoDecoder.get(), packet);
    while (avcodec_receive_frame(m_videoDecoder.get(), m_decoded.get()) == 0) {
        ffmpeg::FramePtr picture = ffmpeg::MakeFrame();
        if (!picture) {
            Fail(AVERROR(ENOMEM), "out of memory");
            return;
        }
        // Moving the reference leaves m_decoded empty for the next frame and lets the picture be
        // held beyond this packet without a copy.
        av_frame_move_ref(picture.get(), m_decoded.get());
        OnPicture(std::move(picture));
    }
}

void DvdTitleDecoder::DecodeSound(AVPacket* packet)
{
    if (packet)
        MapTimestamps(*packet, m_lastSoundTicks);
    avcodec_send_packet(m_soundDecoder.get(), packet);
    while (avcodec_receive_frame(m_soundDecoder.get(), m_decoded.get()) == 0) {
        // A frame without a timestamp carries AV_NOPTS_VALUE, which equals kUnknown, and Add then
        // lays it right after the sound before.
        const bool added = m_sound.Add(*m_decoded, m_decoded->best_effort_timestamp, m_queueSound);
        av_frame_unref(m_decoded.get());
        if (!added) {
            Fail(AVERROR(EINVAL), "the title's sound cannot be converted to stereo");
            return;
        }
    }
}

void DvdTitleDecoder::OnPicture(ffmpeg::FramePtr picture)
{
    int64_t ticks = picture->best_effort_timestamp;
    if (ticks == AV_NOPTS_VALUE)
        ticks = m_held.frame ? m_held.ticks + m_held.duration : m_clock.NextSlotTicks();
    // A timestamp past the title cannot be right; it must not stretch the title.
    ticks = std::min(ticks, m_timeline.EndTicks() + kSecond);
    const auto handOut = [this](int64_t slot) { HandOutHeld(slot); };
    // Until another picture arrives, the first one is given the length of one frame, 3600 ticks at
    // 25 pictures a second.
    if (!m_held.frame) {
        // The first picture also fills the slots due before it.
        m_held = HeldPicture {std::move(picture), nullptr, ticks, av_rescale(kSecond, m_clock.Rate().den, m_clock.Rate().num)};
        m_clock.FillUntil(ticks, handOut);
        return;
    }
    // A picture stamped no later than the held one leaves the duration as it was. The cap of one
    // second bears on the title's last picture and on pictures without a timestamp; a longer gap
    // between two pictures is still filled by the held one.
    if (ticks > m_held.ticks)
        m_held.duration = std::min(ticks - m_held.ticks, kSecond);
    // The held picture must fill its slots before it is replaced. Its packed copy is dropped with
    // it, or the new picture would go out with the old one's data.
    m_clock.FillUntil(ticks, handOut);
    m_held.frame = std::move(picture);
    m_held.packed.reset();
    m_held.ticks = ticks;
}

void DvdTitleDecoder::HandOutHeld(int64_t slotTicks)
{
    // Packing waits until a slot needs the picture, so one replaced before its first slot costs no
    // copy. A picture shown in three slots is packed once, and the three frames share the buffer
    // by reference.
    if (!m_held.packed)
        m_held.packed = Pack(*m_held.frame);
    AVBufferRef* reference = m_held.packed ? av_buffer_ref(m_held.packed.get()) : nullptr;
    if (!reference) {
        Fail(AVERROR(ENOMEM), "out of memory");
        return;
    }
    DvdFrame frame;
    frame.kind = DvdFrame::Kind::Picture;
    frame.data.reset(reference);
    frame.size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, m_width, m_height, 1);
    frame.ticks = slotTicks;
    m_pictures.push_back(std::move(frame));
    // Titles without sound get silence along with their pictures; a track that stops is filled in.
    const int64_t slotEnd = slotTicks + 2 * m_clock.HalfSlot();
    // With a sound track, silence trails the pictures by two seconds: the slot at 900000 ticks (10
    // s) fills up to 720000 (8 s). FillSilenceTo does nothing when the sound already reaches that
    // far.
    const int64_t silenceUntil = m_soundStreamId == DvdTitleSet::kNoSound ? slotEnd : slotTicks - kLongestSoundLag;
    m_sound.FillSilenceTo(silenceUntil, m_queueSound);
}

ffmpeg::BufferRefPtr DvdTitleDecoder::Pack(const AVFrame& picture)
{
    const int size = av_image_get_buffer_size(AV_PIX_FMT_YUV420P, m_width, m_height, 1);
    // The packed size depends only on the declared width and height, so one pool serves the whole
    // title. A buffer returns to it when its last reference is gone.
    if (!m_picturePool)
        m_picturePool.reset(av_buffer_pool_init(size + AV_INPUT_BUFFER_PADDING_SIZE, nullptr));
    ffmpeg::BufferRefPtr packed(m_picturePool ? av_buffer_pool_get(m_picturePool.get()) : nullptr);
    if (!packed)
        return nullptr;
    // Pool buffers are reused and not cleared, so the padding is zeroed each time.
    std::memset(packed->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    if (picture.format == AV_PIX_FMT_YUV420P && picture.width == m_width && picture.height == m_height) {
        av_image_copy_to_buffer(packed->data, size, picture.data, picture.linesize, AV_PIX_FMT_YUV420P, m_width,
                                m_height, 1);
        return packed;
    }
    // A stream whose pictures differ from what the title set declares is scaled to it.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), picture.width, picture.height,
                                        static_cast<AVPixelFormat>(picture.format), m_width, m_height,
                                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!m_scaler)
        return nullptr;
    uint8_t* planes[4] = {};
    int lineSizes[4] = {};
    // An alignment of 1 leaves no gaps between rows, the same layout that the plain copy above
    // writes.
    av_image_fill_arrays(planes, lineSizes, packed->data, AV_PIX_FMT_YUV420P, m_width, m_height, 1);
    sws_scale(m_scaler.get(), picture.data, picture.linesize, 0, picture.height, planes, lineSizes);
    return packed;
}

// Receives converted sound and filled-in silence alike, so both are cut at the title's end.
void DvdTitleDecoder::QueueSound(ffmpeg::BufferRefPtr samples, int sampleCount, int64_t ticks)
{
    // The title ends with its last cell; sound stored beyond it is not the title's.
    const int64_t end = m_timeline.EndTicks();
    if (ticks >= end)
        return;
    // The room is counted over both channels, as sampleCount is: 450 ticks before the end at 48000
    // Hz leave 240 samples per channel, 480 in all. A sample takes two bytes, hence the size
    // below.
    const int64_t room = av_rescale(end - ticks, m_sound.SampleRate(), kSecond) * 2;
    sampleCount = static_cast<int>(std::min<int64_t>(sampleCount, room));
    if (sampleCount <= 0)
        return;
    DvdFrame frame;
    frame.kind = DvdFrame::Kind::Samples;
    frame.data = std::move(samples);
    frame.size = sampleCount * 2;
    frame.sampleCount = sampleCount;
    frame.ticks = ticks;
    m_sounds.push_back(std::move(frame));
}

// Drops what was decoded or held for the old position. Flushing also makes a drained decoder take
// packets again, which a seek after the title's end relies on. The last times become unknown so
// that they do not sway the choice of clock at the new place.
void DvdTitleDecoder::Flush()
{
    if (m_videoDecoder)
        avcodec_flush_buffers(m_videoDecoder.get());
    if (m_soundDecoder)
        avcodec_flush_buffers(m_soundDecoder.get());
    m_pictures.clear();
    m_sounds.clear();
    m_held = HeldPicture {};
    m_lastVideoTicks = m_lastSoundTicks = DvdTimeline::kUnknown;
}

// Goes to the VOBU that holds `sector`, a sector of the title set. False when no cell of the title
// contains it or the demuxer cannot seek; queues, clocks and flags are changed only after the
// demuxer has moved.
bool DvdTitleDecoder::SeekNow(uint32_t sector)
{
    const auto found = std::find_if(m_title.cells.begin(), m_title.cells.end(), [sector](const DvdCell& cell) {
        return cell.firstSector <= sector && sector <= cell.lastSector;
    });
    if (found == m_title.cells.end())
        return false;
    const size_t cell = static_cast<size_t>(found - m_title.cells.begin());
    // The result is kept inside the found cell: a VOBU start before it or past it becomes the
    // cell's first sector.
    uint32_t vobu = std::max(m_set->VobuStartOf(sector), found->firstSector);
    if (vobu > found->lastSector)
        vobu = found->firstSector;

    // Where the VOBU plays: from its navigation packet, else in proportion to its place in the cell.
    if (!m_timeline.HasCellOrigin(cell))
        LearnCellOrigin(cell);
    const int64_t vobuPts = VobuStartPts(vobu);
    // An estimate for when a timestamp is missing: 300 sectors into a cell of 1200 sectors and
    // 3600000 ticks (40 s) gives 900000 ticks, 10 s after the cell's start.
    int64_t ticks = m_timeline.CellStartTicks(cell) +
        av_rescale(vobu - found->firstSector, m_timeline.CellStartTicks(cell + 1) - m_timeline.CellStartTicks(cell),
                   found->SectorCount());
    if (m_timeline.HasCellOrigin(cell) && vobuPts != DvdTimeline::kUnknown)
        ticks = m_timeline.TicksInCell(cell, vobuPts);

    // The demuxer counts bytes of the joined cells, not of the disc: a cell beginning at title
    // sector 5000 and disc sector 12000 puts VOBU 12300 at title sector 5300, byte 10854400.
    const int64_t position = (m_sectors->CellStartSector(cell) + (vobu - found->firstSector)) * kSectorSize;
    if (av_seek_frame(m_demuxer.get(), -1, position, AVSEEK_FLAG_BYTE) < 0)
        return false;
    // Both marks outlast the read that set them. Left in place, an old error would be taken by
    // ReadPacket as the cause of the next stop.
    m_sectors->Io()->error = 0;
    m_sectors->Io()->eof_reached = 0;
    m_sectors->ForgetFailure();
    Flush();
    // The cell read before is forgotten, so its clock is not weighed for packets at the new place.
    // Picture clock and sound restart at the same tick, which keeps them together.
    m_timeline.Enter(cell, true);
    m_clock.Restart(ticks);
    m_sound.Restart(ticks);
    m_seekSector = vobu;
    m_ended = false;
    // With the end and failure flags cleared, Produce reads on even if it had stopped before the
    // seek.
    ForgetFailure();
    m_time.store(static_cast<double>(ticks) / kSecond);
    return true;
}

void DvdTitleDecoder::ForgetFailure()
{
    m_failed = false;
    m_errorCode = 0;
    m_error.clear();
}

} // namespace fw
