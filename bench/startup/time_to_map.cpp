// Launches a program and prints, in microseconds, the time from the launch to the
// moment its first top-level window is mapped on the X display.
// Usage: time-to-map [--name TITLE] PROGRAM [ARGS...]   (DISPLAY must name the server)
// Without --name the first top-level window mapped counts, unless it is override-redirect
// (a menu, a tooltip). With it, the first one titled TITLE counts, override-redirect or
// not: Wine maps the windows it frames itself (no window manager) override-redirect,
// and maps others (its desktop's) before the program's own.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The window's title: _NET_WM_NAME (UTF-8) where set, WM_NAME otherwise.
std::string TitleOf(Display* display, Window window)
{
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False), utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
        if (!title.empty())
            return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; } // a window may go before it is asked about

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const char* wanted = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--name") == 0) {
        wanted = argv[2];
        first = 3;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: time-to-map [--name TITLE] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "time-to-map: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // What the program says is not part of the measurement.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execvp(argv[first], argv + first);
        _exit(127);
    }
    if (child < 0) {
        std::perror("time-to-map: fork");
        return 1;
    }

    // Without a window manager, a program's top-level windows are children of the root.
    // A window mapped before its title is set is watched until the title comes.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root) {
            if (!wanted) {
                if (!event.xmap.override_redirect)
                    break;
                continue;
            }
            XSelectInput(display, event.xmap.window, PropertyChangeMask);
            if (TitleOf(display, event.xmap.window) == wanted)
                break;
        } else if (event.type == PropertyNotify && wanted && TitleOf(display, event.xproperty.window) == wanted) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xproperty.window, &attributes) &&
                attributes.map_state == IsViewable)
                break;
        }
    }
    auto mapped = std::chrono::steady_clock::now();

    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);

    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(mapped - start).count()));
    return 0;
}
