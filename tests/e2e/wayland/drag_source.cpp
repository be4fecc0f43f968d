// A drag source of the tests' own for Wayland: a small window that drags data onto a point,
// moving and clicking a virtual pointer of its own (wlroots' virtual-pointer protocol), since a
// headless compositor has no pointer to move.
//
//   drag_source TYPE LIST_FILE|--endless X Y
//     offers LIST_FILE's bytes (or bytes without end) as TYPE and drops them at X, Y (logical
//     pixels on a 1280 x 1024 output). Prints how the drop ended: "accept" (the target took
//     the type and finished the drop), "refuse" (it never took the type) or "unusable" (it took
//     the type, then ended the drop without finishing it); exit status 0 when the drag ran.
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "virtual-pointer-unstable-v1-client-protocol.h"
#include "wayland/protocols/xdg-shell-client-protocol.h"

namespace {

// Single shared instance `s`, through which the Wayland callbacks and `main` talk: the listeners
// are captureless and are registered with null user data, so they leave their findings here.
// `main` fills `type`, `payload` and `endless` from the arguments before it connects, then waits
// on the rest with `until`.
struct State {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wm_base = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    wl_pointer* pointer = nullptr;
    // Each flag only ever goes from false to true, so one run covers one drag. `done` without
    // `finished` means that the source was cancelled.
    bool configured = false, entered = false, accepted = false, done = false, finished = false;
    // `main` reads 0 as "no press seen yet"; starting the drag needs the serial of a real press.
    std::uint32_t press_serial = 0;
    std::string type, payload;
    bool endless = false;
} s;

// Runs once per advertised global while `main` makes its first roundtrip. The bound version limits
// which events can arrive: seat version 5 brings the pointer's frame and axis detail events,
// manager version 3 the drag actions and the finished event. Of several seats the first is kept.
void on_global(void*, wl_registry* r, std::uint32_t name, const char* iface, std::uint32_t) {
    const auto is = [iface](const wl_interface& i) { return std::strcmp(iface, i.name) == 0; };
    if (is(wl_compositor_interface))
        s.compositor =
            static_cast<wl_compositor*>(wl_registry_bind(r, name, &wl_compositor_interface, 4));
    else if (is(wl_shm_interface))
        s.shm = static_cast<wl_shm*>(wl_registry_bind(r, name, &wl_shm_interface, 1));
    else if (is(xdg_wm_base_interface))
        s.wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(r, name, &xdg_wm_base_interface, 1));
    else if (is(wl_seat_interface) && !s.seat)
        s.seat = static_cast<wl_seat*>(wl_registry_bind(r, name, &wl_seat_interface, 5));
    else if (is(wl_data_device_manager_interface))
        s.manager = static_cast<wl_data_device_manager*>(
            wl_registry_bind(r, name, &wl_data_device_manager_interface, 3));
    else if (is(zwlr_virtual_pointer_manager_v1_interface))
        s.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(r, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}
void on_global_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registry_listener = {&on_global, &on_global_remove};

const xdg_wm_base_listener wm_base_listener = {
    [](void*, xdg_wm_base* b, std::uint32_t serial) { xdg_wm_base_pong(b, serial); }};
const xdg_surface_listener xdg_surface_listener_ = {
    [](void*, xdg_surface* x, std::uint32_t serial) {
        // The configure must be acknowledged before the first buffer is attached, which is why
        // `main` waits for `configured` before it draws.
        xdg_surface_ack_configure(x, serial);
        s.configured = true;
    }};

// Filled by member name from a zeroed struct, so slots for events newer than version 5 can stay
// null. Those that version 5 can send need a handler even when it does nothing, since libwayland
// aborts on a null one.
wl_pointer_listener pointer_listener() {
    wl_pointer_listener l{};
    l.enter = [](void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {
        s.entered = true;
    };
    l.leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {};
    l.motion = [](void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {};
    l.button = [](void*, wl_pointer*, std::uint32_t serial, std::uint32_t, std::uint32_t,
                  std::uint32_t state) {
        // The release also arrives here, but must not replace the serial of the press.
        if (state == WL_POINTER_BUTTON_STATE_PRESSED) s.press_serial = serial;
    };
    l.axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {};
    l.frame = [](void*, wl_pointer*) {};
    l.axis_source = [](void*, wl_pointer*, std::uint32_t) {};
    l.axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {};
    l.axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {};
    return l;
}
// Kept for the whole run, because libwayland stores the pointer to a listener rather than a copy.
const wl_pointer_listener pointer_listener_ = pointer_listener();

const wl_seat_listener seat_listener = {[](void*, wl_seat* seat, std::uint32_t caps) {
                                            // Capabilities can be announced more than once; the
                                            // null check keeps it to one pointer object and one
                                            // listener.
                                            if ((caps & WL_SEAT_CAPABILITY_POINTER) && !s.pointer) {
                                                s.pointer = wl_seat_get_pointer(seat);
                                                wl_pointer_add_listener(
                                                    s.pointer, &pointer_listener_, nullptr);
                                            }
                                        },
                                        [](void*, wl_seat*, const char*) {}};

// Called from the source's send event, so it runs inside dispatch and no other event is handled
// until it returns. In endless mode it stops when a write fails, as when the reader closes its
// end.
void send_payload(int fd) {
    if (s.endless) {
        const std::string chunk(65536, 'x');
        while (write(fd, chunk.data(), chunk.size()) > 0) {
        }
    } else {
        std::size_t off = 0;
        // A write may take only part of the data: of 100000 bytes it might take 65536, and the
        // next pass then offers the remaining 34464 from that offset.
        while (off < s.payload.size()) {
            const ssize_t n = write(fd, s.payload.data() + off, s.payload.size() - off);
            if (n <= 0) break;
            off += static_cast<std::size_t>(n);
        }
    }
    // Closing the descriptor is what tells the reader that the data is complete.
    close(fd);
}

// Slots in protocol order: target, send, cancelled, drop performed, finished, action. A null type
// in the target event means the target does not take the offer; `accepted` is sticky, so a later
// null does not undo an earlier yes.
const wl_data_source_listener source_listener = {
    [](void*, wl_data_source*, const char* type) { s.accepted = s.accepted || type != nullptr; },
    [](void*, wl_data_source*, const char*, std::int32_t fd) { send_payload(fd); },
    [](void*, wl_data_source*) { s.done = true; },  // cancelled
    [](void*, wl_data_source*) {},                  // drop performed
    [](void*, wl_data_source*) { s.done = s.finished = true; },
    [](void*, wl_data_source*, std::uint32_t) {}};

wl_buffer* make_buffer(int width, int height) {
    // Four bytes per pixel: 100 x 100 gives a stride of 400 and a size of 40000 bytes.
    const int stride = width * 4, size = stride * height;
    const int fd = memfd_create("drag-source", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) != 0) return nullptr;
    void* data =
        mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    std::memset(data, 0x80, static_cast<std::size_t>(size));
    wl_shm_pool* pool = wl_shm_create_pool(s.shm, fd, size);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and the descriptor was passed on to the
    // compositor, so both handles can go here.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// The 32-bit value wraps after about 49.7 days; the protocol's timestamps have no fixed starting
// point.
std::uint32_t now_ms() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

// Dispatches until `done` holds or `patience` passes.
template <class F>
bool until(wl_display* display, F done,
           std::chrono::milliseconds patience = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tested before the deadline, so one that already holds succeeds without
    // dispatching anything.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Requests are buffered on the client's side; unless they are sent first, the poll could
        // wait for an answer to something never asked.
        wl_display_flush(display);
        pollfd p{wl_display_get_fd(display), POLLIN, 0};
        // Dispatch blocks when nothing is readable, so it runs only after poll reports something.
        // The 50 ms limit brings the loop back to check the deadline.
        if (poll(&p, 1, 50) > 0 && wl_display_dispatch(display) < 0) return false;
        wl_display_dispatch_pending(display);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: drag_source TYPE LIST_FILE|--endless X Y\n");
        return 2;
    }
    // A reader that closes early must make `write` fail, which ends `send_payload`, rather than
    // kill the process.
    std::signal(SIGPIPE, SIG_IGN);
    s.type = argv[1];
    s.endless = std::strcmp(argv[2], "--endless") == 0;
    if (!s.endless) {
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        s.payload = all.str();
    }
    const auto x = static_cast<std::uint32_t>(std::stoul(argv[3]));
    const auto y = static_cast<std::uint32_t>(std::stoul(argv[4]));

    wl_display* display = wl_display_connect(nullptr);
    if (!display) return 2;
    wl_registry_add_listener(wl_display_get_registry(display), &registry_listener, nullptr);
    // The registry's announcements arrive before this roundtrip ends, so a pointer still null
    // below means that the compositor lacks that global.
    wl_display_roundtrip(display);
    if (!s.compositor || !s.shm || !s.wm_base || !s.seat || !s.manager || !s.pointers) {
        std::fprintf(stderr, "drag_source: a global is missing\n");
        return 2;
    }
    xdg_wm_base_add_listener(s.wm_base, &wm_base_listener, nullptr);
    // Added before the next dispatch, as events for an object without a listener are dropped, and
    // the first capabilities event would be lost.
    wl_seat_add_listener(s.seat, &seat_listener, nullptr);
    wl_data_device* device = wl_data_device_manager_get_data_device(s.manager, s.seat);

    // A window to press on: tiled by the compositor, its 100 x 100 buffer at the output's corner.
    wl_surface* surface = wl_compositor_create_surface(s.compositor);
    xdg_surface* role = xdg_wm_base_get_xdg_surface(s.wm_base, surface);
    xdg_surface_add_listener(role, &xdg_surface_listener_, nullptr);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(role);
    xdg_toplevel_set_app_id(toplevel, "velomire.test.drag-source");
    // This commit has no buffer: it asks for the first configure, which xdg-shell requires before
    // any content.
    wl_surface_commit(surface);
    if (!until(display, [] { return s.configured; })) return 3;
    wl_surface_attach(surface, make_buffer(100, 100), 0, 0);
    wl_surface_damage(surface, 0, 0, 100, 100);
    wl_surface_commit(surface);

    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(s.pointers, s.seat);
    const auto move = [&](std::uint32_t px, std::uint32_t py) {
        // The position is a fraction of the given extent: 20 of 1280 lands 20 logical pixels in on
        // an output that wide.
        zwlr_virtual_pointer_v1_motion_absolute(pointer, now_ms(), px, py, 1280, 1024);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    };
    if (!until(display, [] { return s.pointer != nullptr; })) return 3;
    // Makes sure the compositor has handled the request for the pointer before the motion that
    // should produce its enter event.
    wl_display_roundtrip(display);
    move(20, 20);
    if (!until(display, [] { return s.entered; })) return 3;
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    zwlr_virtual_pointer_v1_frame(pointer);
    if (!until(display, [] { return s.press_serial != 0; })) return 3;

    wl_data_source* source = wl_data_device_manager_create_data_source(s.manager);
    wl_data_source_add_listener(source, &source_listener, nullptr);
    wl_data_source_offer(source, s.type.c_str());
    // Actions have to be set before the drag starts; the protocol does not allow it afterwards.
    wl_data_source_set_actions(source, WL_DATA_DEVICE_MANAGER_DND_ACTION_COPY);
    wl_data_device_start_drag(device, source, surface, nullptr, s.press_serial);
    wl_display_roundtrip(display);
    // Onto the target in two steps, so that it sees the drag enter and move.
    move(x - 10, y - 10);
    move(x, y);
    // The target answers the drag's entry on its own time: released only once it has (or has had
    // a second to), and the compositor has settled the action with both.
    until(
        display, [] { return s.accepted; }, std::chrono::milliseconds(1000));
    // The condition never holds, so this spends the full 200 ms handling events.
    until(
        display, [] { return false; }, std::chrono::milliseconds(200));
    zwlr_virtual_pointer_v1_button(pointer, now_ms(), BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer);
    const bool ended = until(display, [] { return s.done; });
    // The order matters: a completed drop has `accepted` set too, so `finished` is tested first.
    // Accepted and then cancelled prints "unusable".
    std::printf("%s\n", !ended       ? "timeout"
                        : s.finished ? "accept"
                        : s.accepted ? "unusable"
                                     : "refuse");
    zwlr_virtual_pointer_v1_destroy(pointer);
    // Gets the destroy request to the compositor before the process exits.
    wl_display_roundtrip(display);
    // Each of the three outcomes counts as a drag that ran; 3 marks a wait that did not succeed, 2
    // a usage or setup failure.
    return ended ? 0 : 3;
}
