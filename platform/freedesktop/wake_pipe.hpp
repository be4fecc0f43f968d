#pragma once
// Repaint requests from any thread, handed to the event loop through a pipe: writing wakes the
// loop's poll, and each request travels as its own bytes, so posting allocates nothing.
#include <atomic>

#include "freedesktop/unique_fd.hpp"
#include "toolkit/output.hpp"

namespace freedesktop {

class WakePipe {
  public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool ok() const { return static_cast<bool>(read_fd_); }
    int read_fd() const { return read_fd_.get(); }

    // Any thread. A full pipe drops the request: the loop is then awake with plenty to do.
    void post(const toolkit::RepaintRequest& request);
    // Main thread: every request that has arrived, in order of arrival.
    template <class F>
    void drain(F&& handle) {
        toolkit::RepaintRequest r;
        while (read_one(r))
            handle(r);
    }
    // After the loop has ended, posts are ignored.
    void close_for_posting();

  private:
    bool read_one(toolkit::RepaintRequest& request);

    UniqueFd read_fd_;
    UniqueFd write_fd_;
    std::atomic<bool> closed_{false};  // set once the loop has ended; read by posting threads
};

}  // namespace freedesktop
