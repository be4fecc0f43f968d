#pragma once
// How EGL failures read: the call and EGL's error code, under "EGL: ".
#include <string>

#include "common/result.hpp"
#include "egl/egl_api.hpp"
#include "runner/error.hpp"

namespace egl {

// "call: EGL_BAD_…" from the last error, or "call failed" where the call set none (as when no
// vendor library serves the display).
std::string failed(const Api& api, const char* call);

// `error` with details that say EGL did it.
common::Unexpected<runner::Error> error(runner::Error error);

}  // namespace egl
