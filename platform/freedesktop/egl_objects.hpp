#pragma once
// Owners of EGL objects that belong to a display: each destroys its object when it goes, so no
// error path leaves a context or a surface behind.
#include <EGL/egl.h>

#include <utility>

namespace freedesktop {

template <class Handle, EGLBoolean (*destroy)(EGLDisplay, Handle)>
class EglObject {
  public:
    EglObject() = default;
    EglObject(EGLDisplay display, Handle handle) : display_(display), handle_(handle) {}
    ~EglObject() { reset(); }
    EglObject(EglObject&& other) noexcept
        : display_(other.display_), handle_(std::exchange(other.handle_, nullptr)) {}
    EglObject& operator=(EglObject&& other) noexcept {
        if (this != &other) {
            reset();
            display_ = other.display_;
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    EglObject(const EglObject&) = delete;
    EglObject& operator=(const EglObject&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void reset() {
        if (handle_) destroy(display_, std::exchange(handle_, nullptr));
    }

  private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    Handle handle_ = nullptr;  // EGL_NO_CONTEXT and EGL_NO_SURFACE are null
};

using EglContextObject = EglObject<EGLContext, &eglDestroyContext>;
using EglSurfaceObject = EglObject<EGLSurface, &eglDestroySurface>;

}  // namespace freedesktop
