// A small X client for the tests: one window with the title given as the
// first argument, which writes what it receives to standard output, a line
// each, flushed at once:
//   ready <window id>                  mapped and listening
//   focus in                           it got the keyboard
//   key <key name>\t<modifier state>\t<text>
//   button press|release <n> <x> <y>  in window coordinates
// It ends when its standard input closes or the window is closed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* title = argc > 1 ? argv[1] : "recorder";
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(dpy);
    const Window w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 100, 100, 400, 300, 0,
                                         BlackPixel(dpy, screen), WhitePixel(dpy, screen));
    XStoreName(dpy, w, title);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), int(std::strlen(title)));
    XSelectInput(dpy, w, KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask | FocusChangeMask);
    XMapWindow(dpy, w);
    XFlush(dpy);

    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify) {
                std::printf("ready %lu\n", static_cast<unsigned long>(w));
            } else if (e.type == FocusIn) {
                std::printf("focus in\n");
            } else if (e.type == KeyPress) {
                char text[32] = {};
                KeySym sym = 0;
                const int n = XLookupString(&e.xkey, text, sizeof text - 1, &sym, nullptr);
                // control characters written as \xNN, so a line stays a line
                char shown[4 * sizeof text] = {};
                for (int i = 0, o = 0; i < n; ++i) {
                    const unsigned char c = static_cast<unsigned char>(text[i]);
                    o += c < 0x20 || c == 0x7f ? std::snprintf(shown + o, 5, "\\x%02x", c)
                                               : std::snprintf(shown + o, 2, "%c", c);
                }
                const char* name = XKeysymToString(XLookupKeysym(&e.xkey, 0));
                std::printf("key %s\t%u\t%s\n", name ? name : "?", e.xkey.state, shown);
            } else if (e.type == ButtonPress || e.type == ButtonRelease) {
                std::printf("button %s %u %d %d\n", e.type == ButtonPress ? "press" : "release", e.xbutton.button,
                            e.xbutton.x, e.xbutton.y);
            } else if (e.type == DestroyNotify) {
                return 0;
            }
            std::fflush(stdout);
        }
        if (poll(fds, 2, -1) < 0)
            return 1;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buf[64];
            if (read(STDIN_FILENO, buf, sizeof buf) <= 0)
                return 0;
        }
    }
}
