// The run operation on Windows: the process's event loop driving the platform-neutral runner.
#include "runner/run.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "runner/runner.hpp"
#include "win32/win32_layer.hpp"

namespace runner {

RunResult run(std::string_view app_name, const Settings& settings, AppFactory factory) {
    // The error line ends in a bare line feed, as everywhere else; in the C runtime's default text
    // mode standard error would turn it into CR LF. With no standard error at all there is nothing
    // to switch, and the C runtime would treat the call as an invalid parameter.
    const HANDLE error_handle = GetStdHandle(STD_ERROR_HANDLE);
    if (error_handle != nullptr && error_handle != INVALID_HANDLE_VALUE)
        _setmode(_fileno(stderr), _O_BINARY);
    auto loop = win32::Win32Layer::instance();
    if (!loop) return common::Unexpected{std::move(loop.error())};
    Runner runner(**loop, app_name, settings, std::move(factory));
    if (auto ran = (*loop)->run(runner); !ran) return ran;
    return runner.result();
}

}  // namespace runner
