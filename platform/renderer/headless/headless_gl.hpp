#pragma once
// An OpenGL context with an off-screen surface, for render tests and developer tools: Mesa through
// EGL on its surfaceless platform, so no display server and no window are needed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/result.hpp"

namespace renderer::headless {

enum class Api {
    desktop,       // desktop OpenGL, no version asked for (what the program's runner asks for)
    desktop_core,  // desktop OpenGL 3.3 core profile
    es,            // OpenGL ES, version 2 asked for (drivers give their newest compatible one)
};

class HeadlessGl {
  public:
    // A context of `api` made current on a width x height RGBA8 surface.
    static common::Result<std::unique_ptr<HeadlessGl>, std::string> create(Api api,
                                                                           std::uint32_t width,
                                                                           std::uint32_t height);
    ~HeadlessGl();
    HeadlessGl(const HeadlessGl&) = delete;
    HeadlessGl& operator=(const HeadlessGl&) = delete;

    // A loader for renderer::MeshPainter::create: resolves every GL function by name through EGL.
    static void* load(const char* name, void* user);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // The surface's pixels, RGBA, rows from the top down (the toolkit's orientation).
    std::vector<std::uint8_t> read_pixels() const;

  private:
    struct Egl;
    HeadlessGl(std::unique_ptr<Egl> egl, std::uint32_t width, std::uint32_t height);
    std::unique_ptr<Egl> egl_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

}  // namespace renderer::headless
