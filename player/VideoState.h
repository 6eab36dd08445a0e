#pragma once
// The player engine: the stream of one playback, one media file played inside the process. It
// reads the file through the media library, decodes its first picture stream and its first sound
// stream, plays the sound through SDL and draws each picture, scaled to fit, into its playback's
// offscreen surface (PlayerSurface.h), handing a copy of it to the playback's picture sink
// (PictureSink.h). It never opens a window. Everything of a stream is its own: streams of
// several playbacks run side by side.
//
// Threads of a playback:
//   - the owner: the thread that opened it; it runs the event loop, which shows each picture
//     when its time has come (and hands it to the sink) and then calls the caller's refresh
//     callback, and it frees the stream (do_exit) after the loop has ended;
//   - the demux thread (decode_thread): opens the file and reads packets into two queues;
//   - the video thread (video_thread): decodes pictures into a one-picture slot;
//   - SDL's audio thread (sdl_audio_callback): decodes sound as the output asks for it;
//   - any other thread through the queries (position, pause, seek, snapshot), which the
//     playback (Playback.h) serialises with the stream's end.
// The picture clock is the master clock: pictures keep their own pace and the sound is
// stretched or shortened to follow them.
//
// Times are seconds of the stream (the media library's clock), except where a name says
// "Micros" (microseconds) or "system" (the monotonic clock of av_gettime_relative).

#include "ffmpeg/FFmpeg.h"
#include "player/AudioDevice.h"
#include "player/PacketQueue.h"
#include "player/PictureSink.h"
#include "player/PlaybackStats.h"
#include "player/PlayerSurface.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The one-picture queue between the video thread and the event loop.
struct PictureSlot {
    ffmpeg::FramePtr frame;       // the decoded picture (a reference, no copy)
    double pts = 0;               // its time stamp
    int serial = 0;               // the seek serial it was decoded in
    AVRational sampleAspect{0, 1};
    int rotation = 0;             // clockwise quarter turns the picture is shown with, in degrees
};

struct VideoState {
    VideoState();
    ~VideoState();
    VideoState(const VideoState&) = delete;
    VideoState& operator=(const VideoState&) = delete;

    // --- Set by stream_open before any thread starts; read-only afterwards ---------------------
    std::string filename;
    int width = 0;                 // target size: the surface's when the playback was made
    int height = 0;
    fw::PlayerPacing pacing = fw::PlayerPacing::RealTime;
    std::thread::id owner;         // the thread that opened the playback
    fw::PlayerScreen* screen = nullptr;   // the playback's surface (it outlives the stream)
    fw::PictureSink* sink = nullptr;      // where shown pictures go; none: nowhere

    // --- Owner thread only ---------------------------------------------------------------------
    std::thread demuxThread;
    bool loopRunning = false;      // inside event_loop
    ffmpeg::ScalerPtr displayScaler;   // event loop: decoded picture -> surface
    std::vector<uint8_t> turnBuffer;   // event loop: a scaled picture before it is turned
    int drawnX = -1, drawnY = -1, drawnW = -1, drawnH = -1;   // where the last picture went
    int64_t nextRefreshMicros = 0;     // system time of the next refresh
    int shownSerial = -1;              // seek serial of the last picture shown

    // --- Flags any thread may read -------------------------------------------------------------
    std::atomic<bool> abortRequest{false};   // the stop: ends the demux thread and all below it
    std::atomic<bool> paused{false};         // flipped by toggle_pause under clockLock
    std::atomic<bool> hasVideo{false};       // the picture component is open
    std::atomic<bool> hasAudio{false};       // the sound component is open
    std::atomic<bool> opened{false};         // the file is open and its streams are known
    std::atomic<int64_t> durationMicros{AV_NOPTS_VALUE};
    std::atomic<int> seekSerial{0};          // raised by the demux thread at every done seek
    std::atomic<int> inputEndSerial{-1};     // the serial in which reading reached its end
    std::atomic<int> videoEndSerial{-1};     // the serial in which the picture decoder drained
    std::atomic<int> audioEndSerial{-1};     // the serial in which the sound decoder drained
    std::atomic<bool> ended{false};          // everything shown and played (event loop)

    // --- Event loop's wake-up: guarded by eventLock --------------------------------------------
    std::mutex eventLock;
    std::condition_variable eventCond;
    bool stopRequested = false;    // guarded by eventLock: a stop asked by another thread
    bool quitPosted = false;       // guarded by eventLock: the file cannot be played
    bool wakePosted = false;       // guarded by eventLock: a picture is ready (fast pacing)

