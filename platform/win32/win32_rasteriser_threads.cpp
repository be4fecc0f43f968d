/*
 * Narrows the process's affinity to one processor on construction and restores the saved mask on
 * destruction.
 */
#include "win32/win32_rasteriser_threads.hpp"

#include "win32/os_functions.hpp"

namespace win32 {

DWORD_PTR one_processor_of(DWORD_PTR processors) {
    // Two's complement leaves the lowest set bit: 0b1100 & 0b0100 gives 0b0100.
    return processors & (~processors + 1);
}

RasteriserThreads::RasteriserThreads() {
    if (!running_under_wine() || GetEnvironmentVariableW(L"LP_NUM_THREADS", nullptr, 0) > 0) return;
    DWORD_PTR processors = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &processors, &system)) return;
    const DWORD_PTR one = one_processor_of(processors);
    if (one == processors) return;  // none or one already: nothing to choose
    // Saved only on success, so the destructor undoes nothing that was not done.
    if (SetProcessAffinityMask(GetCurrentProcess(), one)) processors_ = processors;
}

RasteriserThreads::~RasteriserThreads() {
    if (processors_) SetProcessAffinityMask(GetCurrentProcess(), processors_);
}

}  // namespace win32
