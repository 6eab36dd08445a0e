// Runs the engine and the ffmpeg tool on the same conversions of generated sources, alternating,
// and prints per job the median wall-clock time of each, their ratio, the ratio of their CPU
// times and the peak resident memory of each. The goals: the engine at most 0.85 of the tool's
// wall-clock time on every job, and at most 0.3 on the long 720p-to-iPod job.
//
// Last, a batch: eight 30-second files converted two at a time by the engine (as the conversion
// list runs two jobs at once) against one after another by the tool.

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

struct Source {
    const char* name;     // file name in the work folder
    const char* size;     // WxH
    int seconds;
};

const Source kSource720p30 { "source-1280x720-30s.mp4", "1280x720", 30 };
const Source kSource720p90 { "source-1280x720-90s.mp4", "1280x720", 90 };
const Source kSource1080p30 { "source-1920x1080-30s.mp4", "1920x1080", 30 };

struct Job {
    const char* name;
    const Source* source;
    const char* extension;
    // The engine's arguments as the application builds them from the shipped profile (the
    // option string, the size, no trim), and the ffmpeg tool's equivalent. The audio-only
    // profile gets the source's size too, as the application adds it for any source with video.
    std::vector<std::string> engineOptions;
    std::vector<std::string> toolOptions;
    double goal; // the highest wall-clock ratio that meets the goal
};

const std::vector<std::string> kIpodEngine { "-vcodec", "mpeg4", "-b", "768", "-acodec", "aac", "-ab", "128", "-ar",
    "44100", "-ac", "2 (Stereo)", "-s", "320x240", "-t", "0.00" };
const std::vector<std::string> kIpodTool { "-c:v", "mpeg4", "-b:v", "768k", "-c:a", "aac", "-b:a", "128k", "-ar",
    "44100", "-ac", "2", "-s", "320x240", "-f", "mp4" };

