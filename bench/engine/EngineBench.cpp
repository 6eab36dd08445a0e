// Runs the engine and the ffmpeg tool on the same conversions of a generated 1280x720, 30 s
// source with video and audio, alternating, and prints per profile the median time of each,
// their ratio (goal: at most 1.05) and the engine's peak resident memory.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Profile {
    const char* name;
    const char* extension;
    // The engine's arguments as the application builds them from the shipped profile with
    // the size 640x480 chosen (the option string, no trim), and the ffmpeg tool's equivalent.
    // The audio-only profile gets the source's size too, as the application adds it for any
    // source with video.
    std::vector<std::string> engineOptions;
    std::vector<std::string> toolOptions;
};

const Profile kProfiles[] = {
    { "avi (MPEG-4 + MP3)", "avi",
        { "-vcodec", "mpeg4", "-b", "1500", "-acodec", "libmp3lame", "-ab", "128", "-ar", "44100", "-ac", "2 (stereo)",
            "-s", "640x480", "-t", "0.00" },
        { "-c:v", "mpeg4", "-b:v", "1500k", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-s",
            "640x480" } },
    { "mp4 (H.264 + AAC)", "mp4",
        { "-vcodec", "libx264", "-b", "1500", "-acodec", "aac", "-ab", "128", "-ar", "44100", "-ac", "2 (stereo)", "-s",
            "640x480", "-t", "0.00" },
        { "-c:v", "libx264", "-b:v", "1500k", "-c:a", "aac", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-s", "640x480" } },
    { "mp3 (audio only)", "mp3",
        { "-acodec", "libmp3lame", "-ab", "192", "-ar", "44100", "-ac", "2 (stereo)", "-s", "1280x720", "-t", "0.00" },
        { "-vn", "-c:a", "libmp3lame", "-b:a", "192k", "-ar", "44100", "-ac", "2" } },
};

struct RunResult {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0; // user and system time of the child
    long peakKiloBytes = 0;
};

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    RunResult result;
    const auto started = std::chrono::steady_clock::now();
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        // Quiet: the engine's progress lines and the tool's log are not what is measured.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKiloBytes = usage.ru_maxrss;
    result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
        usage.ru_stime.tv_usec / 1e6;
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    std::string work = FW_BENCH_WORK_DIR;
    std::string engine = FW_ENGINE_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--engine") == 0)
            engine = argv[i + 1];
    }
    fs::create_directories(work);
    const std::string source = work + "/source-1280x720-30s.mp4";
    if (!fs::exists(source)) {
        std::printf("making the source %s ...\n", source.c_str());
        std::fflush(stdout);
        const RunResult made = RunProgram("ffmpeg",
            { "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30", "-f", "lavfi", "-i",
                "sine=frequency=440:sample_rate=48000", "-t", "30", "-ac", "2", "-c:v", "libx264", "-preset", "veryfast",
                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k", source + ".part.mp4" });
        if (!made.ok) {
            std::fprintf(stderr, "could not make the source with the ffmpeg tool\n");
            return 1;
        }
        fs::rename(source + ".part.mp4", source);
    }

    std::printf("engine: %s\nsource: %s (1280x720, 30 fps, 30 s, H.264 + AAC stereo)\nruns per tool and profile: %d\n\n",
        engine.c_str(), source.c_str(), runs);
    // The ratio of the median wall-clock times is the goal; the ratio of the median CPU times
    // shows whether a difference is the engine's or the machine's.
    std::printf("%-22s %11s %11s %7s %10s %13s %13s\n", "profile", "engine [s]", "ffmpeg [s]", "ratio", "cpu ratio",
        "engine peak", "ffmpeg peak");
    bool allOk = true;
    bool allMet = true;
    for (const Profile& profile : kProfiles) {
        const std::string engineTarget = work + "/engine-out." + profile.extension;
        const std::string toolTarget = work + "/tool-out." + profile.extension;
        std::vector<std::string> engineArguments = { "-@", "-y" };
        engineArguments.insert(engineArguments.end(), profile.engineOptions.begin(), profile.engineOptions.end());
        engineArguments.insert(engineArguments.end(), { "-i", source, engineTarget });
        std::vector<std::string> toolArguments = { "-nostdin", "-y", "-i", source };
        toolArguments.insert(toolArguments.end(), profile.toolOptions.begin(), profile.toolOptions.end());
        toolArguments.push_back(toolTarget);

        std::vector<double> engineTimes;
        std::vector<double> toolTimes;
        std::vector<double> engineCpu;
        std::vector<double> toolCpu;
        long peak = 0;
        long toolPeak = 0;
        bool ok = true;
        for (int run = 0; run < runs && ok; ++run) {
            // Alternate which goes first, so that neither always meets a warm or a cold cache.
            for (int turn = 0; turn < 2; ++turn) {
                const bool engineTurn = (run + turn) % 2 == 0;
                const RunResult result = engineTurn ? RunProgram(engine, engineArguments) : RunProgram("ffmpeg", toolArguments);
                ok = ok && result.ok;
                (engineTurn ? engineTimes : toolTimes).push_back(result.seconds);
                (engineTurn ? engineCpu : toolCpu).push_back(result.cpuSeconds);
                long& peakOfTurn = engineTurn ? peak : toolPeak;
                peakOfTurn = std::max(peakOfTurn, result.peakKiloBytes);
            }
        }
        if (!ok) {
            std::printf("%-22s failed to convert\n", profile.name);
            allOk = false;
            continue;
        }
        const double engineMedian = Median(engineTimes);
        const double toolMedian = Median(toolTimes);
        const double ratio = engineMedian / toolMedian;
        allMet = allMet && ratio <= 1.05;
        std::printf("%-22s %11.3f %11.3f %7.3f %10.3f %10.1f MB %10.1f MB\n", profile.name, engineMedian, toolMedian, ratio,
            Median(engineCpu) / Median(toolCpu), peak / 1024.0, toolPeak / 1024.0);
    }
    std::printf("\ngoal: every ratio at most 1.05: %s\n", allOk && allMet ? "met" : "NOT met");
    return allOk ? 0 : 1;
}
