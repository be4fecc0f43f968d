// The program's own present against a compositor of the test's own: one end of a socket pair,
// whose requests the test reads off the wire and to which it writes buffer releases.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "renderer/headless/headless_gl.hpp"
#include "wayland/shm_present.hpp"

namespace wayland {
namespace {

constexpr std::uint32_t attach = 1, commit = 6, damage_buffer = 9;  // wl_surface's requests

// One decoded wire message: object id and opcode from its header, and the words after the header
// as they came. An argument longer than one word, such as a string, stays in raw words.
struct Request {
    std::uint32_t object = 0;
    std::uint32_t opcode = 0;
    std::vector<std::uint32_t> args;
};

// The compositor's end: reads the client's requests; passed descriptors are closed.
class Wire {
  public:
    explicit Wire(int fd) : fd_(fd) {}
    ~Wire() { close(fd_); }

    // Drains the socket without blocking, then decodes, since a stream may split one message over
    // two reads. Each call returns just what was written since the last one, so a call also clears
    // the way for the next step's check.
    std::vector<Request> requests() {
        std::vector<std::uint32_t> words;
        std::array<std::uint32_t, 1024> chunk{};
        // Room for 28 descriptors in one read, aligned because the control headers are read in
        // place.
        alignas(cmsghdr) std::array<char, CMSG_SPACE(sizeof(int) * 28)> control{};
        for (;;) {
            iovec io{chunk.data(), sizeof chunk};
            msghdr msg{};
            msg.msg_iov = &io;
            msg.msg_iovlen = 1;
            msg.msg_control = control.data();
            msg.msg_controllen = control.size();
            const ssize_t n = recvmsg(fd_, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
            if (n <= 0) break;
            for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
                if (c->cmsg_type != SCM_RIGHTS) continue;
                // The length counts the control header too: with a 16-byte header and one
                // descriptor it is 20, and (20 - 16) / 4 gives 1.
                const std::size_t fds = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t i = 0; i < fds; ++i) {
                    int fd = -1;
                    std::memcpy(&fd, CMSG_DATA(c) + i * sizeof(int), sizeof fd);
                    close(fd);
                }
            }
            words.insert(words.end(), chunk.begin(), chunk.begin() + n / 4);
        }
        std::vector<Request> out;
        for (std::size_t at = 0; at + 2 <= words.size();) {
            // The second header word holds the message's size in bytes above its opcode. An attach
            // has three arguments, so its word is (20 << 16) | 1 and its size 5 words, header
            // included.
            const std::size_t size = (words[at + 1] >> 16) / 4;
            // A size below the two header words would stall the loop at 0 or misread the
            // arguments; a message cut short ends the decoding.
            if (size < 2 || at + size > words.size()) break;
            out.push_back({words[at],
                           words[at + 1] & 0xffff,
                           {words.begin() + at + 2, words.begin() + at + size}});
            at += size;
        }
        return out;
    }

    void release(std::uint32_t buffer) {
        // An event without arguments is its header alone: 8 bytes, opcode 0.
        const std::array<std::uint32_t, 2> event{buffer, (8u << 16) | 0u};  // wl_buffer.release
        ASSERT_EQ(write(fd_, event.data(), sizeof event), ssize_t(sizeof event));
    }

