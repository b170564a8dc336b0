// Launches a program and prints, in microseconds, the time from the launch to
// the moment its first top-level window is mapped on the X display.
// Usage: time-to-map PROGRAM [ARGS...]   (DISPLAY must name the server)

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: time-to-map PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "time-to-map: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // What the program says is not part of the measurement.
        freopen("/dev/null", "w", stderr);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    if (child < 0) {
        std::perror("time-to-map: fork");
        return 1;
    }

    // Without a window manager, a program's top-level windows are children of the root.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect)
            break;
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
