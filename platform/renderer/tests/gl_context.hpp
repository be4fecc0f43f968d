#pragma once
// Test contexts: Mesa's software OpenGL without a window, optionally pretending to be an older
// context by answering the version and extension queries itself, and able to make shader builds
// fail. The painter sees all of this only through the loader it is given.
#include <memory>
#include <string>

#include "renderer/headless/headless_gl.hpp"
#include "renderer/mesh_painter.hpp"

namespace renderer::testing {

// What the loader answers instead of the driver; null members pass the query through.
struct Pretend {
    const char* version = nullptr;     // GL_VERSION
    const char* glsl = nullptr;        // GL_SHADING_LANGUAGE_VERSION
    const char* extensions = nullptr;  // GL_EXTENSIONS (the single-string form)
    bool fail_compile = false;         // every shader reports a failed compile with a log
    bool fail_link = false;            // the program reports a failed link with a log
};

struct ContextKind {
    const char* name;
    headless::Api api;
    Pretend pretend;
};

// The contexts the painter is exercised on: what Mesa gives for each API, and older versions
// played on top of them (each older dialect compiles on Mesa's compatibility contexts).
inline const ContextKind context_kinds[] = {
    {"desktop", headless::Api::desktop, {}},
    {"core33", headless::Api::desktop_core, {}},
    {"es", headless::Api::es, {}},
    {"gl20", headless::Api::desktop, {"2.0 pretend", "1.10", "", false, false}},
    {"gl21", headless::Api::desktop, {"2.1 pretend", "1.20", "", false, false}},
    {"gl31", headless::Api::desktop, {"3.1 pretend", "1.40", nullptr, false, false}},
    // Without GL_OES_element_index_uint: the painter falls back to 16-bit indices.
    {"es20",
     headless::Api::es,
     {"OpenGL ES 2.0 pretend", "OpenGL ES GLSL ES 1.00", "", false, false}},
};

// The loader for MeshPainter::create: resolves through `user` (a HeadlessGl*, or null for "no
// context", where every real function is missing) and applies the current Pretend.
void* pretending_loader(const char* name, void* user);

// Only one Pretend is in force at a time: GL entry points carry no user pointer.
class ScopedPretend {
  public:
    explicit ScopedPretend(const Pretend& p);
    ~ScopedPretend();
    ScopedPretend(const ScopedPretend&) = delete;
    ScopedPretend& operator=(const ScopedPretend&) = delete;
};

// A context of `kind` at width x height, or a message saying why there is none.
common::Result<std::unique_ptr<headless::HeadlessGl>, std::string> make_context(
    const ContextKind& kind, std::uint32_t width, std::uint32_t height);

// The painter on the current context, created through pretending_loader with `kind`'s Pretend.
common::Result<std::unique_ptr<MeshPainter>, std::string> make_painter(
    const ContextKind& kind, headless::HeadlessGl& gl, MeshPainterOptions options = {});

}  // namespace renderer::testing
