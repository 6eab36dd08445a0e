// How long the file probe takes, against the ffprobe tool on the same files.
//
// Files are added to the conversion list on the main thread, so each probe must be quick. This
// program makes 1,000 small files (ten kinds, a hundred copies each) and a few large ones (HD
// video, hour-long audio) with the ffmpeg tool in a temporary folder, probes each with
// GetAVFileInfo and times `ffprobe -show_format -show_streams` on the large files and on a sample
// of the small ones (all of them with --all).
// Goals: median under 10 ms per small file; no file slower than ffprobe on it.
//
// Usage: bench_probe [--all] [--keep] [--dir FOLDER]
//   --all   time ffprobe on every small file (about a minute more)
//   --keep  leave the generated files in place; --dir reuses (or fills) FOLDER

#include "convert/probe/AVFileInfo.h"
#include "ffmpeg/FFmpeg.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// ParseOptions fills this from the command line, and WorkFolder may still change `keep` before
// main reads it at the end to decide whether the folder is deleted.
struct Options {
    bool ffprobeAll = false;
    bool keep = false;
    // Empty means that WorkFolder makes a fresh temporary folder.
    std::string dir;
};

struct Kind {
    const char* name;
    const char* arguments; // ffmpeg arguments between -y and the output file
};

// Both sources are endless, so every command built from them needs its own -t. The trailing space
// lets further arguments be appended directly, and kVideo + kAudio gives ffmpeg two inputs, from
// which it takes one picture and one sound stream.
const std::string kVideo = "-f lavfi -i testsrc=size=320x240:rate=25 ";
const std::string kAudio = "-f lavfi -i sine=frequency=440:sample_rate=44100 ";

// Gives the command's exit code, or -1 when no shell could be started or it did not exit normally.
// A program the shell cannot find shows up as 127, so callers only need to compare with 0.
int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that is already there is kept as it is, which makes a second run with --dir quick.
// Changed arguments therefore take effect only in a folder that does not hold the file yet. The
// extension in `path` chooses the container unless the arguments name one with -f.
bool MakeMedia(const fs::path& path, const std::string& arguments)
{
    if (fs::exists(path))
        return true;
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" +
                                path.string() + "'";
    if (Run(command) != 0 || !fs::exists(path)) {
        std::fprintf(stderr, "could not make %s\n", path.c_str());
        return false;
    }
    return true;
}

// Encodes each kind once and copies the result, since a thousand separate encodings would take far
// longer. The list is ordered by kind and then by copy number, so entry 230 is copy 30 of the
// third kind; the sampling in main relies on this. A kind that cannot be made is left out with all
// its copies.
std::vector<fs::path> MakeSmallFiles(const fs::path& dir)
{
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"clip.mp4", kVideo + kAudio + "-t 2 -c:v mpeg4 -c:a aac"},
        {"clip.mkv", kVideo + kAudio + "-t 2 -c:v libx264 -preset ultrafast -c:a aac"},
        {"clip.avi", kVideo + kAudio + "-t 2 -c:v mpeg4 -c:a libmp3lame"},
        {"clip.mpg", kVideo + kAudio + "-t 2 -c:v mpeg1video -c:a mp2 -f mpeg"},
        {"clip.ts", kVideo + kAudio + "-t 2 -c:v mpeg2video -c:a mp2"},
        {"clip.flv", kVideo + kAudio + "-t 2 -c:v flv1 -c:a libmp3lame"},
        {"tune.mp3", kAudio + "-t 3 -c:a libmp3lame -b:a 128k"},
        {"tune.m4a", kAudio + "-t 3 -c:a aac"},
        {"tune.wav", kAudio + "-t 2 -c:a pcm_s16le -ac 2"},
        {"tune.ogg", kAudio + "-t 3 -c:a libvorbis"},
    };
    // main lists this whole folder to get one file of each kind for the comparison, so nothing but
    // the encoded originals belongs in it.
    const fs::path originals = dir / "originals";
    fs::create_directories(originals);
    std::vector<fs::path> files;
    for (const auto& [name, arguments] : kinds) {
        const fs::path original = originals / name;
        if (!MakeMedia(original, arguments))
            continue;
        for (int copy = 0; copy < 100; ++copy) {
            // The copy number goes in front, as in "small-0-clip.mp4", so that the extension stays
            // at the end of the name.
            const fs::path path = dir / ("small-" + std::to_string(copy) + "-" + name);
            // copy_file throws when its target exists, which would end a run that reuses a folder.
            if (!fs::exists(path))
                fs::copy_file(original, path);
            files.push_back(path);
        }
    }
    return files;
}