    // --- While paused the demux and video threads wait here instead of polling; every pause
    //     toggle, seek and stop wakes them (nudge_idle_threads). Holds no state of its own. --------
    std::mutex idleLock;
    std::condition_variable idleCond;

    // --- Seek request: guarded by seekLock -----------------------------------------------------
    std::mutex seekLock;
    bool seekRequest = false;
    int64_t seekTargetMicros = 0;  // media library's clock, microseconds
    bool seekToPicture = false;    // the request lands on the picture of its target (see below)
    // The seek the demux thread carried out last, if it lands on its target's picture: the
    // pictures and sound of that serial before the target are decoded but not shown or played.
    int exactSerial = -1;
    double exactTargetSeconds = 0;
    // Set (under clockLock) by a seek that lands on its target's picture and cleared once a
    // picture of it is out: that picture is shown even while paused, so the video thread
    // decodes while paused until then.
    std::atomic<bool> pictureWhilePaused{false};

    // --- Demux thread only ---------------------------------------------------------------------
    ffmpeg::InputFormatContextPtr ic;
    int videoIndex = -1;
    int audioIndex = -1;
    bool lastPaused = false;
    std::thread videoThread;

    // --- Video thread only (after the demux thread started it) --------------------------------
    ffmpeg::CodecContextPtr videoDecoder;   // made by the demux thread before the thread starts
    AVRational videoTimeBase{0, 1};
    AVRational videoFrameRate{0, 1};
    AVRational videoSampleAspect{0, 1};
    int videoRotation = 0;         // degrees clockwise (0, 90, 180, 270) the stream asks to be shown turned
    double videoClock = 0;         // predicted time stamp of the next picture
    int videoSerial = -1;
    double videoSkipUntil = 0;     // pictures of this serial before this time are not shown
    bool videoSkipping = false;    // the serial is one of a seek that lands on its target
    bool videoQueuedInSerial = false;   // a picture of this serial went to the slot
    ffmpeg::FramePtr skippedPicture;    // the last picture skipped, shown when none follows it
    double skippedPts = 0;
    PacketQueue videoq;

    // --- Picture slot: pictCount guarded by pictLock. The video thread fills the slot only
    //     while the count is 0, the event loop reads it only while it is 1. ----------------------
    std::mutex pictLock;
    std::condition_variable pictCond;   // the count changed, or the video queue was aborted
    int pictCount = 0;
    PictureSlot slot;

    // --- Snapshot copy: guarded by snapshotLock ------------------------------------------------
    std::mutex snapshotLock;
    ffmpeg::FramePtr currentPicture;    // the picture on show (a reference)
    float currentAspect = 1.0f;         // its sample aspect ratio
    int currentRotation = 0;            // and its turn (degrees clockwise)
    bool currentValid = false;

    // --- Sound: SDL's audio thread only while the device is open; the demux thread before and
    //     after ------------------------------------------------------------------------------------
    ffmpeg::CodecContextPtr audioDecoder;
    ffmpeg::ResamplerPtr resampler;
    int resamplerFormat = -1;           // what the resampler was made for
    int resamplerRate = 0;
    AVChannelLayout resamplerLayout{};
    AVRational audioTimeBase{0, 1};
    fw::AudioDevice audioDevice;
    PacketQueue audioq;
    int audioSerial = -1;
    double audioSkipUntil = 0;          // sound of this serial ending before this time is dropped
    bool audioSkipping = false;         // the serial is one of a seek that lands on its target
    bool audioPacketSent = true;        // the decoder needs the next packet
    ffmpeg::FramePtr audioFrame;
    std::vector<uint8_t> audioBuf;      // decoded samples of the current frame, grown as needed
    unsigned int audioBufSize = 0;      // bytes held
    unsigned int audioBufIndex = 0;     // bytes already handed to the device
    bool audioBufSilent = true;         // the buffer holds silence, not decoded sound
    bool audioBufFresh = false;         // the buffer holds a decoded frame not yet begun
    bool audioCatchingUp = false;       // sound waits for or skips to its pictures
    double audioClock = 0;              // time of the end of the sound decoded so far
    bool audioClockKnown = false;
    double audioDiffCum = 0;            // running sum of sound-picture differences
    double audioDiffAvgCoef = 0;        // exp(ln(0.01) / 20)
    double audioDiffThreshold = 0;      // seconds
    int audioDiffAvgCount = 0;
    int outChannels = 0;                // 1 or 2, 16-bit samples
    int outRate = 0;
    int bytesPerSecond = 0;
    int deviceBufferBytes = 0;          // one device buffer as granted

