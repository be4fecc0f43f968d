/*
 * Checks how an error becomes one line of text, first as a returned string for the kinds listed,
 * then as written to standard error.
 */
#include "runner/error.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace runner {
namespace {

TEST(ErrorLine, EachKindRendersItsNameAndDetailsOnOneLine) {
    struct Case {
        ErrorKind kind;
        const char* line;
    };
    // The same details in every row leave the kind as the only thing that varies.
    const Case cases[] = {
        {ErrorKind::application_creation, "Error: application creation failed (d)\n"},
        {ErrorKind::event_loop, "Error: event loop error (d)\n"},
        {ErrorKind::no_gl_configuration, "Error: no OpenGL configuration (d)\n"},
        {ErrorKind::no_gl_driver, "Error: no OpenGL driver found (d)\n"},
        {ErrorKind::opengl, "Error: OpenGL error (d)\n"},
        {ErrorKind::painter, "Error: painter error (d)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_line({c.kind, "d"}), c.line);
}

TEST(ErrorLine, DetailsAreKeptVerbatimIncludingEmpty) {
    EXPECT_EQ(error_line({ErrorKind::opengl, ""}), "Error: OpenGL error ()\n");
    // Parentheses inside the details are not escaped.
    EXPECT_EQ(error_line({ErrorKind::opengl, "a (b) c"}), "Error: OpenGL error (a (b) c)\n");
}

TEST(ErrorLine, IsWrittenToStandardErrorAsIs) {
    // Pushes out text already buffered, so that it cannot land in the capture started next.
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    write_error_line({ErrorKind::painter, "x"});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: painter error (x)\n");
}

}  // namespace
}  // namespace runner
