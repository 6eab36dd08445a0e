// A stand-in for the converter engine: runs the actions given as arguments, in order.
//   out:TEXT      TEXT and a line feed on standard output     err:TEXT   the same on standard error
//   outraw:TEXT   TEXT as it is, with \r and \n written as escapes in TEXT (no line end added)
//   outlen:N      a line of N letters on standard output
//   errlines:N    N lines "|Error>>> line I" on standard error
//   flooderr:N    N bytes of error lines on standard error, in one go
//   floodout:N    N bytes of status lines on standard output, in one go
//   sleep:MS      sleep MS milliseconds                        exit:CODE  exit with CODE
//   raise:SIG     kill itself with signal SIG
//   pidfile:PATH  write its pid to PATH                        waitfile:PATH  wait until PATH exists
//   record:PATH   write every following argument to PATH, each ended by a NUL byte, and exit 0
//   onterm:MS     from now on, SIGTERM makes it finish as the engine does: the status line
//                 "finishing", MS milliseconds of work, the line "finished", exit 2
//   ignoreterm    from now on, SIGTERM is ignored (an engine that never finishes)
// Anything else is an error (exit 90). Without an exit action it exits 0.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

void WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            std::exit(91);
        done += static_cast<size_t>(n);
    }
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            out += c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Lines(const char* prefix, size_t bytes)
{
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += std::string(prefix) + std::to_string(i) + "\n";
    return text;
}

// What SIGTERM costs under "onterm:MS": only async-signal-safe calls in the handler.
timespec g_finishTime {};

void WriteRaw(const char* text, size_t length)
{
    const ssize_t written = write(1, text, length);
    (void)written;
}

void FinishOnTerm(int)
{
    static const char finishing[] = "finishing\n";
    static const char finished[] = "finished\n";
    WriteRaw(finishing, sizeof finishing - 1);
    timespec left = g_finishTime;
    while (nanosleep(&left, &left) != 0) {
    }
    WriteRaw(finished, sizeof finished - 1);
    _exit(2);
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The runner starts engines with the stop signals blocked; the real engine unblocks them once
    // its handlers stand, and so does this one before it acts.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigprocmask(SIG_UNBLOCK, &stopSignals, nullptr);
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
        const size_t colon = action.find(':');
        const std::string name = action.substr(0, colon);
        const std::string value = colon == std::string::npos ? "" : action.substr(colon + 1);
        if (name == "out") {
            WriteAll(1, value + "\n");
        } else if (name == "err") {
            WriteAll(2, value + "\n");
        } else if (name == "outraw") {
            WriteAll(1, Unescape(value));
        } else if (name == "outlen") {
            WriteAll(1, std::string(std::stoul(value), 'x') + "\n");
        } else if (name == "errlines") {
            for (int n = 1; n <= std::stoi(value); ++n)
                WriteAll(2, "|Error>>> line " + std::to_string(n) + "\n");
        } else if (name == "flooderr") {
            WriteAll(2, Lines("|Warning>>> flood ", std::stoul(value)));
        } else if (name == "floodout") {
            WriteAll(1, Lines("status ", std::stoul(value)));
        } else if (name == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(value)));
        } else if (name == "exit") {
            return std::stoi(value);
        } else if (name == "raise") {
            raise(std::stoi(value));
            return 92;
        } else if (name == "pidfile") {
            {
                std::ofstream(value + ".part") << getpid() << "\n";
            }
            std::rename((value + ".part").c_str(), value.c_str());  // readers see the whole pid
        } else if (name == "waitfile") {
            while (!Exists(value))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } else if (name == "onterm") {
            const long milliseconds = std::stol(value);
            g_finishTime.tv_sec = milliseconds / 1000;
            g_finishTime.tv_nsec = milliseconds % 1000 * 1000000;
            std::signal(SIGTERM, FinishOnTerm);
        } else if (name == "ignoreterm") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (name == "record") {
            std::ofstream file(value, std::ios::binary);
            for (int k = i + 1; k < argc; ++k)
                file << argv[k] << '\0';
            return 0;
        } else {
            WriteAll(2, "|Error>>> unknown action " + action + "\n");
            return 90;
        }
    }
    return 0;
}
