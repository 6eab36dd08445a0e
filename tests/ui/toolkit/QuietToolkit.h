#pragma once
// What the toolkit tests need beyond the main-window fixture: a window manager on the test's own
// display (GTK complains about undersized widgets only when one runs), the windows it manages,
// and GTK's messages on standard error.
#include <string>
#include <sys/types.h>
#include <vector>

namespace quiettest {

// openbox on the test's display, from Start until Stop (or destruction).
class WindowManager {
public:
    ~WindowManager();
    // False, with the reason in `why`, when openbox is not installed or did not take the screen.
    bool Start(std::string& why);
    void Stop();
    // How many top-level windows of this process the manager has framed (it lists them and has
    // told them the size of their frame).
    int FramedWindowsOfThisProcess() const;

private:
    pid_t m_pid = -1;
};

// Standard error of this process, gathered in a file from construction until Stop.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    // Restores standard error and returns what was written meanwhile (once).
    std::string Stop();

private:
    int m_saved = -1;
    std::string m_path;
};

// The lines of `text` in which GTK, GDK or GLib report a critical condition or a warning.
std::vector<std::string> ToolkitMessages(const std::string& text);

// Runs queued events until the window manager has framed `count` top-level windows of this
// process, then a little longer for the toolkit to handle what the manager told it. False when
// that did not happen within the budget.
bool WaitUntilFramed(const WindowManager& manager, int count);

} // namespace quiettest
