#pragma once
// sd-bus messages built in memory, for tests and fuzzing of the readers of D-Bus values: sd-bus
// makes messages only for a started bus, so this one is started on one end of a socket pair
// that nobody ever reads.
#include <sys/socket.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace freedesktop::testing {

class OfflineBus {
  public:
    OfflineBus() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) < 0) return;
        peer_ = fds[1];
        if (sd_bus_new(&bus_) < 0 || sd_bus_set_fd(bus_, fds[0], fds[0]) < 0 ||
            sd_bus_start(bus_) < 0) {
            bus_ = sd_bus_flush_close_unref(bus_);
            close(fds[0]);
        }
    }
    ~OfflineBus() {
        sd_bus_close_unref(bus_);
        if (peer_ >= 0) close(peer_);
    }
    OfflineBus(const OfflineBus&) = delete;
    OfflineBus& operator=(const OfflineBus&) = delete;

    // A new signal to append a body to, or null; `sender` as the bus daemon would have set it.
    sd_bus_message* new_signal(const char* path = "/t", const char* interface = "t.T",
                               const char* member = "S", const char* sender = nullptr) const {
        sd_bus_message* m = nullptr;
        if (!bus_ || sd_bus_message_new_signal(bus_, &m, path, interface, member) < 0)
            return nullptr;
        if (sender && sd_bus_message_set_sender(m, sender) < 0) return sd_bus_message_unref(m);
        return m;
    }
    // Seals the body and rewinds it for reading; false if sd-bus refuses the body.
    static bool seal(sd_bus_message* m) {
        return sd_bus_message_seal(m, 1, 0) >= 0 && sd_bus_message_rewind(m, 1) >= 0;
    }

  private:
    sd_bus* bus_ = nullptr;
    int peer_ = -1;
};

}  // namespace freedesktop::testing
