/*
 * Finds out what a title's picture and sound streams are without decoding the title for playback.
 * Read takes the cells and the sound stream id from the title set, lets FFmpeg's demuxer analyse
 * those sectors through a DvdSectorStream, and copies out the parameters of the matching streams.
 * The bit rate comes from the cells' sectors and playing time instead of the demuxer.
 */
#include "dvd/DvdTitleStreams.h"

#include "dvd/DvdSectorStream.h"

namespace fw {

namespace {

// The copy is independent of the demuxer, which is closed when Read returns. Null when memory runs
// out or copying fails.
ffmpeg::CodecParametersPtr CopyParameters(const AVStream& stream)
{
    ffmpeg::CodecParametersPtr copy(avcodec_parameters_alloc());
    if (copy && avcodec_parameters_copy(copy.get(), stream.codecpar) < 0)
        copy.reset();
    return copy;
}

// An average over everything in the cells, not just the picture: 450000 sectors of 2048 bytes in
// 1800 s give 4096000 bits a second. Without a playing time it is 0, which avoids dividing by
// zero.
int64_t TitleBitRate(const DvdTitle& title)
{
    int64_t sectors = 0;
    for (const DvdCell& cell : title.cells)
        sectors += cell.SectorCount();
    const double seconds = title.Seconds();
    if (seconds <= 0)
        return 0;
    return static_cast<int64_t>(static_cast<double>(sectors) * DvdSectorStream::kSectorSize * 8 / seconds);
}

} // namespace

bool DvdTitleStreams::Read(const std::string& ifoPath, const DvdDecoderSettings& settings,
                           const AVIOInterruptCB* interrupt, DvdTitleStreams& streams, std::string& error)
{
    std::unique_ptr<DvdTitleSet> set = DvdTitleSet::Open(ifoPath, error);
    if (!set)
        return false;
    DvdTitle title;
    int soundStreamId = DvdTitleSet::kNoSound;
    if (!set->Title(settings.title, settings.angle, title, error) ||
        !set->SoundStreamId(settings.title, settings.soundTrack, soundStreamId, error))
        return false;

    // Declared before `input`, so it outlives the demuxer that reads through its I/O context.
    DvdSectorStream sectors(*set, title, interrupt);
    AVFormatContext* demuxer = avformat_alloc_context();
    if (!sectors.Io() || !demuxer) {
        avformat_free_context(demuxer);
        error = "out of memory";
        return false;
    }
    demuxer->pb = sectors.Io();
    if (interrupt)
        demuxer->interrupt_callback = *interrupt;
    // On failure the context is freed (its I/O context is the sector stream's and stays).
    const int opened = avformat_open_input(&demuxer, nullptr, av_find_input_format("mpeg"), nullptr);
    if (opened < 0) {
        error = "the title's video files cannot be read (" + ffmpeg::ErrorText(opened) + ")";
        return false;
    }
    const ffmpeg::InputFormatContextPtr input(demuxer);
    // What the analysis cannot tell stays unknown; the rest is still worth having.
    avformat_find_stream_info(input.get(), nullptr);

    for (unsigned int i = 0; i < input->nb_streams; ++i) {
        AVStream& stream = *input->streams[i];
        const AVCodecParameters& parameters = *stream.codecpar;
        if (parameters.codec_id == AV_CODEC_ID_DVD_NAV)
            continue;
        // The first video stream is kept. `streams` must come in empty, since parameters already
        // set would not be replaced.
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO && !streams.picture.parameters) {
            streams.picture.parameters = CopyParameters(stream);
            streams.picture.frameRate = av_guess_frame_rate(input.get(), &stream, nullptr);
        } else if (soundStreamId != DvdTitleSet::kNoSound && stream.id == soundStreamId && !streams.sound.parameters) {
            streams.sound.parameters = CopyParameters(stream);
        }
    }
    // Only the picture is required; a sound track that was not found leaves its parameters empty
    // and Read still succeeds.
    if (!streams.picture.parameters) {
        error = "the title's video files hold no DVD video";
        return false;
    }
    streams.bitRate = TitleBitRate(title);
    return true;
}

} // namespace fw
