// A hostile X client for the end-to-end tests: it sends the program events that only the X
// server or the program's own requests should cause, and floods it, as any client on the display
// may.
//
//   x11_forge configure WINDOW WIDTH HEIGHT   a send_event ConfigureNotify of that size
//   x11_forge destroy WINDOW                  a send_event DestroyNotify
//   x11_forge unmap WINDOW                    a send_event UnmapNotify
//   x11_forge selection WINDOW PROPERTY       a SelectionNotify for XdndSelection naming PROPERTY
//   x11_forge messages WINDOW COUNT           COUNT ClientMessages of a type nobody knows
//   x11_forge resources BYTES APPENDS         RESOURCE_MANAGER of BYTES junk lines (its Xft.dpi
//                                             kept), then APPENDS one-line appends
//   x11_forge delete WINDOW                   WM_DELETE_WINDOW, as a window manager asks a close
//   x11_forge keymaps COUNT                   COUNT changes of the keyboard mapping (the highest
//                                             keycode's keysyms, put back at the end), each a
//                                             MappingNotify to every client
//
// Exit status 0 once everything was sent, 2 on bad usage or no display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// With no event mask the event goes to the client that created the window, the program alone:
// the window manager, which watches the same window, is left out of it.
void send(Display* d, ::Window to, XEvent& event) {
    event.xany.display = d;
    XSendEvent(d, to, False, NoEventMask, &event);
}

std::string root_resources(Display* d, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(d, DefaultRootWindow(d), property, 0, 1 << 20, False, XA_STRING, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

int usage() {
    std::fprintf(stderr,
                 "usage: x11_forge "
                 "configure|destroy|unmap|selection|messages|resources|delete|keymaps ...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const std::string what = argv[1];
    const auto number = [&](int i) { return i < argc ? std::strtol(argv[i], nullptr, 0) : 0L; };
    const ::Window window = static_cast<::Window>(number(2));
    XEvent e{};
    if (what == "configure" && argc == 5) {
        e.xconfigure.type = ConfigureNotify;
        e.xconfigure.event = e.xconfigure.window = window;
        e.xconfigure.width = static_cast<int>(number(3));
        e.xconfigure.height = static_cast<int>(number(4));
        send(d, window, e);
    } else if (what == "destroy" && argc == 3) {
        e.xdestroywindow.type = DestroyNotify;
        e.xdestroywindow.event = e.xdestroywindow.window = window;
        send(d, window, e);
    } else if (what == "unmap" && argc == 3) {
        e.xunmap.type = UnmapNotify;
        e.xunmap.event = e.xunmap.window = window;
        send(d, window, e);
    } else if (what == "selection" && argc == 4) {
        e.xselection.type = SelectionNotify;
        e.xselection.requestor = window;
        e.xselection.selection = XInternAtom(d, "XdndSelection", False);
        e.xselection.target = XInternAtom(d, "text/uri-list", False);
        e.xselection.property = XInternAtom(d, argv[3], False);
        e.xselection.time = CurrentTime;
        send(d, window, e);
    } else if (what == "messages" && argc == 4) {
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(d, "VELOMIRE_TEST_NOISE", False);
        e.xclient.format = 32;
        for (long i = 0, n = number(3); i < n; ++i) {
            e.xclient.data.l[0] = i;
            send(d, window, e);
            if (i % 1024 == 1023) XFlush(d);
        }
    } else if (what == "resources" && argc == 4) {
        const Atom manager = XInternAtom(d, "RESOURCE_MANAGER", False);
        std::string text = root_resources(d, manager);
        for (long i = 0; static_cast<long>(text.size()) < number(2); ++i)
            text += "velomire.junk" + std::to_string(i) + ": " + std::string(40, 'x') + "\n";
        XChangeProperty(d, DefaultRootWindow(d), manager, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
        for (long i = 0, n = number(3); i < n; ++i) {
            const std::string line = "velomire.append" + std::to_string(i) + ": 1\n";
            XChangeProperty(d, DefaultRootWindow(d), manager, XA_STRING, 8, PropModeAppend,
                            reinterpret_cast<const unsigned char*>(line.data()),
                            static_cast<int>(line.size()));
            XFlush(d);
        }
    } else if (what == "delete" && argc == 3) {
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        send(d, window, e);
    } else if (what == "keymaps" && argc == 3) {
        int first = 0, last = 0, per = 0;
        XDisplayKeycodes(d, &first, &last);
        KeySym* old = XGetKeyboardMapping(d, static_cast<KeyCode>(last), 1, &per);
        for (long i = 0, n = number(2); i < n; ++i) {
            KeySym changed = i % 2 ? XK_F13 : XK_F14;
            XChangeKeyboardMapping(d, last, 1, &changed, 1);
            if (i % 64 == 63) XFlush(d);
        }
        if (old) {
            XChangeKeyboardMapping(d, last, per, old, 1);
            XFree(old);
        }
    } else {
        XCloseDisplay(d);
        return usage();
    }
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
