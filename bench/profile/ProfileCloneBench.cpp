// Measures what a conversion-list row pays for its profile copy: the time of one clone, the
// resident memory of many clones, and the time of loading a profile file and of building its
// engine option string.
#include "convert/profile/CArgOption.h"
#include "convert/profile/CProfileFromFile.h"

#include <wx/init.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The second number in /proc/self/statm is the resident set counted in pages, so 2560 pages of
// 4096 bytes come out as 10 MB. If the file cannot be read, both counts stay 0 and so does the
// result.
double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The average per operation. count must not be zero; the callers pass fixed counts or the clone
// count, which main keeps at 1 or more.
double MicrosecondsSince(Clock::time_point start, int count)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

// A profile file that sets every option of the table, most with a list of ten offered values.
std::string WriteFullProfile()
{
    // The process id in the name keeps two runs at the same time from overwriting each other's
    // file.
    const std::string path = "/tmp/fw-bench-profile-" + std::to_string(getpid()) + ".pf";
    std::ofstream out(path);
    out << "[Main]\nName=Every option\nFormat=mp4\nExtName=mp4\n[Parameter]\n";
    // The table ends with an entry whose name is null.
    for (int i = 0; arg_opt[i].name; ++i) {
        const std::string name = arg_opt[i].name;
        if (arg_opt[i].flags & ARGOPT_SWITCH) {
            out << name << "=0,False,False\n";
            continue;
        }
        if (name == "genre" || name == "t" || name == "ss") {
            out << name << "=0\n";   // the table's default and list
            continue;
        }
        // For an option called b the line reads b=0,,value-of-b{choice-0-of-b, and so on to
        // choice-9-of-b,value-of-b}: the ten choices, then the value itself as the last entry.
        out << name << "=0,,value-of-" << name << "{";
        for (int v = 0; v < 10; ++v)
            out << (v ? "," : "") << "choice-" << v << "-of-" << name;
        out << ",value-of-" << name << "}\n";
    }
    // The stream is closed and flushed as it goes out of scope here, so the caller can load the
    // finished file at once.
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    int clones = 10000;
    // The loop stops one short of the end so that argv[i + 1] exists; a trailing --clones without
    // a number is ignored. Text that is no number gives 0 and is raised to 1, because later steps
    // divide by the clone count.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--clones") == 0)
            clones = std::max(1, std::atoi(argv[i + 1]));
    }
    wxInitializer toolkit;
    const std::string path = WriteFullProfile();

    const int loads = 200;
    auto start = Clock::now();
    for (int i = 0; i < loads; ++i)
        CProfileFromFile loaded(wxString::FromUTF8(path));
    const double loadMicros = MicrosecondsSince(start, loads);

    CProfileFromFile profile(wxString::FromUTF8(path));
    // The file is gone before the clones are timed, so none of them can read it again by its path.
    std::remove(path.c_str());
    // A profile that lost options would be cheaper to clone and make the figures look too good, so
    // the run stops here.
    if (profile.GetOptionCount() != ARGOPT_COUNT) {
        std::fprintf(stderr, "the profile holds %zu options, not %d\n", profile.GetOptionCount(), ARGOPT_COUNT);
        return 1;
    }

    std::vector<std::unique_ptr<CProfile>> rows;
    // Reserved before the clock starts, so that growing the vector is not part of the clone time.
    rows.reserve(size_t(clones));
    const double residentBefore = ResidentMegabytes();
    start = Clock::now();
    for (int i = 0; i < clones; ++i)
        rows.emplace_back(profile.Clone());
    const double cloneMicros = MicrosecondsSince(start, clones);
    const double residentClones = ResidentMegabytes() - residentBefore;

    // What each row then does: a base name of its own and one edited value.
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->SetOutputBaseName(wxString::Format("source file number %zu", i));
        rows[i]->SetVal("ss", "00:00:10");
    }
    // Measured against the same baseline as before, so this figure includes the clones themselves
    // and not just the edits.
    const double residentEdited = ResidentMegabytes() - residentBefore;

    const int strings = 2000;
    start = Clock::now();
    size_t length = 0;
    // The index wraps round when there are fewer than 2000 clones. Adding up the lengths uses each
    // result and gives the average printed at the end.
    for (int i = 0; i < strings; ++i)
        length += rows[size_t(i) % rows.size()]->GetOptionString().length();
    const double optionStringMicros = MicrosecondsSince(start, strings);

    const bool timeOk = cloneMicros < 50.0;
    // The memory goal grows with the clone count: 100 MB for 10000 clones, 10 MB for 1000.
    const bool memoryOk = residentEdited < 100.0 * clones / 10000.0;
    std::printf("Profile of %d options (one file read per load)\n", ARGOPT_COUNT);
    std::printf("  load of the .pf file:              %8.1f us\n", loadMicros);
    std::printf("  clone:                             %8.2f us   goal < 50 us        %s\n", cloneMicros, timeOk ? "met" : "MISSED");
    std::printf("  resident memory of %d clones:   %8.1f MB\n", clones, residentClones);
    std::printf("    after a base name and an edit:   %8.1f MB   goal < %.0f MB      %s\n", residentEdited,
                100.0 * clones / 10000.0, memoryOk ? "met" : "MISSED");
    std::printf("    per clone:                       %8.0f bytes\n", residentEdited * 1024 * 1024 / clones);
    std::printf("  engine option string:              %8.1f us  (%zu characters)\n", optionStringMicros, length / strings);
    return timeOk && memoryOk ? 0 : 1;
}