// Long files are made from a short piece by copying it several times into one stream.
std::vector<fs::path> MakeLargeFiles(const fs::path& dir)
{
    const fs::path hdPiece = dir / "hd-piece.mp4";
    const std::string hdSource = "-f lavfi -i testsrc2=size=1920x1080:rate=30 " + kAudio +
                                 "-t 10 -c:v libx264 -preset ultrafast -g 60 -c:a aac -b:a 128k";
    const std::string audioSource = kAudio + "-t 600 -c:a libmp3lame -b:a 128k";
    // The long files are built from these three pieces, so without one of them the list comes back
    // empty and main stops. A long file that fails later is only left out of the list.
    if (!MakeMedia(hdPiece, hdSource) || !MakeMedia(dir / "audio-piece.mp3", audioSource) ||
        !MakeMedia(dir / "aac-piece.m4a", kAudio + "-t 600 -c:a aac -b:a 128k"))
        return {};
    // -stream_loop counts the repeats after the first pass, so 5 means six passes: 10 s of video
    // become 60 s, and 600 s of sound become 3600 s. It applies to the input that follows and must
    // stay in front of -i. With -c copy nothing is encoded again.
    const std::string loopHd = "-stream_loop 5 -i '" + hdPiece.string() + "' -c copy ";
    const std::string loopMp3 = "-stream_loop 5 -i '" + (dir / "audio-piece.mp3").string() + "' -c copy ";
    const std::string loopAac = "-stream_loop 5 -i '" + (dir / "aac-piece.m4a").string() + "' -c copy ";
    // The three hd-1min files hold the same streams in different containers, so their times show
    // what the container costs. With -write_xing 0 the MP3 lacks the header frame that gives its
    // frame count, so its length has to be worked out in another way.
    const std::vector<std::pair<std::string, std::string>> large = {
        {"hd-1min.mp4", loopHd},
        {"hd-1min.mkv", loopHd},
        {"hd-1min.ts", loopHd},
        {"hour.mp3", loopMp3},
        {"hour-no-header.mp3", loopMp3 + "-write_xing 0"},
        {"hour.m4a", loopAac},
        {"ten-minutes.wav", kAudio + "-t 600 -ac 2 -c:a pcm_s16le"},
    };
    std::vector<fs::path> files;
    for (const auto& [name, arguments] : large) {
        if (MakeMedia(dir / name, arguments))
            files.push_back(dir / name);
    }
    return files;
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// `usable` is set on every call: the probe must succeed and also find a duration. The time is
// taken before that check, so only the probe itself, with its record and the path conversion, is
// counted.
double ProbeMilliseconds(const fs::path& path, bool& usable)
{
    const Clock::time_point start = Clock::now();
    _ZunFileInfo info;
    const bool probed = GetAVFileInfo(wxString::FromUTF8(path.string()), info);
    const double elapsed = Milliseconds(Clock::now() - start);
    usable = probed && info.HasDuration();
    return elapsed;
}

// The time includes starting the shell and the ffprobe process, as well as reading the file. The
// output is thrown away so that printing to a terminal does not add to it.
double FfprobeMilliseconds(const fs::path& path)
{
    const std::string command = "ffprobe -v quiet -show_format -show_streams '" + path.string() + "' > /dev/null";
    const Clock::time_point start = Clock::now();
    Run(command);
    return Milliseconds(Clock::now() - start);
}

// What ffprobe says about a file: its whole seconds, then one line per video stream and one per
// audio stream, video first (the probe record keeps them in two lists).
std::vector<std::string> FfprobeSummary(const fs::path& path)
{
    // Compact output puts each section on one line, such as
    // "stream|index=0|codec_name=h264|codec_type=video|...". The leading section name has no '='
    // and is dropped by the parsing below.
    const std::string command = "ffprobe -v quiet -show_entries format=duration:stream=index,codec_type,codec_name,"
                                "width,height,channels,sample_rate -of compact '" + path.string() + "'";
    std::vector<std::string> summary;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty summary never equals one from ProbeSummary, which has at least its seconds entry,
    // so this counts as a mismatch.
    if (!pipe)
        return summary;
    std::array<char, 1024> line{};
    std::string duration;
    std::vector<std::string> audio;
    std::set<std::string> indexes;
    while (fgets(line.data(), line.size(), pipe)) {
        std::map<std::string, std::string> fields;
        std::istringstream entries(std::string(line.data()));
        for (std::string entry; std::getline(entries, entry, '|');) {
            // fgets keeps the newline, which ends up in the last entry of a line. If the entry is
            // nothing but a newline, find_last_not_of gives npos, npos + 1 wraps to 0 and the
            // whole entry is erased.
            entry.erase(entry.find_last_not_of("\n") + 1);
            const size_t equals = entry.find('=');
            if (equals != std::string::npos)
                fields[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        // A transport stream's programs list their streams again.
        if (fields.count("index") && !indexes.insert(fields["index"]).second)
            continue;
        // Duration is requested only for the format section, so this test tells that line from the
        // stream lines. The cast drops the fraction: 3.06 becomes "3". Text that is not a number,
        // such as "N/A", becomes "0".
        if (fields.count("duration"))
            duration = std::to_string(static_cast<long>(std::atof(fields["duration"].c_str())));
        else if (fields["codec_type"] == "video")
            summary.push_back("video " + fields["codec_name"] + " " + fields["width"] + "x" + fields["height"]);
        else if (fields["codec_type"] == "audio")
            audio.push_back("audio " + fields["codec_name"] + " " + fields["channels"] + " ch " +
                              fields["sample_rate"] + " Hz");
    }
    pclose(pipe);
    // The duration goes in front only now because its line may come after the streams. If none was
    // printed, the entry is just " s" and cannot match a probe result.
    summary.insert(summary.begin(), duration + " s");
    summary.insert(summary.end(), audio.begin(), audio.end());
    return summary;
}

// The same summary from our probe.
std::vector<std::string> ProbeSummary(const fs::path& path)
{
    _ZunFileInfo info;
    GetAVFileInfo(wxString::FromUTF8(path.string()), info);
    // Each entry must be spelled exactly as FfprobeSummary spells it, spaces and units included,
    // because the two lists are compared as plain strings.
    std::vector<std::string> summary = {std::to_string(info.GetWholeSeconds()) + " s"};
    for (size_t i = 0; i < info.videoStreams.GetCount(); ++i) {
        const _VideoStreamInfo& video = info.videoStreams[i];
        summary.push_back("video " + video.codecName.ToStdString() + " " + std::to_string(video.width) + "x" +
                          std::to_string(video.height));
    }
    for (size_t i = 0; i < info.audioStreams.GetCount(); ++i) {
        const _AudioStreamInfo& audio = info.audioStreams[i];
        summary.push_back("audio " + audio.codecName.ToStdString() + " " + std::to_string(audio.channels) +
                          " ch " + std::to_string(audio.sampleRate) + " Hz");
    }
    return summary;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// Durations and stream parameters agree with ffprobe's on every kind of file.
bool CompareWithFfprobe(const std::vector<fs::path>& files)
{
    int mismatches = 0;
    for (const fs::path& path : files) {
        const std::vector<std::string> ours = ProbeSummary(path);
        const std::vector<std::string> theirs = FfprobeSummary(path);
        // The order of the entries counts too: the same streams listed in another order are
        // reported as a difference.
        if (ours != theirs) {
            ++mismatches;
            std::printf("  %s differs:\n    probe:   %s\n    ffprobe: %s\n", path.filename().c_str(),
                        Joined(ours).c_str(), Joined(theirs).c_str());
        }
    }
    std::printf("Results agree with ffprobe (whole seconds, codecs, sizes, channels, rates) on %zu of %zu kinds "
                "of file\n\n", files.size() - mismatches, files.size());
    return mismatches == 0;
}

// Takes a copy, so sorting leaves the caller's list in measuring order. With an even count it
// averages the two middle values: 2, 4, 6, 9 gives (4 + 6) / 2 = 5.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Picks an existing value without interpolating. For 1000 values, 0.9 gives index 900; 1.0 would
// give 1000, one past the end, and is held at 999, which is how main gets the maximum.
double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--all")
            options.ffprobeAll = true;
        else if (argument == "--keep")
            options.keep = true;
        else if (argument == "--dir" && i + 1 < argc)
            options.dir = argv[++i];
        else {
            // A --dir without a folder after it also lands here. Exit code 2 keeps wrong usage
            // apart from 1, which main returns for goals not met.
            std::fprintf(stderr, "usage: %s [--all] [--keep] [--dir FOLDER]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

// Takes the options by reference because a folder named by the user must outlive the run: `keep`
// is switched on here, and main then skips the deletion.
fs::path WorkFolder(Options& options)
{
    if (!options.dir.empty()) {
        options.keep = true;
        fs::create_directories(options.dir);
        return options.dir;
    }
    // mkdtemp writes the name it chose over the six X's, so it needs a writable string, and
    // `pattern` holds the real folder afterwards.
    std::string pattern = (fs::temp_directory_path() / "fw-probe-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    Options options = ParseOptions(argc, argv);
    // Silences the FFmpeg libraries inside this process, whose messages would otherwise mix with
    // the tables. The ffmpeg and ffprobe tools are separate processes and get their own log
    // options.
    av_log_set_level(AV_LOG_QUIET);
    const fs::path dir = WorkFolder(options);
    std::printf("Generating media in %s ...\n", dir.c_str());
    const Clock::time_point generationStart = Clock::now();
    const std::vector<fs::path> small = MakeSmallFiles(dir);
    const std::vector<fs::path> large = MakeLargeFiles(dir);
    std::printf("  %zu small and %zu large files in %.1f s\n\n", small.size(), large.size(),
                Milliseconds(Clock::now() - generationStart) / 1000);
    // The count must be exact: one failed kind leaves 900 files, and the figures would no longer
    // cover the same mix.
    if (small.size() != 1000 || large.empty())
        return 1;

    std::vector<fs::path> kinds;
    for (const auto& entry : fs::directory_iterator(dir / "originals"))
        kinds.push_back(entry.path());
    // A directory is listed in no particular order; sorting keeps reports from different runs
    // comparable.
    std::sort(kinds.begin(), kinds.end());
    kinds.insert(kinds.end(), large.begin(), large.end());
    bool goalsMet = CompareWithFfprobe(kinds);

    // Small files: our probe on all of them, ffprobe on every tenth (or all).
    std::vector<double> ours;
    std::vector<double> theirs;
    int slower = 0;
    int unusable = 0;
    double worstRatio = 0;
    std::string worstFile;
    for (size_t i = 0; i < small.size(); ++i) {
        bool usable = false;
        // The probe goes before ffprobe, so whatever file data it brings into the system's cache
        // helps ffprobe and not itself.
        const double ourTime = ProbeMilliseconds(small[i], usable);
        ours.push_back(ourTime);
        unusable += usable ? 0 : 1;
        // With a hundred copies in a row per kind, every tenth index takes copies 0, 10, ... 90 of
        // each kind, so the sample of 100 files covers all ten kinds equally.
        if (options.ffprobeAll || i % 10 == 0) {
            const double theirTime = FfprobeMilliseconds(small[i]);
            theirs.push_back(theirTime);
            if (ourTime > theirTime)
                ++slower;
            // A ratio above 1 means that the probe was slower. Starting from 0, the first sampled
            // file always sets the name, so there is one to print even when the probe wins
            // everywhere.
            if (ourTime / theirTime > worstRatio) {
                worstRatio = ourTime / theirTime;
                worstFile = small[i].filename().string();
            }
        }
    }
    const double median = Median(ours);
    std::printf("Small files (%zu; ffprobe on %zu of them)\n", small.size(), theirs.size());
    std::printf("  probe    median %6.2f ms   90%% %6.2f ms   max %6.2f ms   unusable %d\n", median,
                Percentile(ours, 0.9), Percentile(ours, 1.0), unusable);
    std::printf("  ffprobe  median %6.2f ms   90%% %6.2f ms   max %6.2f ms\n", Median(theirs),
                Percentile(theirs, 0.9), Percentile(theirs, 1.0));
    std::printf("  slowest relative to ffprobe: %s at %.2f x; slower than ffprobe: %d\n\n", worstFile.c_str(),
                worstRatio, slower);
    // `slower` covers only the files that ffprobe was timed on, while the median and `unusable`
    // cover all of them. An earlier mismatch keeps the result false.
    goalsMet = goalsMet && median < 10 && slower == 0 && unusable == 0;

    // Large files: the median of three runs each.
    std::printf("Large files (median of 3 runs)\n");
    std::printf("  %-22s %10s %10s %12s %9s\n", "file", "size MB", "probe ms", "ffprobe ms", "ratio");
    for (const fs::path& path : large) {
        std::vector<double> ourRuns;
        std::vector<double> theirRuns;
        bool usable = false;
        for (int run = 0; run < 3; ++run) {
            // Each run overwrites `usable`, so the table and the goal use the answer of the last
            // run.
            ourRuns.push_back(ProbeMilliseconds(path, usable));
            theirRuns.push_back(FfprobeMilliseconds(path));
        }
        const double ourTime = Median(ourRuns);
        const double theirTime = Median(theirRuns);
        std::printf("  %-22s %10.1f %10.2f %12.2f %8.2fx%s\n", path.filename().c_str(),
                    fs::file_size(path) / 1e6, ourTime, theirTime, ourTime / theirTime,
                    usable ? "" : "  UNUSABLE");
        // Equal times pass, as they do for the small files, where only a strictly longer time
        // counts as slower.
        goalsMet = goalsMet && ourTime <= theirTime && usable;
    }

    std::printf("\nGoals (median < 10 ms per small file, no file slower than ffprobe, same results): %s\n",
                goalsMet ? "met" : "NOT met");
    if (!options.keep)
        fs::remove_all(dir);
    else
        std::printf("Files kept in %s\n", dir.c_str());
    // The exit code carries the verdict, so a script can run this without reading the tables.
    return goalsMet ? 0 : 1;
}
