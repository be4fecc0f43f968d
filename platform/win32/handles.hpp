/*
 * Ties each handle's release to the lifetime of one owner, which can be moved but not copied. A
 * move or release leaves null behind, and reset closes only a non-null handle, so an emptied owner
 * does nothing when destroyed. WindowDc stands apart from Unique because ReleaseDC needs the
 * window as well as the context.
 */
#pragma once
// Owners for Win32 handles: each closes its handle exactly once, with the function that fits it.
#include <windows.h>

#include <utility>

namespace win32 {

// Null is the only empty value, which suits functions that fail with null, such as CreateEventW.
template <class Handle, class Close>
class Unique {
  public:
    Unique() = default;
    explicit Unique(Handle h) : h_(h) {}
    ~Unique() { reset(); }
    Unique(Unique&& o) noexcept : h_(std::exchange(o.h_, Handle{})) {}
    Unique& operator=(Unique&& o) noexcept {
        // Without this test, moving an owner onto itself would close its handle.
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, Handle{});
        }
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;

    Handle get() const { return h_; }
    explicit operator bool() const { return h_ != Handle{}; }
    // The caller must close the returned handle.
    Handle release() { return std::exchange(h_, Handle{}); }
    void reset(Handle h = Handle{}) {
        if (h_) Close{}(h_);
        h_ = h;
    }

  private:
    Handle h_{};
};

struct CloseWindow {
    // DestroyWindow works only on the thread that created the window, so the owner must be emptied
    // there.
    void operator()(HWND h) const { DestroyWindow(h); }
};
struct CloseModule {
    void operator()(HMODULE h) const { FreeLibrary(h); }
};
struct CloseKernelHandle {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
struct CloseIcon {
    void operator()(HICON h) const { DestroyIcon(h); }
};

using UniqueHwnd = Unique<HWND, CloseWindow>;
using UniqueHandle = Unique<HANDLE, CloseKernelHandle>;
using UniqueModule = Unique<HMODULE, CloseModule>;
using UniqueIcon = Unique<HICON, CloseIcon>;

// A window's device context, released to its window. With CS_OWNDC it stays valid for the
// window's whole life, as OpenGL needs.
class WindowDc {
  public:
    WindowDc() = default;
    explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    ~WindowDc() { reset(); }
    WindowDc(WindowDc&& o) noexcept
        : hwnd_(std::exchange(o.hwnd_, nullptr)), dc_(std::exchange(o.dc_, nullptr)) {}
    WindowDc& operator=(WindowDc&& o) noexcept {
        if (this != &o) {
            reset();
            hwnd_ = std::exchange(o.hwnd_, nullptr);
            dc_ = std::exchange(o.dc_, nullptr);
        }
        return *this;
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }
    // Call it while the window still exists, on the thread that got the context.
    void reset() {
        if (dc_) ReleaseDC(hwnd_, dc_);
        dc_ = nullptr;
        hwnd_ = nullptr;
    }

  private:
    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
};

}  // namespace win32
