// Watches a window's pixels on the X server, as a user sees them, for the end-to-end tests that
// time how soon a change shows: it reads the square around the window's centre every 2 ms and
// prints the monotonic time (nanoseconds, as the swap_log probe writes it) at which the spinner's
// arc first reaches farther than RADIUS pixels from the centre.
//
//   x11_watch WINDOW RADIUS TIMEOUT_MS
//
// The arc is what lies at least half-way, by red, from the panel's colour (the pixel at 2, 2) to
// the colour farthest from it, as tests/e2e/linux/screen.py reads it. Exit status 0 once seen
// ("seen_ns=T radius=R"), 1 when TIMEOUT_MS passed first ("radius=R", the last reach), 2 on bad
// usage or no display.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

int red(XImage* image, int x, int y) {
    return static_cast<int>((XGetPixel(image, x, y) >> 16) & 0xff);
}

// How far from the window's centre (cx, cy) the arc reaches within the image, whose top-left
// corner is at (left, top) of the window.
double reach(XImage* image, int left, int top, double cx, double cy, int panel) {
    int far = panel;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (std::abs(red(image, x, y) - panel) > std::abs(far - panel)) far = red(image, x, y);
    const int span = std::abs(far - panel);
    if (span == 0) return 0.0;
    double most = 0.0;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            if (std::abs(red(image, x, y) - panel) * 2 < span) continue;
            // The pixel's outer corner as seen from the centre.
            const double dx = std::abs(left + x + 0.5 - cx) + 0.5;
            const double dy = std::abs(top + y + 0.5 - cy) + 0.5;
            most = std::max(most, std::hypot(dx, dy));
        }
    }
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: x11_watch WINDOW RADIUS TIMEOUT_MS\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 2;
    const auto window = static_cast<::Window>(std::strtoul(argv[1], nullptr, 0));
    const double radius = std::atof(argv[2]);
    const long long deadline = now_ns() + std::atoll(argv[3]) * 1000000LL;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes)) {
        XCloseDisplay(d);
        return 2;
    }
    const double cx = attributes.width / 2.0, cy = attributes.height / 2.0;
    // The square the arc can reach at twice the radius asked for, within the window.
    const int half = static_cast<int>(std::ceil(radius * 2));
    const int left = std::max(0, static_cast<int>(cx) - half);
    const int top = std::max(0, static_cast<int>(cy) - half);
    const auto side = [](int from, int extent, int want) { return std::min(want, extent - from); };
    const int width = side(left, attributes.width, 2 * half);
    const int height = side(top, attributes.height, 2 * half);
    double last = 0.0;
    for (;;) {
        XImage* corner = XGetImage(d, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
        XImage* square = XGetImage(d, window, left, top, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), AllPlanes, ZPixmap);
        const long long at = now_ns();
        if (corner && square) last = reach(square, left, top, cx, cy, red(corner, 0, 0));
        if (corner) XDestroyImage(corner);
        if (square) XDestroyImage(square);
        if (last > radius || at >= deadline) {
            if (last > radius) {
                std::printf("seen_ns=%lld radius=%.2f\n", at, last);
            } else {
                std::printf("radius=%.2f\n", last);
            }
            XCloseDisplay(d);
            return last > radius ? 0 : 1;
        }
        const timespec pause{0, 2000000};
        nanosleep(&pause, nullptr);
    }
}
