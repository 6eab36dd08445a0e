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

// A top-level window of this process as the window manager shows it: its X window and the
// rectangle of its inside (without the manager's frame) on the screen.
struct ManagedWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int CentreX() const { return x + width / 2; }
    int CentreY() const { return y + height / 2; }
};
// The windows of this process the manager lists, in the order it took them.
std::vector<ManagedWindow> ManagedWindowsOfThisProcess();
// Asks the window `id` to close, as the close box of its frame does.
void CloseThroughWindowManager(unsigned long id);
// The colour (0xRRGGBB) of one pixel of the window `id`, at (x, y) of its inside; -1 when it
// cannot be read.
long PixelOf(unsigned long id, int x, int y);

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
