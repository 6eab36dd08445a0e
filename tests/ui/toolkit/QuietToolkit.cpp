/*
 * Runs openbox for the tests, asks the X server which of this process's windows it manages and
 * where they stand, and filters toolkit messages out of captured stderr. WindowManager::Start has
 * to succeed first, because the window lists come from properties the manager keeps on the root
 * window. The functions that talk to the display open a short connection of their own and return
 * an empty, zero or -1 result when there is none. Text from StderrCapture::Stop can be passed to
 * ToolkitMessages.
 */
#include "QuietToolkit.h"
#include "support/TestEnv.h"
#include "support/WxPump.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quiettest {

namespace {

constexpr int kWindowManagerBudgetMs = 30000;
constexpr int kFramingBudgetMs = 30000;
constexpr int kAfterFramingMs = 300;   // the toolkit handles the manager's notices meanwhile

// A connection of our own to the test's display, for reading the manager's properties.
class XConnection {
public:
    // The display is null when it cannot be opened. Property does not check for that, so callers
    // test get() first.
    XConnection() : m_display(XOpenDisplay(nullptr)) {}
    ~XConnection()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    Display* get() const { return m_display; }

    // The 32-bit items of a property (window ids, cardinals); empty when it is not set.
    std::vector<unsigned long> Property(Window window, const char* name) const
    {
        std::vector<unsigned long> items;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(m_display, name, False);
        // The length counts 32-bit units, so at most 4096 items are read.
        if (XGetWindowProperty(m_display, window, atom, 0, 4096, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            // Xlib hands out format 32 items as C longs, 8 bytes each on 64-bit Linux, so the cast
            // must not be to a 32-bit type.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        // Freed outside the branch above, as data can also be set when the format is not 32.
        if (data)
            XFree(data);
        return items;
    }

private:
    Display* m_display;
};

bool OpenboxInstalled()
{
    return fwtest::RunShell("command -v openbox >/dev/null 2>&1") == 0;
}

} // namespace

WindowManager::~WindowManager()
{
    Stop();
}

bool WindowManager::Start(std::string& why)
{
    if (!OpenboxInstalled()) {
        why = "openbox is not installed (scripts/install-deps.sh installs it): GTK reports undersized "
              "widgets only under a window manager";
        return false;
    }
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its notices about menus and themes are not ours to check.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Returns an error number instead of setting errno, and the pid is unspecified on failure,
    // hence the reset to -1 below.
    const int failed = posix_spawnp(&m_pid, "openbox", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        m_pid = -1;
        why = "openbox could not be started";
        return false;
    }
    XConnection x;
    // A successful spawn only means that the process exists. The manager is ready once it has set
    // this property on the root window.
    const bool running = x.get() && fwtest::PumpUntil([&x] {
        return !x.Property(DefaultRootWindow(x.get()), "_NET_SUPPORTING_WM_CHECK").empty();
    }, kWindowManagerBudgetMs);
    if (!running) {
        why = "openbox did not take the screen";
        Stop();
        return false;
    }
    return true;
}

void WindowManager::Stop()
{
    // Guards the kill below: a pid of -1 would signal every process we may signal, and 0 our own
    // process group.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // Blocks until openbox has ended and reaps it, so no zombie remains.
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

int WindowManager::FramedWindowsOfThisProcess() const
{
    XConnection x;
    if (!x.get())
        return 0;
    int framed = 0;
    for (unsigned long client : x.Property(DefaultRootWindow(x.get()), "_NET_CLIENT_LIST")) {
        const std::vector<unsigned long> pid = x.Property(client, "_NET_WM_PID");
        const bool ours = !pid.empty() && static_cast<pid_t>(pid.front()) == getpid();
        // The property holds the left, right, top and bottom border widths, so four items mean the
        // window has its frame.
        if (ours && x.Property(client, "_NET_FRAME_EXTENTS").size() == 4)
            ++framed;
    }
    return framed;
}

std::vector<ManagedWindow> ManagedWindowsOfThisProcess()
{
    std::vector<ManagedWindow> windows;
    XConnection x;
    if (!x.get())
        return windows;
    const Window root = DefaultRootWindow(x.get());
    // The list runs from the oldest window to the newest. Callers rely on this when they take the
    // front as the main window and search from the back for a dialog.
    for (unsigned long client : x.Property(root, "_NET_CLIENT_LIST")) {
        const std::vector<unsigned long> pid = x.Property(client, "_NET_WM_PID");
        if (pid.empty() || static_cast<pid_t>(pid.front()) != getpid())
            continue;
        XWindowAttributes attributes;
        Window child = None;
        ManagedWindow window;
        window.id = client;
        // The attributes give a position relative to the parent, which is the manager's frame once
        // there is one. Translating the client's 0,0 to the root gives the screen position of the
        // client area, without title bar or borders.
        if (!XGetWindowAttributes(x.get(), client, &attributes) ||
            !XTranslateCoordinates(x.get(), client, root, 0, 0, &window.x, &window.y, &child))
            continue;
        window.width = attributes.width;
        window.height = attributes.height;
        windows.push_back(window);
    }
    return windows;
}

void CloseThroughWindowManager(unsigned long id)
{
    XConnection x;
    if (!x.get())
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The same request a manager sends for its close box, so the toolkit handles it as a user
    // closing the window.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.get(), id, False, NoEventMask, &event);
    XFlush(x.get());
}

long PixelOf(unsigned long id, int px, int py)
{
    XConnection x;
    if (!x.get())
        return -1;
    XImage* image = XGetImage(x.get(), id, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return -1;
    // Keeps the low 24 bits, so a 32-bit pixel loses its alpha: 0xff202020 becomes 0x202020.
    const long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
    return pixel;
}

StderrCapture::StderrCapture()
{
    char path[] = "/tmp/fw-stderr-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0)
        return;
    m_path = path;
    // Text buffered so far must go to the old stderr, not into the capture.
    std::fflush(stderr);
    // Must come before dup2, which closes the original descriptor 2.
    m_saved = dup(2);
    dup2(file, 2);
    close(file);
}

StderrCapture::~StderrCapture()
{
    Stop();
}

std::string StderrCapture::Stop()
{
    if (m_saved < 0)
        return std::string();
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    // Makes a second call, such as the destructor's, return an empty string.
    m_saved = -1;
    std::ifstream in(m_path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(m_path.c_str());
    // Whatever was captured still reaches the test's own output.
    std::fputs(text.str().c_str(), stderr);
    return text.str();
}

std::vector<std::string> ToolkitMessages(const std::string& text)
{
    std::vector<std::string> messages;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool toolkit = line.find("Gtk-") != std::string::npos || line.find("Gdk-") != std::string::npos ||
                             line.find("GLib-") != std::string::npos;
        const bool serious = line.find("CRITICAL") != std::string::npos || line.find("WARNING") != std::string::npos;
        // Needs both marks: a line with "Gtk-WARNING" or "GLib-GObject-CRITICAL" is kept, one with
        // only "Gtk-Message" is dropped.
        if (toolkit && serious)
            messages.push_back(line);
    }
    return messages;
}

bool WaitUntilFramed(const WindowManager& manager, int count)
{
    const bool framed =
        fwtest::PumpUntil([&manager, count] { return manager.FramedWindowsOfThisProcess() >= count; }, kFramingBudgetMs);
    // Pumps after a timeout as well; the result is the one taken before.
    fwtest::PumpEvents(kAfterFramingMs);
    return framed;
}

} // namespace quiettest
