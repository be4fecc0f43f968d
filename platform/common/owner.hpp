#pragma once
// The one owner of everything a system hands out that must be given back exactly once: a handle,
// a proxy, a server resource, an EGL object, a file descriptor. Each kind is an alias of `Owner`
// with its closer: a callable `void(Handle)` that may carry what the release needs besides the
// handle (a display, the window a device context belongs to), and that names the handle's null
// value as `static constexpr Handle null` where it is not `Handle{}` (a file descriptor's -1).
#include <utility>

namespace common {

template <class Handle, class Closer>
class Owner {
  public:
    static constexpr Handle null = [] {
        if constexpr (requires { Closer::null; })
            return Handle{Closer::null};
        else
            return Handle{};
    }();

    Owner() = default;
    explicit Owner(Handle handle, Closer closer = Closer{})
        : handle_(handle), closer_(std::move(closer)) {}
    ~Owner() { reset(); }
    Owner(Owner&& other) noexcept : handle_(other.release()), closer_(std::move(other.closer_)) {}
    Owner& operator=(Owner&& other) noexcept {
        if (this != &other) {
            reset(other.release());
            closer_ = std::move(other.closer_);
        }
        return *this;
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != null; }
    // What the closer carries (the display an object belongs to).
    const Closer& closer() const { return closer_; }
    // Gives the handle up without closing it.
    Handle release() { return std::exchange(handle_, null); }
    // Closes the handle held, if any, and holds `handle` instead, with the same closer.
    void reset(Handle handle = null) {
        const Handle old = std::exchange(handle_, handle);
        if (old != null) closer_(old);
    }

  private:
    Handle handle_ = null;
    [[no_unique_address]] Closer closer_{};
};

}  // namespace common
