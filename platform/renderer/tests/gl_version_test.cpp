/*
 * Feeds version strings in the form drivers report them through parsing, the support check and the
 * choice of shader dialect. Each table row is one string with the results expected from it.
 */
#include "renderer/gl_version.hpp"

#include <gtest/gtest.h>

#include "renderer/gl_capabilities.hpp"

namespace renderer {
namespace {

// The fields after `parsed` are compared only when it is true.
struct VersionCase {
    const char* text;
    bool parsed;
    bool es;
    int major;
    int minor;
    bool supported;
};

// Text around the number is ignored, but a minor version is required, so "4" does not parse.
// Versions below 2.0, such as "1.4", parse and are then reported as unsupported.
TEST(GlVersion, ReadsWhatDriversReport) {
    const VersionCase cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true, false, 4, 5, true},
        {"3.3.0 - Build 27.20.100.8681", true, false, 3, 3, true},
        {"4.6.0 NVIDIA 531.79", true, false, 4, 6, true},
        {"2.0", true, false, 2, 0, true},
        {"2.1 Mesa 10.1", true, false, 2, 1, true},
        {"1.4", true, false, 1, 4, false},
        {"1.1.0", true, false, 1, 1, false},
        {"OpenGL ES 3.2 Mesa 22.3.6", true, true, 3, 2, true},
        {"OpenGL ES 2.0 (ANGLE 2.1.0)", true, true, 2, 0, true},
        {"OpenGL ES-CM 1.1", true, true, 1, 1, false},
        {"OpenGL ES-CL 1.0", true, true, 1, 0, false},
        {"", false, false, 0, 0, false},
        {"garbage", false, false, 0, 0, false},
        {"4", false, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto v = parse_gl_version(c.text);
        // Stops the whole test on a mismatch; rows that rightly fail to parse leave at the
        // `continue`.
        ASSERT_EQ(v.has_value(), c.parsed);
        if (!v) continue;
        EXPECT_EQ(v->es, c.es);
        EXPECT_EQ(v->major, c.major);
        EXPECT_EQ(v->minor, c.minor);
        EXPECT_EQ(is_supported(*v), c.supported);
    }
}

// `number` is major times 100 plus a two-digit minor: "4.50" gives 450. Text without a version
// gives 0.
struct DialectCase {
    bool es;
    const char* glsl;
    int number;
    ShaderDialect dialect;
};

// A version between two dialects takes the lower one: 130 gets glsl120 and 150 gets glsl140. An
// unknown version, 0, falls to the oldest dialect of its API.
TEST(GlVersion, PicksTheNewestDialectTheShadingLanguageTakes) {
    const DialectCase cases[] = {
        {false, "4.50", 450, ShaderDialect::glsl330_core},
        {false, "3.30 NVIDIA via Cg compiler", 330, ShaderDialect::glsl330_core},
        {false, "1.50", 150, ShaderDialect::glsl140},
        {false, "1.40 - Intel Build", 140, ShaderDialect::glsl140},
        {false, "1.30", 130, ShaderDialect::glsl120},
        {false, "1.20", 120, ShaderDialect::glsl120},
        {false, "1.10", 110, ShaderDialect::glsl110},
        {false, "", 0, ShaderDialect::glsl110},
        {true, "OpenGL ES GLSL ES 3.20", 320, ShaderDialect::glsl_es300},
        {true, "OpenGL ES GLSL ES 3.00", 300, ShaderDialect::glsl_es300},
        {true, "OpenGL ES GLSL ES 1.0.17", 100, ShaderDialect::glsl_es100},
        {true, "OpenGL ES GLSL ES 1.00 (ANGLE 2.1.0)", 100, ShaderDialect::glsl_es100},
        {true, "", 0, ShaderDialect::glsl_es100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glsl);
        EXPECT_EQ(parse_glsl_version(c.glsl), c.number);
        // Takes the expected number rather than the parsed one, so a parsing error does not also
        // show up as a wrong dialect.
        EXPECT_EQ(choose_dialect(c.es, c.number), c.dialect);
    }
}

}  // namespace
}  // namespace renderer
