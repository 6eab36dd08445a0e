// How fast and how steadily the preview player plays, through the same playback thread and
// picture sink the panels use, headless.
//
// Without arguments it makes its media with the ffmpeg tool (kept in the work folder for the
// next run) and measures, on two processor cores (--cores N to change):
//   1. decode and display: pictures per second of 1080p H.264 and MPEG-2 sources drawn as fast
//      as possible into a 640x360 surface;
//   2. a 20 s real-time playback of 1080p30 H.264 with sound: pictures shown late (more than
//      half a picture's time after they were due), the worst lateness;
//   3. sound and picture clocks over 60 s of playback: how far they drift apart;
//   4. seek latency: from asking for a position to the first picture of it on the surface.
//   5. a paused playback: the processor time the whole process takes while a playback is
//      paused, against the same playback running (the player's threads and SDL's sound output;
//      the windows are not part of it).
// Goals: no late pictures at 1080p30 on two cores, drift under 40 ms, seeks under 300 ms, a
// paused playback under 1 % of a core.
//
// With media files as arguments it plays each one as fast as it can (sound to SDL's "disk"
// output, thrown away) and prints per file: pictures shown, seconds of sound played, whether it
// reached the end, and the error if it could not be played.
//
// With --clocks FILE it plays FILE in real time and prints the picture and sound clocks twice a
// second. With --paused it measures only 5.
//
// Usage: preview_bench [--cores N] [--work FOLDER] [--paused] [FILE...] | --clocks FILE

#include "player/AudioDevice.h"
#include "player/PlaybackThread.h"
#include "player/PlayerInterface.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    int cores = 2;
    std::string work = FW_BENCH_WORK_DIR;
    std::string clocksOf;   // --clocks FILE
    bool pausedOnly = false;   // --paused
    std::vector<std::string> files;
};

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool MakeMedia(const std::string& path, const std::string& arguments)
{
    if (fs::exists(path))
        return true;
    std::printf("making %s ...\n", fs::path(path).filename().c_str());
    std::fflush(stdout);
    // Made under another name that keeps the extension (which chooses the format), then renamed.
    const fs::path target(path);
    const std::string partial = (target.parent_path() / ("partial-" + target.filename().string())).string();
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + partial + "' && mv '" +
                                partial + "' '" + path + "'";
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps the process on its first `cores` allowed processors.
void UseCores(int cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof chosen, &chosen);
    std::printf("on %d processor cores\n", taken);
}

// Takes the pictures a playback pushes, as a video panel does: it keeps the newest one (the
// panel then hands it to the main thread, which is not measured here).
class NewestPicture : public fw::PictureSink {
public:
    void PictureShown(std::shared_ptr<const fw::PlayerSurface> picture) override
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_newest = std::move(picture);
    }

private:
    std::mutex m_lock;
    std::shared_ptr<const fw::PlayerSurface> m_newest;   // guarded by m_lock
};

// One playback through PlaybackThread, as the panels run it: the default playback, its pictures
// pushed to a sink.
class Run {
public:
    bool Start(const std::string& path, int width, int height)
    {
        m_finished = false;
        fw::PlaybackThread::Hooks hooks;
        hooks.finished = [this](const fw::PlaybackStats& stats) {
            m_final = stats;
            m_finished = true;
        };
        return m_thread.Start(path, width, height, std::move(hooks), &m_pictures);
    }
    void Stop() { m_thread.Stop(); }
    bool Finished() const { return m_finished; }
    const fw::PlaybackStats& FinalStats() const { return m_final; }   // after Stop

private:
    NewestPicture m_pictures;
    fw::PlaybackThread m_thread;
    std::atomic<bool> m_finished{false};
    fw::PlaybackStats m_final;   // written by the playback's thread before m_finished
};

// Waits until the playback has ended (or ended by itself); false after `seconds`.
bool WaitForEnd(const Run& run, double seconds)
{
    const auto start = Clock::now();
    while (!fw::PlaybackEnded() && !run.Finished()) {
        if (SecondsSince(start) > seconds)
            return false;
        SleepMs(2);
    }
    return true;
}

void DecodeAndDisplay(const std::string& what, const std::string& path)
{
    fw::SetPlayerPacing(fw::PlayerPacing::AsFastAsPossible);
    Run run;
    const auto start = Clock::now();
    run.Start(path, 640, 360);
    WaitForEnd(run, 300);
    const double seconds = SecondsSince(start);
    const fw::PlaybackStats stats = fw::GetPlaybackStats();
    run.Stop();
    std::printf("  %-28s %5lld pictures in %6.2f s: %7.1f pictures/s\n", what.c_str(),
                static_cast<long long>(stats.picturesShown), seconds, static_cast<double>(stats.picturesShown) / seconds);
}

