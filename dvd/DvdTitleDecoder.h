#pragma once
// The DVD decoding library's decoder: one title of a title set, read sector by sector through
// libdvdread, demuxed by FFmpeg's "mpeg" demuxer and decoded, delivered as pictures (YUV 4:2:0
// planes at the title's picture size) and 16-bit stereo sound at the rates it is asked for, both
// on the title's own clock, with seeks by sector.
//
// Every decoder keeps its own state: several titles (or one title several times) may be open at
// once, each read by one thread at a time. Only `Time` may be asked from any thread. Each decoder
// decodes a little ahead on a thread of its own, so that decoding goes on while its caller works
// on what it got.

#include "dvd/DvdPictureClock.h"
#include "dvd/DvdSoundTrack.h"
#include "dvd/DvdTimeline.h"
#include "dvd/DvdTitleSet.h"
#include "ffmpeg/FFmpeg.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fw {

class DvdSectorStream;

// What the decoder is asked for when it starts.
struct DvdDecoderSettings {
    size_t title = 0;            // program chain of the title set, 0 = the first
    int angle = 1;               // 1 = the first
    int soundTrack = 0;          // 0 = the first
    AVRational frameRate {0, 1}; // pictures a second to deliver; 0 = the title's own rate
    int sampleRate = 48000;      // samples a second to deliver
};

// One piece of a title as the decoder delivers it.
struct DvdFrame {
    enum class Kind { Picture, Samples };
    Kind kind = Kind::Picture;
    // A picture: its Y plane (width x height bytes), then U and V (a quarter of that each).
    // Samples: interleaved 16-bit stereo, left first. The buffer is padded for decoders.
    ffmpeg::BufferRefPtr data;
    int size = 0;        // bytes of `data` in use
    int sampleCount = 0; // samples over both channels
    int64_t ticks = 0;   // title time, 90 kHz
};

class DvdTitleDecoder {
public:
    enum class Result { Frame, End, Failed };

    // Starts decoding the title that `settings` names, of the title set whose information file is
    // `ifoPath`. `interrupt` (may be null, must outlive the decoder) is asked while reading; when
    // it answers non-zero, reading fails. Null on failure, with `error` in words for the user: not
    // a title set, no such title, angle or sound track, VOB files missing or cut short, an
    // encrypted title, data that is no DVD video; `fault` (when given) holds its kind.
    static std::unique_ptr<DvdTitleDecoder> Open(const std::string& ifoPath, const DvdDecoderSettings& settings,
                                                 const AVIOInterruptCB* interrupt, std::string& error,
                                                 DvdOpenFault* fault = nullptr);
    ~DvdTitleDecoder();
    DvdTitleDecoder(const DvdTitleDecoder&) = delete;
    DvdTitleDecoder& operator=(const DvdTitleDecoder&) = delete;

    // The size every picture has.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 1 for 4:3 pictures, 2 for 16:9.
    int Ratio() const { return m_ratio; }
    AVRational FrameRate() const { return m_clock.Rate(); }
    int SampleFrequency() const { return m_sound.SampleRate(); }
    // The cells the title plays.
    const DvdTitle& Title() const { return m_title; }

    // The next picture or block of samples, in about the order they play: pictures at the frame
    // rate one after the other, samples without gaps; End after the title's last; Failed when the
    // title cannot be read further (ErrorCode and ErrorText say why) until a seek or Reset.
    Result Next(DvdFrame& frame);
    int ErrorCode() const { return m_handedErrorCode; }
    const std::string& ErrorText() const { return m_handedError; }

    // Goes on from the VOBU that holds `sector` (of the title set's VOB sectors); `Time` then
    // gives where the next picture and sample are due. False when no cell of the title holds the
    // sector or the demuxer cannot move; reading then goes on as before.
    bool Seek(uint32_t sector);
    // The first sector of the VOBU the last successful seek went to.
    uint32_t SeekSector() const { return m_seekSector; }
    // Forgets a failure, before a seek past the damaged part: reading goes on.
    void Reset();
    // Seconds into the title of the last picture handed out (of the seek or the start before
    // the first). Safe to ask from any thread.
    double Time() const { return m_time.load(); }

private:
    // The picture that shows until a newer one is due, packed once when first handed out.
    struct HeldPicture {
        ffmpeg::FramePtr frame;
        ffmpeg::BufferRefPtr packed;
        int64_t ticks = 0;
        int64_t duration = 0;
    };