  private:
    int fd_;
};

// What one present asked of the surface.
struct Presented {
    std::optional<std::uint32_t> buffer;
    std::vector<std::array<std::int32_t, 4>> damage;
    bool committed = false;
};

// Folds the surface's requests into one result: a later attach replaces an earlier one, while
// damage rectangles pile up in order. An attach of no buffer would still set `buffer`, to id 0.
Presented on_surface(const std::vector<Request>& requests, std::uint32_t surface) {
    Presented p;
    for (const Request& r : requests) {
        if (r.object != surface) continue;
        if (r.opcode == attach) p.buffer = r.args.at(0);
        if (r.opcode == damage_buffer) {
            p.damage.push_back({std::int32_t(r.args.at(0)), std::int32_t(r.args.at(1)),
                                std::int32_t(r.args.at(2)), std::int32_t(r.args.at(3))});
        }
        if (r.opcode == commit) p.committed = true;
    }
    return p;
}

TEST(ShmPresent, ASizeChangeAfterDrawingPresentsNothingAndKeepsTheChange) {
    auto gl = renderer::headless::HeadlessGl::create(renderer::headless::Api::desktop, 16, 16);
    if (!gl) GTEST_SKIP() << "no headless OpenGL: " << gl.error();
    std::array<int, 2> fds{};
    // Each end gets one owner: Wire closes fds[1], and the display closes fds[0] when it
    // disconnects.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()), 0);
    Wire wire(fds[1]);
    wl_display* display = wl_display_connect_to_fd(fds[0]);
    ASSERT_NE(display, nullptr);
    // Bound without asking: the requests are only written, never answered.
    wl_registry* registry = wl_display_get_registry(display);
    // The surface inherits version 4 from the compositor object, the first version that has
    // damage_buffer.
    auto* compositor =
        static_cast<wl_compositor*>(wl_registry_bind(registry, 1, &wl_compositor_interface, 4));
    auto* shm = static_cast<wl_shm*>(wl_registry_bind(registry, 2, &wl_shm_interface, 1));
    wl_surface* surface = wl_compositor_create_surface(compositor);
    const std::uint32_t surface_id = wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface));
    {
        // The inner scope destroys the presenter before the surface, shm and display it was given.
        auto present = ShmPresent::create(display, shm, surface,
                                          {&renderer::headless::HeadlessGl::load, gl->get()});
        ASSERT_NE(present, nullptr);
        const runner::PixelSize size{64, 48};
        ASSERT_TRUE(present->bind(size));
        ASSERT_EQ(present->present({0, 0, 64, 48}, size), ShmPresent::Outcome::presented);
        // Nothing is flushed here, so the test also relies on a successful present having sent its
        // requests itself.
        const Presented first = on_surface(wire.requests(), surface_id);
        ASSERT_TRUE(first.buffer && first.committed);
        EXPECT_EQ(first.damage, (std::vector<std::array<std::int32_t, 4>>{{0, 0, 64, 48}}));
        // The compositor is done with it, so the next present fills it again.
        wire.release(*first.buffer);
        // Reading must be announced first, and 0 means no earlier event waits undispatched. The
        // read only queues the release; the test does not dispatch it.
        ASSERT_EQ(wl_display_prepare_read(display), 0);
        ASSERT_GE(wl_display_read_events(display), 0);

        // Drawn at 64x48, but the window is 80x60 by the time it is presented.
        ASSERT_TRUE(present->bind(size));
        EXPECT_EQ(present->present({4, 4, 12, 12}, {80, 60}), ShmPresent::Outcome::later);
        // Pushes out whatever the skipped present may have left in the client's buffer; without
        // it, silence on the wire would prove nothing.
        wl_display_flush(display);
        const Presented skipped = on_surface(wire.requests(), surface_id);
        EXPECT_FALSE(skipped.buffer);
        EXPECT_FALSE(skipped.committed);

        // Back at 64x48: the buffer gets both frames' changes, and the damage names both.
        ASSERT_TRUE(present->bind(size));
        ASSERT_EQ(present->present({20, 20, 30, 30}, size), ShmPresent::Outcome::presented);
        const Presented next = on_surface(wire.requests(), surface_id);
        EXPECT_EQ(next.buffer, first.buffer);
        // The presenter takes edges, the wire takes position and size. The skipped {4, 4, 12, 12}
        // and the new {20, 20, 30, 30} span 4 to 30 on both axes, so the damage is at 4, 4 and 30
        // - 4 = 26 wide and high.
        EXPECT_EQ(next.damage, (std::vector<std::array<std::int32_t, 4>>{{4, 4, 26, 26}}));
        EXPECT_TRUE(next.committed);
    }
    wl_surface_destroy(surface);
    wl_shm_destroy(shm);
    wl_compositor_destroy(compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

}  // namespace
}  // namespace wayland
