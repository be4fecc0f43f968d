#pragma once
// What both whole-process benchmarks report, measured the same way: time from process creation
// to the first presented frame, CPU time per frame, and peak working set.
#include <psapi.h>
#include <windows.h>

#include <cstdio>

namespace bench {

inline double filetime_seconds(const FILETIME& t) {
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) * 1e-7;
}

// Seconds since the process was created, on the system clock the creation time is given in.
inline double seconds_since_process_start() {
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    return filetime_seconds(now) - filetime_seconds(created);
}

inline double process_cpu_seconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    return filetime_seconds(kernel) + filetime_seconds(user);
}

struct FrameCounter {
    double first_frame_s = -1.0;
    double cpu_at_start = 0.0;
    long frames = 0;

    // Call right after each frame has been presented.
    void presented() {
        if (frames++ == 0) {
            first_frame_s = seconds_since_process_start();
            cpu_at_start = process_cpu_seconds();
        }
    }

    void print(const char* name) const {
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof pmc;
        GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
        const long measured = frames > 1 ? frames - 1 : 1;
        const double cpu = process_cpu_seconds() - cpu_at_start;
        std::printf(
            "%s: first frame %.1f ms after process start; %ld frames; %.1f us CPU per "
            "frame; peak working set %.1f MiB\n",
            name, first_frame_s * 1e3, frames, cpu / static_cast<double>(measured) * 1e6,
            static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0));
    }
};

}  // namespace bench
