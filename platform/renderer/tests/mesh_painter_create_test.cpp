// Creation failures carry a message the runner can show: a context that is too old, a missing
// context, shaders that do not build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gl_context.hpp"

namespace renderer::testing {
namespace {

using ::testing::HasSubstr;

TEST(PainterCreate, RefusesContextsBelowTwoPointZero) {
    const char* versions[] = {"1.4", "1.5.0 Vendor", "OpenGL ES-CM 1.1", "not a version"};
    for (const char* version : versions) {
        SCOPED_TRACE(version);
        ScopedPretend pretend({version, "1.10", "", false, false});
        // No context behind it: the painter must stop at the version, before asking for more.
        auto p = MeshPainter::create(&pretending_loader, nullptr);
        ASSERT_FALSE(p.ok());
        EXPECT_THAT(p.error(), HasSubstr("OpenGL 2.0 or OpenGL ES 2.0 is needed"));
        EXPECT_THAT(p.error(), HasSubstr(std::string("\"") + version + "\""));
    }
}

TEST(PainterCreate, NoContextOrNoLoaderIsAnError) {
    auto no_loader = MeshPainter::create(nullptr, nullptr);
    ASSERT_FALSE(no_loader.ok());
    EXPECT_THAT(no_loader.error(), HasSubstr("glGetString"));

    // glGetString exists but answers nothing, as it does with no current context.
    auto no_context = MeshPainter::create(&pretending_loader, nullptr);
    ASSERT_FALSE(no_context.ok());
    EXPECT_THAT(no_context.error(), HasSubstr("no current OpenGL context"));
}

TEST(PainterCreate, AMissingFunctionIsNamed) {
    ScopedPretend pretend({"2.1", "1.20", "", false, false});
    // glGetString alone: the rest of the table is missing.
    auto p = MeshPainter::create(&pretending_loader, nullptr);
    ASSERT_FALSE(p.ok());
    EXPECT_THAT(p.error(), HasSubstr("the OpenGL function glGetIntegerv is missing"));
}

struct BuildFailure {
    const char* what;
    Pretend pretend;
    const char* message;
};

TEST(PainterCreate, ShaderBuildFailuresCarryTheDriversLog) {
    auto gl = headless::HeadlessGl::create(headless::Api::desktop, 4, 4);
    if (!gl) GTEST_SKIP() << "no headless OpenGL here: " << gl.error();
    const BuildFailure cases[] = {
        {"compile",
         {nullptr, nullptr, nullptr, true, false},
         "the vertex shader failed to compile: 0:1(1): error: pretend failure for the test"},
        {"link",
         {nullptr, nullptr, nullptr, false, true},
         "the shader program failed to link: 0:1(1): error: pretend failure for the test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedPretend pretend(c.pretend);
        auto p = MeshPainter::create(&pretending_loader, gl->get());
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error(), c.message);
    }
}

TEST(PainterCreate, ReportsTheContextsVersion) {
    auto gl = headless::HeadlessGl::create(headless::Api::es, 4, 4);
    if (!gl) GTEST_SKIP() << "no headless OpenGL here: " << gl.error();
    auto p = MeshPainter::create(&headless::HeadlessGl::load, gl->get());
    ASSERT_TRUE(p.ok()) << p.error();
    EXPECT_THAT((*p)->gl_version(), ::testing::StartsWith("OpenGL ES "));
    (*p)->destroy();
}

}  // namespace
}  // namespace renderer::testing
