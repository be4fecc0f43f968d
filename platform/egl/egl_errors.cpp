/*
 * Turns EGL's last error code into text that names the failing call, from which callers build a
 * runner error that `error` then marks as coming from EGL.
 */
#include "egl/egl_errors.hpp"

#include <utility>

#include "runner/error_catalogue.hpp"

namespace egl {
namespace {

std::string error_text(Int code) {
    switch (code) {
        case 0x3001:
            return "EGL_NOT_INITIALIZED";
        case 0x3002:
            return "EGL_BAD_ACCESS";
        case 0x3003:
            return "EGL_BAD_ALLOC";
        case 0x3004:
            return "EGL_BAD_ATTRIBUTE";
        case 0x3005:
            return "EGL_BAD_CONFIG";
        case 0x3006:
            return "EGL_BAD_CONTEXT";
        case 0x3007:
            return "EGL_BAD_CURRENT_SURFACE";
        case 0x3008:
            return "EGL_BAD_DISPLAY";
        case 0x3009:
            return "EGL_BAD_MATCH";
        case 0x300A:
            return "EGL_BAD_NATIVE_PIXMAP";
        case 0x300B:
            return "EGL_BAD_NATIVE_WINDOW";
        case 0x300C:
            return "EGL_BAD_PARAMETER";
        case 0x300D:
            return "EGL_BAD_SURFACE";
        case 0x300E:
            return "EGL_CONTEXT_LOST";
        default:
            // The number is written in decimal: 0x300F would read "EGL error 12303".
            return "EGL error " + std::to_string(code);
    }
}

}  // namespace

// eglGetError also resets the code to success, so call this once per failure, before any other EGL
// call on the same thread. With 0x300C set by eglBindAPI it gives "eglBindAPI: EGL_BAD_PARAMETER".
std::string failed(const Api& api, const char* call) {
    const Int code = api.get_error();
    return std::string(call) + (code == success ? " failed" : ": " + error_text(code));
}

common::Unexpected<runner::Error> error(runner::Error error) {
    return common::Unexpected{runner::errors::through("EGL", std::move(error))};
}

}  // namespace egl
