// A drag source for the drop tests: offers a URI list (read from a file) to a window through the
// XDND protocol, version 5, as a file manager would, and checks the answers it gets.
//
//   xdnd_source WINDOW LIST_FILE accept|refuse|unusable [--type-list] [--type TYPE]
//
// "accept" wants an XdndStatus that accepts with the copy action and an XdndFinished that
// reports success with it; "refuse" wants both to refuse; "unusable" wants the XdndStatus to
// accept and the XdndFinished to refuse (a list that turns out to hold no local file). --type-list
// offers the types through the XdndTypeList property instead of the message; --type offers TYPE
// instead of text/uri-list. Exit status 0 when the answers are the wanted ones, 1 otherwise, 2 on
// bad usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>

namespace {

struct Atoms {
    Atom aware, enter, position, status, drop, finished, selection, type_list, copy, uri_list;
};

// The next event that `want` picks, serving selection requests meanwhile; false on time-out.
template <typename Want>
bool wait_for(Display* d, const std::string& data, Atom data_type, const Atoms& a, XEvent& out,
              Want want) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(d) > 0) {
            XNextEvent(d, &out);
            if (out.type == SelectionRequest && out.xselectionrequest.selection == a.selection) {
                const XSelectionRequestEvent& r = out.xselectionrequest;
                XEvent reply{};
                reply.xselection.type = SelectionNotify;
                reply.xselection.requestor = r.requestor;
                reply.xselection.selection = r.selection;
                reply.xselection.target = r.target;
                reply.xselection.time = r.time;
                reply.xselection.property = None;
                if (r.target == data_type && r.property != None) {
                    XChangeProperty(d, r.requestor, r.property, data_type, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(data.data()),
                                    static_cast<int>(data.size()));
                    reply.xselection.property = r.property;
                }
                XSendEvent(d, r.requestor, False, NoEventMask, &reply);
                XFlush(d);
                continue;
            }
            if (want(out)) return true;
        }
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    return false;
}

void send(Display* d, Window to, Atom type, const long (&l)[5]) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        e.xclient.data.l[i] = l[i];
    XSendEvent(d, to, False, NoEventMask, &e);
    XFlush(d);
}

int failed(const char* what) {
    std::fprintf(stderr, "xdnd_source: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: xdnd_source WINDOW LIST_FILE accept|refuse|unusable "
                     "[--type-list] [--type TYPE]\n");
        return 2;
    }
    const Window target = std::strtoul(argv[1], nullptr, 0);
    // Read with stdio: GCC 12's -Wnull-dereference misfires inside libstdc++'s streambuf when an
    // istreambuf_iterator is inlined at -O3.
    std::string data;
    if (std::FILE* file = std::fopen(argv[2], "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            data.append(chunk, n);
        std::fclose(file);
    }
    const bool want_status = std::strcmp(argv[3], "refuse") != 0;
    const bool want_accept = std::strcmp(argv[3], "accept") == 0;
    bool use_type_list = false;
    const char* type_name = "text/uri-list";
    for (int i = 4; i < argc; ++i) {
        if (std::strcmp(argv[i], "--type-list") == 0) use_type_list = true;
        if (std::strcmp(argv[i], "--type") == 0 && i + 1 < argc) type_name = argv[++i];
    }

    Display* d = XOpenDisplay(nullptr);
    if (!d) return failed("cannot open the display");
    Atoms a{};
    const char* names[] = {"XdndAware",      "XdndEnter",    "XdndPosition",  "XdndStatus",
                           "XdndDrop",       "XdndFinished", "XdndSelection", "XdndTypeList",
                           "XdndActionCopy", type_name};
    Atom* slots[] = {&a.aware,    &a.enter,     &a.position,  &a.status, &a.drop,
                     &a.finished, &a.selection, &a.type_list, &a.copy,   &a.uri_list};
    for (std::size_t i = 0; i < std::size(names); ++i)
        *slots[i] = XInternAtom(d, names[i], False);

    // The target must announce version 5.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* aware = nullptr;
    XGetWindowProperty(d, target, a.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after,
                       &aware);
    const bool is_aware =
        aware && format == 32 && count == 1 && *reinterpret_cast<unsigned long*>(aware) == 5;
    if (aware) XFree(aware);
    if (!is_aware) return failed("the window has no XdndAware of version 5");

    // Our own window, for the answers and as the selection's owner; a property change on it
    // gives a server time stamp to own the selection with.
    const Window self = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(d, self, PropertyChangeMask);
    if (use_type_list) {
        const Atom types[] = {a.uri_list};
        XChangeProperty(d, self, a.type_list, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(types), 1);
    } else {
        XChangeProperty(d, self, a.aware, XA_ATOM, 32, PropModeAppend, nullptr, 0);
    }
    XEvent e;
    if (!wait_for(d, data, a.uri_list, a, e,
                  [](const XEvent& ev) { return ev.type == PropertyNotify; }))
        return failed("no time stamp");
    const Time now = e.xproperty.time;
    XSetSelectionOwner(d, a.selection, self, now);

    XWindowAttributes wa{};
    XGetWindowAttributes(d, target, &wa);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, target, DefaultRootWindow(d), wa.width / 2, wa.height / 2, &x, &y,
                          &child);

    const long self_l = static_cast<long>(self);
    send(d, target, a.enter,
         {self_l, (5L << 24) | (use_type_list ? 1 : 0),
          use_type_list ? 0 : static_cast<long>(a.uri_list), 0, 0});
    send(d, target, a.position,
         {self_l, 0, (long{x} << 16) | y, static_cast<long>(now), static_cast<long>(a.copy)});
    const auto from_target = [&](Atom message) {
        return [&, message](const XEvent& ev) {
            return ev.type == ClientMessage && ev.xclient.message_type == message &&
                   static_cast<Window>(ev.xclient.data.l[0]) == target;
        };
    };
    if (!wait_for(d, data, a.uri_list, a, e, from_target(a.status))) return failed("no XdndStatus");
    const bool status_accepts =
        (e.xclient.data.l[1] & 1) && static_cast<Atom>(e.xclient.data.l[4]) == a.copy;
    if (status_accepts != want_status)
        return failed(want_status ? "XdndStatus refused" : "XdndStatus accepted");

    send(d, target, a.drop, {self_l, 0, static_cast<long>(now), 0, 0});
    if (!wait_for(d, data, a.uri_list, a, e, from_target(a.finished)))
        return failed("no XdndFinished");
    const bool finish_accepts =
        (e.xclient.data.l[1] & 1) && static_cast<Atom>(e.xclient.data.l[2]) == a.copy;
    if (finish_accepts != want_accept)
        return failed(want_accept ? "XdndFinished refused" : "XdndFinished accepted");
    XDestroyWindow(d, self);
    XCloseDisplay(d);
    return 0;
}
