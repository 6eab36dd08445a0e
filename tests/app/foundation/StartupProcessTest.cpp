// Starts the real application against a copy of the build's bundle, from a working directory
// elsewhere, and checks what start-up wrote to config.ini. Needs a display (Xvfb in CI).
#include "FoundationTestSupport.h"
#include "support/Waiting.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace fwtest;
namespace fs = std::filesystem;

namespace {

struct StartCase {
    const char* name;
    const char* config;        // config.ini written into the bundle before the start
    bool throughLink;          // start through a symbolic link in the other working directory
    const char* language;      // what start-up must write back
};

class RunningApp {
public:
    RunningApp(const std::string& executable, const std::string& workingDir)
    {
        m_pid = fork();
        if (m_pid == 0) {
            if (chdir(workingDir.c_str()) != 0)
                _exit(126);
            // A fixed system language: "C" reads as English.
            setenv("LC_ALL", "C", 1);
            setenv("LANG", "C", 1);
            // An argv[0] of another name: the application must name itself after its executable,
            // and toolkit windows without a title of their own (which take this name) cannot be
            // mistaken for the main window.
            execl(executable.c_str(), "fw-start-test", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RunningApp() { Stop(); }

    // -1 while it runs, else its wait status.
    int Status()
    {
        if (m_pid > 0 && m_status == -1) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                m_status = status;
        }
        return m_status;
    }

    void Stop()
    {
        if (m_pid <= 0 || Status() != -1)
            return;
        kill(m_pid, SIGTERM);
        WaitUntil([this] { return Status() != -1; }, std::chrono::seconds(5), std::chrono::milliseconds(50));
        if (Status() == -1) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// A private copy of the bundle. The executables are hard links where the file system allows
// (the start-up finds its bundle from the executable's own path, so a symbolic link would
// lead back to the build's bundle); everything else is copied, so the test may change it.
void CopyBundle(const std::string& from, const std::string& to)
{
    fs::create_directories(to + "/Contents");
    for (const auto& entry : fs::directory_iterator(from + "/Contents")) {
        if (entry.path().filename() != "MacOS")
            fs::copy(entry.path(), to + "/Contents/" + entry.path().filename().string(),
                     fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    fs::create_directories(to + "/Contents/MacOS");
    for (const auto& entry : fs::directory_iterator(from + "/Contents/MacOS")) {
        const fs::path target = to + "/Contents/MacOS/" + entry.path().filename().string();
        std::error_code linkError;
        fs::create_hard_link(entry.path(), target, linkError);
        if (linkError)
            fs::copy(entry.path(), target, fs::copy_options::recursive);
    }
}

TEST(StartupProcessTest, StartsFromAnyFolderAndWritesTheLanguageInUse)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    const std::string built = BundleDir();
    ASSERT_TRUE(fs::exists(built + "/Contents/MacOS/Framewell")) << "no application in " << built;

    const StartCase cases[] = {
        {"fresh settings", "[Application]\nPackage=Framewell\n", false, "English"},
        {"configured language", "[Preferences]\nlanguage=Germ\nWinX=7\n", false, "German"},
        {"through a link, configured with a region", "[Preferences]\nlanguage=German (Austria)\n", true, "German"},
    };
    int index = 0;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = ScratchDir("startup-process-" + std::to_string(index++));
        const std::string bundle = root + "/Framewell.app";
        CopyBundle(built, bundle);
        const std::string config = bundle + "/Contents/Resources/config.ini";
        WriteTextFile(config, c.config);
        const std::string elsewhere = root + "/elsewhere";
        fs::create_directories(elsewhere);
        std::string executable = bundle + "/Contents/MacOS/Framewell";
        if (c.throughLink) {
            fs::create_symlink(executable, elsewhere + "/launcher");
            executable = elsewhere + "/launcher";
        }

        RunningApp app(executable, elsewhere);
        ASSERT_TRUE(app.Started());
        // Start-up has chosen the language once config.ini names the expected one (before that it
        // may add the shipped product keys the file lacks, keeping the language it names).
        std::string written;
        const std::string expectedLine = std::string("language=") + c.language + "\n";
        WaitUntil([&] {
            written = ReadTextFile(config);
            return app.Status() != -1 || written.find(expectedLine) != std::string::npos;
        }, std::chrono::seconds(30), std::chrono::milliseconds(100));
        // The main window shows, titled with the display name (the application name here).
        bool windowShown = false;
        const std::string findWindow = "xdotool search --all --onlyvisible --pid " + std::to_string(app.Pid()) +
                                       " --name '^Framewell$' >/dev/null 2>&1";
        WaitUntil([&] {
            windowShown = RunShell(findWindow) == 0;
            return windowShown || app.Status() != -1;
        }, std::chrono::seconds(30), std::chrono::milliseconds(200));
        const int status = app.Status();
        app.Stop();

        EXPECT_TRUE(windowShown) << "no visible window titled \"Framewell\"";
        EXPECT_EQ(status, -1) << "the application ended early (wait status " << status << ")";
        EXPECT_NE(written.find(std::string("language=") + c.language + "\n"), std::string::npos) << written;
        if (std::string(c.config).find("WinX=7") != std::string::npos) {
            EXPECT_NE(written.find("WinX=7"), std::string::npos) << "other settings are kept: " << written;
        }
        EXPECT_FALSE(fs::exists(elsewhere + "/Framewell.app")) << "nothing is written relative to the start folder";
    }
}

// How many visible windows of the process have a title matching `pattern` (xdotool's).
int CountWindows(pid_t pid, const std::string& pattern)
{
    const std::string list = ScratchDir("startup-windows") + "/list";
    RunShell("xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" + pattern + "' > '" + list +
             "' 2>/dev/null");
    const std::string text = ReadTextFile(list);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The real application over a damaged settings file and over one it cannot write: the first is
// put aside and the shipped contents come back, and each is told in one message box (titled
// with the display name, beside the main window), never in the toolkit's raw error boxes.
TEST(StartupProcessTest, DamagedOrUnwritableSettingsAreToldOnce)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    const std::string built = BundleDir();
    ASSERT_TRUE(fs::exists(built + "/Contents/MacOS/Framewell")) << "no application in " << built;
    ASSERT_TRUE(fs::exists(built + "/Contents/Resources/config.default.ini")) << "the bundle ships no copy of its settings";

    enum class Damage { Empty, Garbage, Unwritable };
    const struct {
        const char* name;
        Damage damage;
    } cases[] = {
        {"empty", Damage::Empty},
        {"garbage with a broken section line", Damage::Garbage},
        {"unwritable", Damage::Unwritable},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string root = ScratchDir("startup-damaged-" + std::to_string(index++));
        const std::string bundle = root + "/Framewell.app";
        CopyBundle(built, bundle);
        const std::string resources = bundle + "/Contents/Resources";
        const std::string config = resources + "/config.ini";
        const std::string damaged = c.damage == Damage::Garbage ? "\x01\x02 garbage\n[Preferences\nWinX=3\n" : "";
        bool immutable = false;
        if (c.damage == Damage::Unwritable) {
            WriteTextFile(config, ReadTextFile(resources + "/config.default.ini") + "[Preferences]\nlanguage=English\n");
            // Immutable where the file system and the rights allow; else a folder in the file's
            // place, which no one, root included, can replace by a file.
            immutable = RunShell("chattr +i '" + config + "' 2>/dev/null") == 0 &&
                        RunShell("sh -c 'echo >> \"" + config + "\"' 2>/dev/null") != 0;
            if (!immutable) {
                RunShell("chattr -i '" + config + "' 2>/dev/null");
                fs::remove(config);
                fs::create_directories(config);
            }
        } else {
            WriteTextFile(config, damaged);
        }

        RunningApp app(bundle + "/Contents/MacOS/Framewell", root);
        ASSERT_TRUE(app.Started());
        // The main window and one message box, both titled with the display name.
        WaitUntil([&] { return CountWindows(app.Pid(), "^Framewell$") >= 2 || app.Status() != -1; },
                  std::chrono::seconds(30), std::chrono::milliseconds(200));
        // The toolkit's own error boxes ("Framewell Error") would come at the same idle time:
        // give them the chance to show.
        const bool rawError = WaitUntil([&] { return CountWindows(app.Pid(), "Error") > 0; }, std::chrono::seconds(2),
                                        std::chrono::milliseconds(200));
        const int shown = CountWindows(app.Pid(), "^Framewell$");
        const int status = app.Status();
        app.Stop();
        if (immutable)
            RunShell("chattr -i '" + config + "'");

        EXPECT_EQ(status, -1) << "the application ended early (wait status " << status << ")";
        EXPECT_EQ(shown, 2) << "the main window and one message";
        EXPECT_FALSE(rawError) << "the toolkit's own error box showed";
        if (c.damage != Damage::Unwritable) {
            const std::string written = ReadTextFile(config);
            EXPECT_NE(written.find("[Quellspan]"), std::string::npos) << written;
            EXPECT_NE(written.find("language=English"), std::string::npos) << written;
            int kept = 0;
            for (const auto& entry : fs::directory_iterator(resources)) {
                if (entry.path().filename().string().rfind("config.ini.damaged-", 0) == 0) {
                    ++kept;
                    EXPECT_EQ(ReadTextFile(entry.path().string()), damaged);
                }
            }
            EXPECT_EQ(kept, 1) << "the damaged file is kept beside";
        }
    }
}

} // namespace