const Job kJobs[] = {
    { "avi (MPEG-4 + MP3)", &kSource720p30, "avi",
        { "-vcodec", "mpeg4", "-b", "1500", "-acodec", "libmp3lame", "-ab", "128", "-ar", "44100", "-ac", "2 (stereo)",
            "-s", "640x480", "-t", "0.00" },
        { "-c:v", "mpeg4", "-b:v", "1500k", "-c:a", "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-s",
            "640x480" },
        0.85 },
    { "mp4 (H.264 + AAC)", &kSource720p30, "mp4",
        { "-vcodec", "libx264", "-b", "1500", "-acodec", "aac", "-ab", "128", "-ar", "44100", "-ac", "2 (stereo)", "-s",
            "640x480", "-t", "0.00" },
        { "-c:v", "libx264", "-b:v", "1500k", "-c:a", "aac", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-s", "640x480" },
        0.85 },
    { "mp3 (audio only)", &kSource720p30, "mp3",
        { "-acodec", "libmp3lame", "-ab", "192", "-ar", "44100", "-ac", "2 (stereo)", "-s", "1280x720", "-t", "0.00" },
        { "-vn", "-c:a", "libmp3lame", "-b:a", "192k", "-ar", "44100", "-ac", "2" }, 0.85 },
    { "720p 90 s -> iPod", &kSource720p90, "m4v", kIpodEngine, kIpodTool, 0.3 },
    { "1080p -> DVD", &kSource1080p30, "mpg",
        { "-vcodec", "mpeg2video", "-b", "6000", "-r", "25", "-aspect", "4:3", "-g", "15", "-acodec", "ac3", "-ab", "224",
            "-ar", "48000", "-ac", "2 (Stereo)", "-s", "720x576", "-t", "0.00", "-f", "dvd" },
        { "-c:v", "mpeg2video", "-b:v", "6000k", "-r", "25", "-aspect", "4:3", "-g", "15", "-c:a", "ac3", "-b:a", "224k",
            "-ar", "48000", "-ac", "2", "-s", "720x576", "-f", "dvd" },
        0.85 },
};

constexpr int kBatchFiles = 8;
constexpr int kBatchAtOnce = 2;

struct RunResult {
    bool ok = false;
    double seconds = 0.0;
    double cpuSeconds = 0.0; // user and system time of the child
    long peakKiloBytes = 0;
};

pid_t Start(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // Quiet: the engine's progress lines and the tool's log are not what is measured.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execvp(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for `pid`; adds its figures to `result` (ok only while every child succeeded).
void Finish(pid_t pid, RunResult& result)
{
    int status = 0;
    rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) {
        result.ok = false;
        return;
    }
    result.ok = result.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKiloBytes = std::max(result.peakKiloBytes, usage.ru_maxrss);
    result.cpuSeconds += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
        usage.ru_stime.tv_usec / 1e6;
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    RunResult result;
    result.ok = true;
    const auto started = std::chrono::steady_clock::now();
    Finish(Start(program, arguments), result);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

// Runs every command line, `atOnce` at a time, as the conversion list does.
RunResult RunBatch(const std::string& program, const std::vector<std::vector<std::string>>& commands, int atOnce)
{
    RunResult result;
    result.ok = true;
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> running;
    for (const std::vector<std::string>& arguments : commands) {
        if (static_cast<int>(running.size()) == atOnce) {
            // Whichever ends first makes room for the next.
            int status = 0;
            rusage usage {};
            const pid_t ended = wait4(-1, &status, 0, &usage);
            running.erase(std::remove(running.begin(), running.end(), ended), running.end());
            result.ok = result.ok && ended > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            result.peakKiloBytes = std::max(result.peakKiloBytes, usage.ru_maxrss);
            result.cpuSeconds += usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                usage.ru_stime.tv_usec / 1e6;
        }
        running.push_back(Start(program, arguments));
    }
    for (pid_t pid : running)
        Finish(pid, result);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

bool MakeSource(const std::string& work, const Source& source)
{
    const std::string path = work + "/" + source.name;
    if (fs::exists(path))
        return true;
    std::printf("making the source %s ...\n", path.c_str());
    const std::string seconds = std::to_string(source.seconds);
    const RunResult made = RunProgram("ffmpeg",
        { "-nostdin", "-y", "-f", "lavfi", "-i", std::string("testsrc2=size=") + source.size + ":rate=30", "-f", "lavfi",
            "-i", "sine=frequency=440:sample_rate=48000", "-t", seconds, "-ac", "2", "-c:v", "libx264", "-preset",
            "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k", path + ".part.mp4" });
    if (!made.ok) {
        std::fprintf(stderr, "could not make the source %s with the ffmpeg tool\n", path.c_str());
        return false;
    }
    fs::rename(path + ".part.mp4", path);
    return true;
}

std::vector<std::string> EngineArguments(const Job& job, const std::string& source, const std::string& target)
{
    std::vector<std::string> arguments = { "-@", "-y" };
    arguments.insert(arguments.end(), job.engineOptions.begin(), job.engineOptions.end());
    arguments.insert(arguments.end(), { "-i", source, target });
    return arguments;
}

std::vector<std::string> ToolArguments(const Job& job, const std::string& source, const std::string& target)
{
    std::vector<std::string> arguments = { "-nostdin", "-y", "-i", source };
    arguments.insert(arguments.end(), job.toolOptions.begin(), job.toolOptions.end());
    arguments.push_back(target);
    return arguments;
}

struct Figures {
    std::vector<double> engineTimes, toolTimes, engineCpu, toolCpu;
    long enginePeak = 0;
    long toolPeak = 0;
    bool ok = true;

    void Add(bool engineTurn, const RunResult& result)
    {
        ok = ok && result.ok;
        (engineTurn ? engineTimes : toolTimes).push_back(result.seconds);
        (engineTurn ? engineCpu : toolCpu).push_back(result.cpuSeconds);
        long& peak = engineTurn ? enginePeak : toolPeak;
        peak = std::max(peak, result.peakKiloBytes);
    }

    // Prints the row; true when the goal is met.
    bool Print(const char* name, double goal) const
    {
        if (!ok) {
            std::printf("%-22s failed to convert\n", name);
            return false;
        }
        const double engineMedian = Median(engineTimes);
        const double toolMedian = Median(toolTimes);
        const double ratio = engineMedian / toolMedian;
        std::printf("%-22s %11.3f %11.3f %7.3f %6.2f %10.3f %10.1f MB %10.1f MB\n", name, engineMedian, toolMedian, ratio,
            goal, Median(engineCpu) / Median(toolCpu), enginePeak / 1024.0, toolPeak / 1024.0);
        std::fflush(stdout);
        return ratio <= goal;
    }
};

// Whether to run the job: all when no names are given, else those whose name contains one.
bool Chosen(const std::string& name, const std::vector<std::string>& only)
{
    if (only.empty())
        return true;
    return std::any_of(only.begin(), only.end(), [&](const std::string& part) { return name.find(part) != std::string::npos; });
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int batchRuns = 1;
    std::string work = FW_BENCH_WORK_DIR;
    std::string engine = FW_ENGINE_PATH;
    std::vector<std::string> only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--batch-runs") == 0)
            batchRuns = std::max(0, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--work") == 0)
            work = argv[i + 1];
        else if (std::strcmp(argv[i], "--engine") == 0)
            engine = argv[i + 1];
        else if (std::strcmp(argv[i], "--only") == 0)
            only.push_back(argv[i + 1]);
    }
    fs::create_directories(work);
    for (const Source* source : { &kSource720p30, &kSource720p90, &kSource1080p30 })
        if (!MakeSource(work, *source))
            return 1;

    std::printf("engine: %s\nsources in %s: H.264 + AAC stereo, 30 fps\nruns per tool and job: %d\n\n", engine.c_str(),
        work.c_str(), runs);
    // The ratio of the median wall-clock times is the goal; the ratio of the median CPU times
    // shows whether a difference is the engine's or the machine's.
    std::printf("%-22s %11s %11s %7s %6s %10s %13s %13s\n", "job", "engine [s]", "ffmpeg [s]", "ratio", "goal",
        "cpu ratio", "engine peak", "ffmpeg peak");
    bool allMet = true;
    for (const Job& job : kJobs) {
        if (!Chosen(job.name, only))
            continue;
        const std::string source = work + "/" + job.source->name;
        const std::vector<std::string> engineArguments = EngineArguments(job, source, work + "/engine-out." + job.extension);
        const std::vector<std::string> toolArguments = ToolArguments(job, source, work + "/tool-out." + job.extension);
        Figures figures;
        for (int run = 0; run < runs && figures.ok; ++run) {
            // Alternate which goes first, so that neither always meets a warm or a cold cache.
            for (int turn = 0; turn < 2; ++turn) {
                const bool engineTurn = (run + turn) % 2 == 0;
                figures.Add(engineTurn, engineTurn ? RunProgram(engine, engineArguments) : RunProgram("ffmpeg", toolArguments));
            }
        }
        allMet = figures.Print(job.name, job.goal) && allMet;
    }

    if (batchRuns > 0 && Chosen("batch", only)) {
        // The batch converts copies of the 30-second source with the iPod settings.
        const Job batchJob { "batch", &kSource720p30, "m4v", kIpodEngine, kIpodTool, 1.0 };
        std::vector<std::vector<std::string>> engineCommands;
        std::vector<std::vector<std::string>> toolCommands;
        for (int file = 0; file < kBatchFiles; ++file) {
            const std::string name = work + "/batch-" + std::to_string(file);
            if (!fs::exists(name + ".mp4"))
                fs::copy_file(work + "/" + kSource720p30.name, name + ".mp4");
            engineCommands.push_back(EngineArguments(batchJob, name + ".mp4", name + "-engine.m4v"));
            toolCommands.push_back(ToolArguments(batchJob, name + ".mp4", name + "-tool.m4v"));
        }
        Figures figures;
        for (int run = 0; run < batchRuns && figures.ok; ++run)
            for (int turn = 0; turn < 2; ++turn) {
                const bool engineTurn = (run + turn) % 2 == 0;
                figures.Add(engineTurn,
                    engineTurn ? RunBatch(engine, engineCommands, kBatchAtOnce) : RunBatch("ffmpeg", toolCommands, 1));
            }
        std::printf("\nbatch: %d files of 30 s to iPod, the engine %d at a time, the tool one after another\n",
            kBatchFiles, kBatchAtOnce);
        figures.Print("batch", 1.0);
    }
    std::printf("\ngoal: every job within its ratio: %s\n", allMet ? "met" : "NOT met");
    return allMet ? 0 : 1;
}
