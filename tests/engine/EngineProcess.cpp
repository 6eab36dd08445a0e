/*
 * Runs a program as a child process by fork and exec, with its two output streams sent to files
 * that are read back whole on request. Start sets the file paths and the process id that the other
 * calls depend on, so it comes first; Wait collects the child and forgets the id, after which
 * State finds nothing. Run joins the two for the engine itself.
 */
#include "engine/EngineProcess.h"

#include "support/TestEnv.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fwtest {

namespace {
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A quote counts only at the start of a word; the words after it are joined by single spaces up to
// one that ends in a quote. So -t "a b" 1 is read as -t, "a, b" and 1 and gives three arguments:
// -t, a b and 1.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        if (word.front() != '"') {
            words.push_back(word);
            continue;
        }
        std::string joined = word.substr(1);
        for (std::string more; (joined.empty() || joined.back() != '"') && stream >> more;)
            joined += " " + more;
        if (!joined.empty() && joined.back() == '"')
            joined.pop_back();
        words.push_back(joined);
    }
    return words;
}
} // namespace

std::string EngineProcess::EnginePath() { return BundleDir() + "/Contents/MacOS/tezo"; }

std::vector<std::string> EngineProcess::FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "engine.stdout" && name != "engine.stderr")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool EngineProcess::Start(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputDir)
{
    m_stdoutPath = outputDir + "/engine.stdout";
    m_stderrPath = outputDir + "/engine.stderr";
    // Emptied here, not in the child: a caller that reads them right after the start must not
    // see an earlier run's lines.
    std::ofstream(m_stdoutPath, std::ios::trunc);
    std::ofstream(m_stderrPath, std::ios::trunc);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid < 0)
        return false;
    if (m_pid == 0) {
        const int out = open(m_stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(m_stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (!m_workingDir.empty() && chdir(m_workingDir.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        // _exit, not exit: the child must not run the parent's exit handlers or flush its copied
        // buffers. A program that cannot be executed shows as code 127 from Wait, while Start
        // returns true.
        _exit(127);
    }
    return true;
}

int EngineProcess::Wait()
{
    int status = 0;
    // Without the check, an id of -1 would make waitpid take any child.
    if (m_pid <= 0 || waitpid(m_pid, &status, 0) != m_pid)
        return -1000;
    m_pid = -1;
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child ended by SIGTERM (15) gives -15, apart from the exit codes 0 to 255.
    return WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

char EngineProcess::State() const
{
    const std::string stat = ReadFile("/proc/" + std::to_string(m_pid) + "/stat");
    // The program's name stands in parentheses and may hold some itself, so the last one counts:
    // in "12 (a) b) S 1" the state is the S two places after it.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
}

std::string EngineProcess::Stdout() const { return ReadFile(m_stdoutPath); }
std::string EngineProcess::Stderr() const { return ReadFile(m_stderrPath); }

std::vector<std::string> EngineProcess::ConversionArguments(const std::string& options, const std::string& source,
    const std::string& after, const std::string& target)
{
    std::vector<std::string> arguments = { "-@", "-y" };
    for (const std::string& word : SplitWords(options))
        arguments.push_back(word);
    arguments.push_back("-i");
    arguments.push_back(source);
    for (const std::string& word : SplitWords(after))
        arguments.push_back(word);
    arguments.push_back(target);
    return arguments;
}

int EngineProcess::Run(const std::vector<std::string>& arguments, const std::string& outputDir, EngineProcess* process)
{
    EngineProcess local;
    EngineProcess& engine = process ? *process : local;
    if (!engine.Start(EnginePath(), arguments, outputDir))
        return -1000;
    return engine.Wait();
}

} // namespace fwtest
