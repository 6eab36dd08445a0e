// DVD titles through our DVD decoding library against their VOB files decoded directly, on a
// generated title set (PAL 16:9, MPEG-2 of moving test pictures with grain at about 6 Mbit/s, as
// DVDs have it, AC-3 stereo):
//  - playing: every picture and sample decoded in this process as a player does it, the title
//    through the source opener (the title reader's raw pictures and samples), the VOB file through
//    FFmpeg's "mpeg" demuxer with the MPEG-2 and AC-3 decoders; sound to 16-bit stereo and every
//    picture to RGB at a preview's size, as a player shows them. The same without the pictures'
//    conversion ("decoding only") is shown for comparison, with no goal;
//  - converting: the engine run on the title's .IFO file and on its VOB file, same options.
// Runs alternate; medians of the wall-clock times and their ratio (goal: at most 1.2).
//
//   dvd_bench [--runs N] [--seconds S] [--work DIR] [--engine PATH]

#include "dvd/support/DvdTitles.h"
#include "ffmpeg/FFmpeg.h"
#include "media/SourceOpener.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Timing {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    long peakKiloBytes = 0;
    long pictures = 0;
};

double CpuSeconds(const rusage& usage)
{
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// Decodes every packet of `path` as a player would: sound to 16-bit stereo and, when `show`, every
// picture to RGB at a preview's size (640x360).
Timing Play(const std::string& path, bool show)
{
    Timing timing;
    rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const auto started = std::chrono::steady_clock::now();
    ffmpeg::InputFormatContextPtr input;
    if (!fw::SourceOpener::Open(path, input).Succeeded())
        return timing;
    // Streams of a program stream appear as they are met: a decoder is opened for each as it comes.
    std::map<int, ffmpeg::CodecContextPtr> decoders;
    const auto decoderFor = [&](int index) -> AVCodecContext* {
        auto found = decoders.find(index);
        if (found != decoders.end())
            return found->second.get();
        const AVCodecParameters& parameters = *input->streams[index]->codecpar;
        ffmpeg::CodecContextPtr decoder;
        if (parameters.codec_type == AVMEDIA_TYPE_VIDEO || parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
            const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
            decoder.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
            if (decoder) {
                avcodec_parameters_to_context(decoder.get(), &parameters);
                decoder->thread_count = 0;
                if (avcodec_open2(decoder.get(), codec, nullptr) < 0)
                    decoder.reset();
            }
        }
        return (decoders[index] = std::move(decoder)).get();
    };
    ffmpeg::PacketPtr packet = ffmpeg::MakePacket();
    ffmpeg::FramePtr frame = ffmpeg::MakeFrame();
    ffmpeg::ResamplerPtr resampler;
    std::vector<uint8_t> samples;
    ffmpeg::ScalerPtr scaler;
    constexpr int kShownWidth = 640;
    constexpr int kShownHeight = 360;
    std::vector<uint8_t> shown(size_t(kShownWidth) * kShownHeight * 3);
    const auto drain = [&](AVCodecContext* decoder) {
        while (avcodec_receive_frame(decoder, frame.get()) == 0) {
            if (decoder->codec_type == AVMEDIA_TYPE_VIDEO) {
                ++timing.pictures;
                if (show) {
                    scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                                      static_cast<AVPixelFormat>(frame->format), kShownWidth,
                                                      kShownHeight, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr,
                                                      nullptr));
                    uint8_t* planes[1] = {shown.data()};
                    const int lineSizes[1] = {kShownWidth * 3};
                    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, lineSizes);
                }
            } else if (frame->format != AV_SAMPLE_FMT_S16 || frame->ch_layout.nb_channels != 2) {
                if (!resampler) {
                    SwrContext* made = nullptr;
                    AVChannelLayout stereo {};
                    av_channel_layout_default(&stereo, 2);
                    swr_alloc_set_opts2(&made, &stereo, AV_SAMPLE_FMT_S16, frame->sample_rate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
                    swr_init(made);
                    resampler.reset(made);
                }
                samples.resize(size_t(frame->nb_samples) * 4 + 4096);
                uint8_t* out = samples.data();
                swr_convert(resampler.get(), &out, frame->nb_samples + 1024,
                            const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            }
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(input.get(), packet.get()) >= 0) {
        if (AVCodecContext* decoder = decoderFor(packet->stream_index)) {
            avcodec_send_packet(decoder, packet.get());
            drain(decoder);
        }
        av_packet_unref(packet.get());
    }
    for (auto& [index, decoder] : decoders) {
        if (decoder) {
            avcodec_send_packet(decoder.get(), nullptr);
            drain(decoder.get());
        }
    }
    timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    rusage after {};
    getrusage(RUSAGE_SELF, &after);
    timing.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
    timing.ok = timing.pictures > 0;
    return timing;
}

Timing RunEngine(const std::string& engine, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv {const_cast<char*>(engine.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    Timing timing;
    const auto started = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return timing;
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(engine.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return timing;
    timing.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    timing.cpuSeconds = CpuSeconds(usage);
    timing.peakKiloBytes = usage.ru_maxrss;
    timing.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return timing;
}

struct Comparison {
    std::vector<double> title, direct, titleCpu, directCpu;
    long titlePeak = 0, directPeak = 0;
    bool ok = true;
};

// Runs `measure` on the title and on the VOB file, `runs` times each, alternating which goes first.
template <typename Measure>
Comparison Compare(int runs, Measure measure)
{
    Comparison comparison;
    for (int run = 0; run < runs && comparison.ok; ++run) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool titleTurn = (run + turn) % 2 == 0;
            const Timing timing = measure(titleTurn);
            comparison.ok = comparison.ok && timing.ok;
            (titleTurn ? comparison.title : comparison.direct).push_back(timing.seconds);
            (titleTurn ? comparison.titleCpu : comparison.directCpu).push_back(timing.cpuSeconds);
            long& peak = titleTurn ? comparison.titlePeak : comparison.directPeak;
            peak = std::max(peak, timing.peakKiloBytes);
        }
    }
    return comparison;
}

bool Report(const char* what, const Comparison& comparison, double goal)
{
    if (!comparison.ok) {
        std::printf("%-38s failed\n", what);
        return false;
    }
    const double ratio = Median(comparison.title) / Median(comparison.direct);
    std::printf("%-38s %9.3f %9.3f %7.3f %9.3f", what, Median(comparison.title), Median(comparison.direct), ratio,
                Median(comparison.titleCpu) / Median(comparison.directCpu));
    if (comparison.titlePeak > 0)
        std::printf("   peak %.0f / %.0f MB", comparison.titlePeak / 1024.0, comparison.directPeak / 1024.0);
    std::printf("\n");
    return ratio <= goal;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    double seconds = 60.0;
    std::string work = FW_BENCH_WORK_DIR;
    std::string engine = FW_ENGINE_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--engine") == 0)
            engine = argv[i + 1];
    }
    av_log_set_level(AV_LOG_ERROR);
    fs::create_directories(work);
    std::printf("making the title set (PAL 16:9, %.0f s, MPEG-2 6 Mbit/s, AC-3) in %s ...\n", seconds, work.c_str());
    std::fflush(stdout);
    fwtest::DvdTitleRecipe recipe;
    recipe.wide = true;
    recipe.seconds = seconds;
    recipe.cells.clear();
    for (double start = 0.0; start < seconds; start += 10.0)
        recipe.cells.push_back(start);
    recipe.videoBitRate = "6M";
    // Grain keeps the encoder at the bit rate asked for, as film does; plain test pictures would
    // make an MPEG-2 stream far cheaper to decode than a real title's.
    recipe.pictureFilter = ",noise=alls=12:allf=t";
    const std::string ifo = fwtest::MakeDvdTitle(work, "grain-" + std::to_string(int(seconds)), recipe);
    const std::string vob = (fs::path(ifo).parent_path() / "VTS_01_1.VOB").string();
    if (ifo.empty() || fs::exists(fs::path(ifo).parent_path() / "VTS_01_2.VOB")) {
        std::fprintf(stderr, "could not make a title set of one VOB file with the ffmpeg tool and dvdauthor\n");
        return 1;
    }
    std::printf("title: %s\nVOB:   %s (%.1f MB)\nengine: %s\nruns: %d each\n\n", ifo.c_str(), vob.c_str(),
                fs::file_size(vob) / 1048576.0, engine.c_str(), runs);
    std::printf("%-38s %9s %9s %7s %9s\n", "", "title [s]", "VOB [s]", "ratio", "cpu ratio");

    bool met = true;
    Report("decoding only (no goal)", Compare(runs, [&](bool title) { return Play(title ? ifo : vob, false); }), 1.2);
    met = Report("playing (decode and show, in process)",
                 Compare(runs, [&](bool title) { return Play(title ? ifo : vob, true); }), 1.2) && met;
    const std::string target = work + "/out.mp4";
    met = Report("converting (engine, MPEG-4 + AAC)", Compare(runs, [&](bool title) {
        return RunEngine(engine, {"-@", "-y", "-vcodec", "mpeg4", "-b", "1500", "-acodec", "aac", "-ab", "128", "-t",
                                  "0.00", "-i", title ? ifo : vob, target});
    }), 1.2) && met;
    met = Report("converting (engine, MPEG-2 DVD)", Compare(runs, [&](bool title) {
        return RunEngine(engine, {"-@", "-y", "-vcodec", "mpeg2video", "-b", "6000", "-acodec", "ac3", "-ab", "192",
                                  "-t", "0.00", "-i", title ? ifo : vob, "-f", "vob", work + "/out.vob"});
    }), 1.2) && met;
    std::printf("\ngoal: every ratio at most 1.2: %s\n", met ? "met" : "NOT met");
    return met ? 0 : 1;
}
