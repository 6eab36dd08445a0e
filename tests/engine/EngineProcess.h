#pragma once
// Runs the tezo program as a child with its output captured in files, for tests and benchmarks.

#include <string>
#include <sys/types.h>
#include <vector>

namespace fwtest {

class EngineProcess {
public:
    // The engine of the build's bundle.
    static std::string EnginePath();

    // The folder the next Start runs the program in (default: this process's working folder).
    void SetWorkingDir(const std::string& folder) { m_workingDir = folder; }

    // Starts `program` with `arguments` (no shell: every argument arrives as it stands);
    // standard output and error go to files in `outputDir`. Returns false when it could not start.
    bool Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputDir);
    // Waits for the end: the exit code, or minus the signal number that ended it.
    int Wait();
    pid_t Pid() const { return m_pid; }
    // The process state letter from /proc ('R', 'S', 'T' for stopped...), or 0.
    char State() const;

    std::string Stdout() const;
    std::string Stderr() const;

    // The application's command line for a conversion, without the program: "-@ -y", `options`,
    // "-i" and the source, `after` (-f, -r...), the target last. Options are split at blanks as the
    // runner splits them: a quoted value is one argument, without its quotes.
    static std::vector<std::string> ConversionArguments(const std::string& options, const std::string& source,
        const std::string& after, const std::string& target);

    // Start, wait and return the exit code in one go.
    static int Run(const std::vector<std::string>& arguments, const std::string& outputDir, EngineProcess* process = nullptr);

    // The names in `folder`, sorted, other than the engine's captured output kept there.
    static std::vector<std::string> FolderEntries(const std::string& folder);

private:
    pid_t m_pid = -1;
    std::string m_workingDir;
    std::string m_stdoutPath;
    std::string m_stderrPath;
};

} // namespace fwtest
