// firstshown: how long a program takes from its start to its first picture on the X display.
//
// Starts the command, watches the display for the windows it maps and reads their pixels every
// millisecond; the first picture is the first time the middle of a mapped window is not of one colour
// (a window that shows only its background, or bars round an empty middle, has shown nothing yet).
// Prints three times in milliseconds from the fork: the first window mapped, the first colour drawn
// in it anywhere (bars, a background) and the first picture; then ends the program (it is asked
// first, then made to). Prints "none" when no picture shows within the time allowed.
//
// Usage: firstshown SECONDS COMMAND [ARGUMENTS...]
// Built by bench/wholegame.sh: cc -O2 -o firstshown bench/firstshown.c -lX11
#define _DEFAULT_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 64 };

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int ignoreErrors(Display* display, XErrorEvent* error) {
    (void)display, (void)error; // a window may go between its map and its reading
    return 0;
}

// True when a part of the window holds more than one colour: its middle half in both directions
// (middle true), or the whole window.
static int showsSomething(Display* display, Window window, int middle) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
        attributes.width < 8 || attributes.height < 8)
        return 0;
    int w = middle ? attributes.width / 2 : attributes.width,
        h = middle ? attributes.height / 2 : attributes.height;
    int x = middle ? attributes.width / 4 : 0, y = middle ? attributes.height / 4 : 0;
    XImage* image = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    unsigned long first = XGetPixel(image, 0, 0);
    int varied = 0;
    for (int row = 0; row < h && !varied; row += 2)
        for (int column = 0; column < w; column += 2)
            if (XGetPixel(image, column, row) != first) {
                varied = 1;
                break;
            }
    XDestroyImage(image);
    return varied;
}

static void endProgram(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, NULL, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL); // a program that asks before it quits
    waitpid(child, NULL, 0);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: firstshown SECONDS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    double allowedMs = atof(argv[1]) * 1e3;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "firstshown: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    double start = nowMs();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    Window windows[kMaxWindows];
    int count = 0;
    double mapped = -1, drawn = -1, shown = -1;
    while (shown < 0 && nowMs() - start < allowedMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && count < kMaxWindows) {
                windows[count++] = event.xmap.window;
                if (mapped < 0)
                    mapped = nowMs() - start;
            }
        }
        for (int i = 0; i < count && shown < 0; ++i) {
            if (drawn < 0 && showsSomething(display, windows[i], 0))
                drawn = nowMs() - start;
            if (drawn >= 0 && showsSomething(display, windows[i], 1))
                shown = nowMs() - start;
        }
        if (waitpid(child, NULL, WNOHANG) == child)
            break;
        if (shown < 0)
            usleep(1000);
    }
    if (shown >= 0)
        printf("%.1f %.1f %.1f\n", mapped, drawn, shown);
    else
        printf("none\n");
    endProgram(child);
    XCloseDisplay(display);
    return 0;
}
