#pragma once
// The table of the EGL library the program is linked with (Linux).
#include "egl/egl_api.hpp"

namespace egl {

const Api& linked_api();

}  // namespace egl