    // What the read-ahead thread made: a piece of the title, or the end, or a failure and why.
    struct Piece {
        Result result = Result::Frame;
        DvdFrame frame;
        int errorCode = 0;
        std::string error;
    };
    // Keeps the read-ahead thread from starting a piece while it lives, after the one it is on.
    class Pause;

    DvdTitleDecoder(std::unique_ptr<DvdTitleSet> set, DvdTitle title, int soundStreamId, AVRational frameRate,
                    int sampleRate);
    bool Start(const AVIOInterruptCB* interrupt, std::string& error, DvdOpenFault& fault);
    void ReadAhead();

    // The decoding itself, on the read-ahead thread (or on the caller's while that one pauses).
    Result Produce(DvdFrame& frame);
    bool SeekNow(uint32_t sector);
    void ForgetFailure();
    bool CheckFirstVobu(std::string& error, DvdOpenFault& fault);

    void ReadPacket();
    void EndOfData();
    void Fail(int code, const std::string& text);
    bool TakeReady(DvdFrame& frame);
    void Flush();

    void OnNavigation(const AVPacket& packet);
    int64_t VobuStartPts(uint32_t sector);
    void LearnCellOrigin(size_t cell);
    // Puts the packet on the title's clock; `last` is the stream's last decoding time there.
    void MapTimestamps(AVPacket& packet, int64_t& last);

    ffmpeg::CodecContextPtr OpenDecoder(const AVStream& stream);
    void DecodeVideo(AVPacket* packet);
    void DecodeSound(AVPacket* packet);
    void OnPicture(ffmpeg::FramePtr picture);
    void HandOutHeld(int64_t slotTicks);
    ffmpeg::BufferRefPtr Pack(const AVFrame& picture);
    void QueueSound(ffmpeg::BufferRefPtr samples, int sampleCount, int64_t ticks);

    std::unique_ptr<DvdTitleSet> m_set;
    DvdTitle m_title;
    int m_soundStreamId;
    int m_width;
    int m_height;
    int m_ratio;
    DvdTimeline m_timeline;
    DvdPictureClock m_clock;
    DvdSoundTrack m_sound;
    DvdSoundTrack::Emit m_queueSound;

    std::unique_ptr<DvdSectorStream> m_sectors;
    ffmpeg::InputFormatContextPtr m_demuxer; // reads m_sectors' I/O context: released first
    ffmpeg::PacketPtr m_packet;
    ffmpeg::FramePtr m_decoded;
    ffmpeg::CodecContextPtr m_videoDecoder;
    ffmpeg::CodecContextPtr m_soundDecoder;
    int m_videoIndex = -1; // the demuxer's stream of each decoder
    int m_soundIndex = -1;
    int64_t m_lastVideoTicks = DvdTimeline::kUnknown; // decoding time of each stream's last packet
    int64_t m_lastSoundTicks = DvdTimeline::kUnknown;
    ffmpeg::ScalerPtr m_scaler;
    // Packed pictures are large: taken from a pool, they come back when the reader's caller is
    // done with them, instead of being mapped afresh for every picture.
    ffmpeg::BufferPoolPtr m_picturePool;
    HeldPicture m_held;

    std::deque<DvdFrame> m_pictures;
    std::deque<DvdFrame> m_sounds;
    uint32_t m_seekSector = 0;
    bool m_ended = false;
    bool m_failed = false;
    int m_errorCode = 0;
    std::string m_error;

    // The caller's side: the failure it was last handed, and the time of what it was handed.
    int m_handedErrorCode = 0;
    std::string m_handedError;
    std::atomic<double> m_time {0.0}; // read from any thread, written by the caller's

    // The read-ahead. The decoding state above belongs to the read-ahead thread while it makes a
    // piece (m_producing) and to a caller that paused it otherwise.
    std::mutex m_aheadLock;
    std::condition_variable m_aheadChanged;
    std::deque<Piece> m_ahead;   // guarded by m_aheadLock; an End or Failed piece stays last
    bool m_aheadStopped = false; // guarded by m_aheadLock: End or Failed is in m_ahead
    bool m_producing = false;    // guarded by m_aheadLock
    int m_pauses = 0;            // guarded by m_aheadLock
    bool m_closing = false;      // guarded by m_aheadLock
    std::thread m_reader;        // started last, joined first
};

} // namespace fw