    // --- Clocks and report: guarded by clockLock -----------------------------------------------
    std::mutex clockLock;
    double startSeconds = 0;       // the file's start time (0 when it has none)
    int64_t clockOriginMicros = 0; // when the picture clock started running (the picture component opened)
    double curPts = 0;             // time stamp of the picture on display
    int64_t curPtsSystemMicros = 0;    // when it was shown; 0 before the first
    double frameTimer = 0;         // system seconds at which the next picture is due
    double lastPts = 0;
    double lastDelay = 0.04;
    double lastShownEnd = 0;       // the last shown picture's time stamp plus its delay
    bool pausedClockValid = false;
    int64_t pausedAtMicros = 0;
    double pausedClock = 0;        // the master clock when the pause began
    bool soundClockKnown = false;
    double soundWrittenEnd = 0;    // stream time of the end of the sound handed to the device
    int64_t soundCallbackMicros = 0;   // when it was handed over
    double soundLatency = 0;       // seconds between handing sound over and hearing it
    bool seekPending = false;      // a seek is asked for and nothing of it shown yet
    double seekTargetSeconds = 0;
    int seekRequestSerial = 0;     // the seek serial when it was asked for
    fw::PlaybackStats stats;       // counters and the error (clocks filled on request)
};

namespace fw {
// The system clock in microseconds.
int64_t NowMicros();
} // namespace fw

// --- The engine's operations (a playback, Playback.cpp, calls them) ---------------------------------

// Makes a stream of `filename` for a surface of width x height that it draws into `screen`,
// handing every picture it shows to `sink` (none: nowhere): schedules the first refresh in 40 ms
// and starts the demux thread. Null when the thread cannot be started.
std::unique_ptr<VideoState> stream_open(const char* filename, int width, int height, fw::PlayerPacing pacing,
                                        fw::PlayerScreen& screen, fw::PictureSink* sink);
// Asks the demux thread to seek to `targetMicros` (the media library's clock). With
// `toPicture`, the seek lands on the picture of the target rather than the key picture before
// it (what lies between is decoded but neither shown nor played), and that picture is shown
// even while the playback is paused, which stays paused.
void stream_seek(VideoState* is, int64_t targetMicros, bool toPicture = false);
// Event loop, while paused: shows the first picture of a seek that lands on its target.
void show_seek_picture_while_paused(VideoState* is);
// Pauses a running playback or resumes a paused one.
void toggle_pause(VideoState* is);
// The master clock in seconds: the picture clock, or the sound clock without pictures; the
// target of a seek until something of it has been shown.
double get_master_clock(VideoState* is);
// Runs the event loop on the owner thread until `exitFlag` is set, another thread asks to stop
// or the file cannot be played; calls `callback(arg)` after every refresh.
void event_loop(VideoState* is, void (*callback)(void*), void* arg, const std::atomic<int>& exitFlag);
// Any thread: makes the event loop end soon.
void request_stop(VideoState* is);
// Any thread, after changing what the demux and video threads wait for while paused (the pause,
// a seek, the stop): wakes them.
void nudge_idle_threads(VideoState* is);
// Demux and video threads: waits until `done` answers true (asked under the idle lock, so a
// nudge after the change it waits for is never missed), or `longest` has passed.
template <typename Done>
void wait_while_idle(VideoState* is, std::chrono::milliseconds longest, Done done)
{
    std::unique_lock<std::mutex> hold(is->idleLock);
    is->idleCond.wait_for(hold, longest, done);
}
// Owner thread, outside the event loop: stops every thread of the playback and frees it.
void do_exit(std::unique_ptr<VideoState> is);
// Writes the picture on show as a BMP file, in the shape it is shown in: 0 when none has been
// shown yet, else the result of write_bitmap_file.
int capture_a_picture(VideoState* is, const char* path);
// The report with both clocks as they are now.
fw::PlaybackStats playback_stats(VideoState* is);

// --- Inside the engine ----------------------------------------------------------------------------

void decode_thread(VideoState* is);
void video_thread(VideoState* is);
void sdl_audio_callback(void* opaque, Uint8* stream, int length);
// Event loop: handles one refresh; returns the delay until the next one in microseconds.
int64_t video_refresh(VideoState* is);
// Posts the player's quit event: the event loop ends.
void post_quit(VideoState* is);
// Wakes the event loop before its next refresh.
void wake_event_loop(VideoState* is);
// Under clockLock: the master clock at system time `now`, and the sound being heard.
double master_clock_locked(const VideoState& is, int64_t now);
double sound_clock_locked(const VideoState& is, int64_t now);