void RealTimePlayback(const std::string& path)
{
    fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    Run run;
    const auto start = Clock::now();
    run.Start(path, 640, 360);
    const bool ended = WaitForEnd(run, 60);
    const double seconds = SecondsSince(start);
    const fw::PlaybackStats stats = fw::GetPlaybackStats();
    run.Stop();
    std::printf("  20 s of 1080p30 H.264 + AAC: %s after %.2f s\n", ended ? "ended" : "did NOT end", seconds);
    std::printf("  pictures shown %lld of 600, late %lld, worst lateness %.1f ms, sound played %.2f s\n",
                static_cast<long long>(stats.picturesShown), static_cast<long long>(stats.latePictures),
                stats.worstLatenessSeconds * 1000, stats.soundSecondsPlayed);
    std::printf("  goal: no late pictures -> %s\n", stats.latePictures == 0 ? "met" : "NOT met");
}

void ClockDrift(const std::string& path)
{
    fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    Run run;
    run.Start(path, 640, 360);
    std::vector<std::pair<double, double>> samples;   // (playing time, sound minus picture)
    const auto start = Clock::now();
    while (SecondsSince(start) < 63 && !fw::PlaybackEnded()) {
        SleepMs(100);
        const fw::PlaybackStats stats = fw::GetPlaybackStats();
        if (stats.videoClock > 0 && stats.audioClock > 0)
            samples.emplace_back(SecondsSince(start), stats.audioClock - stats.videoClock);
    }
    run.Stop();
    if (samples.size() < 100) {
        std::printf("  too few clock samples (%zu)\n", samples.size());
        return;
    }
    // The mean offset over a window of 5 s, after 2 s of settling and at the end.
    auto meanBetween = [&samples](double from, double to) {
        double sum = 0;
        int count = 0;
        for (const auto& [at, offset] : samples) {
            if (at >= from && at < to) {
                sum += offset;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    const double last = samples.back().first;
    const double early = meanBetween(2, 7);
    const double late = meanBetween(last - 5, last + 1);
    double spread = 0;
    for (const auto& [at, offset] : samples)
        if (at >= 2)
            spread = std::max(spread, std::abs(offset - early));
    const double drift = late - early;
    std::printf("  over %.0f s (sound output \"%s\"): offset %+.1f ms at the start, %+.1f ms at the end; drift %+.1f ms, "
                "widest swing %.1f ms\n",
                last, fw::AudioDevice::DriverName(), early * 1000, late * 1000, drift * 1000, spread * 1000);
    std::printf("  goal: drift under 40 ms -> %s\n", std::abs(drift) < 0.040 ? "met" : "NOT met");
}

void SeekLatency(const std::string& path, double length)
{
    fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    Run run;
    run.Start(path, 640, 360);
    while (fw::GetPlaybackStats().picturesShown == 0)
        SleepMs(5);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> place(0.0, length - 2.0);
    std::vector<double> latencies;
    for (int i = 0; i < 20; ++i) {
        const double target = place(random);
        const auto asked = Clock::now();
        avp_set_cur_pos(target);
        while (fw::GetPlaybackStats().seeking && SecondsSince(asked) < 5)
            SleepMs(1);
        latencies.push_back(SecondsSince(asked));
        SleepMs(300);
    }
    run.Stop();
    std::sort(latencies.begin(), latencies.end());
    const double median = latencies[latencies.size() / 2];
    const double worst = latencies.back();
    std::printf("  20 seeks in 1080p H.264 (a key picture every 2 s): median %.0f ms, worst %.0f ms\n", median * 1000, worst * 1000);
    std::printf("  goal: under 300 ms -> %s\n", worst < 0.300 ? "met" : "NOT met");
}

// Processor time the process has taken so far (all its threads), in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Share of one core the process takes over the next `seconds`.
double CoreShareOver(double seconds)
{
    const double before = ProcessorSeconds();
    const auto start = Clock::now();
    SleepMs(static_cast<int>(seconds * 1000));
    return (ProcessorSeconds() - before) / SecondsSince(start);
}

void PausedPlayback(const std::string& path)
{
    fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    Run run;
    run.Start(path, 640, 360);
    while (avp_get_cur_pos() < 1.0 && !run.Finished())
        SleepMs(5);
    const double playing = CoreShareOver(5);
    avp_toggle_pause();
    SleepMs(300);
    const double paused = CoreShareOver(10);
    avp_toggle_pause();
    run.Stop();
    const double idle = CoreShareOver(5);
    std::printf("  640x360 H.264 + AAC (sound output \"%s\"): playing %.2f %% of a core, paused %.2f %%, "
                "no playback %.2f %%\n",
                fw::AudioDevice::DriverName(), playing * 100, paused * 100, idle * 100);
    std::printf("  goal: paused under 1 %% of a core -> %s\n", paused < 0.01 ? "met" : "NOT met");
}

// Plays `path` in real time and prints both clocks twice a second until its end.
int PrintClocks(const std::string& path)
{
    fw::SetPlayerPacing(fw::PlayerPacing::RealTime);
    Run run;
    run.Start(path, 640, 360);
    const auto start = Clock::now();
    while (!fw::PlaybackEnded() && !run.Finished() && SecondsSince(start) < 600) {
        SleepMs(500);
        const fw::PlaybackStats stats = fw::GetPlaybackStats();
        std::printf("  %6.2f s: position %7.3f, pictures %7.3f, sound %7.3f, sound - pictures %+7.1f ms\n", SecondsSince(start),
                    avp_get_cur_pos(), stats.videoClock, stats.audioClock, (stats.audioClock - stats.videoClock) * 1000);
    }
    run.Stop();
    return 0;
}

int PlayFiles(const std::vector<std::string>& files)
{
    fw::SetPlayerPacing(fw::PlayerPacing::AsFastAsPossible);
    int unplayable = 0;
    for (const std::string& file : files) {
        Run run;
        const auto start = Clock::now();
        run.Start(file, 640, 360);
        const bool ended = WaitForEnd(run, 600);
        fw::PlaybackStats stats = fw::GetPlaybackStats();
        run.Stop();
        if (run.Finished() && !stats.opened)
            stats = run.FinalStats();
        const char* error = "";
        switch (stats.error) {
        case fw::PlaybackError::None: break;
        case fw::PlaybackError::CannotOpen: error = "cannot be opened"; break;
        case fw::PlaybackError::NoStreamInfo: error = "streams cannot be read"; break;
        case fw::PlaybackError::NoDecodableStream: error = "nothing decodable"; break;
        }
        if (stats.error != fw::PlaybackError::None || (stats.picturesShown == 0 && stats.soundSecondsPlayed == 0))
            ++unplayable;
        std::printf("%s\n  pictures %lld, sound %.2f s, %s, %.2f s%s%s\n", file.c_str(),
                    static_cast<long long>(stats.picturesShown), stats.soundSecondsPlayed,
                    stats.reachedEnd ? "reached the end" : (ended ? "ended" : "did NOT reach the end"), SecondsSince(start),
                    *error ? ", error: " : "", error);
    }
    return unplayable == 0 ? 0 : 1;
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--cores" && i + 1 < argc)
            options.cores = std::atoi(argv[++i]);
        else if (argument == "--work" && i + 1 < argc)
            options.work = argv[++i];
        else if (argument == "--clocks" && i + 1 < argc)
            options.clocksOf = argv[++i];
        else if (argument == "--paused")
            options.pausedOnly = true;
        else
            options.files.push_back(argument);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    if (!options.clocksOf.empty()) {
        if (!std::getenv("SDL_AUDIODRIVER"))
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        return PrintClocks(options.clocksOf);
    }
    if (!options.files.empty()) {
        // Sound goes to a file output that takes it as fast as it comes, and is thrown away.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
        return PlayFiles(options.files);
    }
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::create_directories(options.work);
    const std::string dir = options.work + "/";
    const std::string picture1080 = "-f lavfi -i testsrc2=size=1920x1080:rate=30 ";
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=48000 ";
    const std::string clockFile = dir + "clock-65s.mp4";
    const std::string clockArguments =
        "-f lavfi -i testsrc2=size=640x360:rate=25 " + tone + "-t 65 -c:v libx264 -preset veryfast -g 50 -c:a aac";
    if (options.pausedOnly) {
        if (!MakeMedia(clockFile, clockArguments)) {
            std::fprintf(stderr, "preview_bench: the ffmpeg tool could not make the media\n");
            return 1;
        }
        UseCores(options.cores);
        std::printf("\n5. a paused playback\n");
        PausedPlayback(clockFile);
        return 0;
    }
    const bool made = MakeMedia(dir + "h264-1080p30.mp4", picture1080 + "-t 20 -c:v libx264 -preset veryfast -b:v 8M -g 60 -pix_fmt yuv420p")
                      && MakeMedia(dir + "mpeg2-1080p30.mpg", picture1080 + "-t 20 -c:v mpeg2video -b:v 15M -g 15 -f mpeg")
                      && MakeMedia(dir + "h264-1080p30-sound.mp4", picture1080 + tone +
                                       "-t 20 -c:v libx264 -preset veryfast -b:v 8M -g 60 -pix_fmt yuv420p -c:a aac -b:a 160k")
                      && MakeMedia(clockFile, clockArguments);
    if (!made) {
        std::fprintf(stderr, "preview_bench: the ffmpeg tool could not make the media\n");
        return 1;
    }
    UseCores(options.cores);
    std::printf("\n1. decode and display as fast as possible (640x360 surface)\n");
    DecodeAndDisplay("1080p30 H.264, 8 Mbit/s", dir + "h264-1080p30.mp4");
    DecodeAndDisplay("1080p30 MPEG-2, 15 Mbit/s", dir + "mpeg2-1080p30.mpg");
    std::printf("\n2. real-time playback\n");
    RealTimePlayback(dir + "h264-1080p30-sound.mp4");
    std::printf("\n3. sound and picture clocks\n");
    ClockDrift(clockFile);
    std::printf("\n4. seek latency\n");
    SeekLatency(dir + "h264-1080p30-sound.mp4", 20.0);
    std::printf("\n5. a paused playback\n");
    PausedPlayback(clockFile);
    return 0;
}
