#pragma once
// Workaround(Wine): how many threads the host's software rasteriser (Mesa's llvmpipe) draws with.
// Under Wine the program's OpenGL is the host's, and llvmpipe starts one thread per processor the
// process may run on, counted once when the driver sets up its screen, then wakes every one of
// them for each frame however few pixels changed: for a frame that turns the spinner the wake-ups
// cost about three times the drawing. The Linux layers choose the count through LP_NUM_THREADS,
// which a Windows program cannot put into the host's environment; what Wine does hand to the host
// is the processors the process may run on. So while its OpenGL is set up the process is held on
// one processor, and given all of them back afterwards: llvmpipe then draws on the drawing thread
// alone. Nothing is held on Windows, nor when the user set LP_NUM_THREADS, which the driver reads
// first.
#include <windows.h>

namespace win32 {

// The one processor to hold a process on: the lowest of `processors`; 0 for none.
DWORD_PTR one_processor_of(DWORD_PTR processors);

class RasteriserThreads {
  public:
    RasteriserThreads();
    ~RasteriserThreads();  // gives the process its processors back, if it held it
    RasteriserThreads(const RasteriserThreads&) = delete;
    RasteriserThreads& operator=(const RasteriserThreads&) = delete;

    bool holding() const { return processors_ != 0; }

  private:
    DWORD_PTR processors_ = 0;  // the process's own, while it is held on one of them
};

}  // namespace win32
