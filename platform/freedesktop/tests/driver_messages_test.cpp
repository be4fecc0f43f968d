#include "freedesktop/driver_messages.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace freedesktop {
namespace {

// Standard error points at a file of the test's own for each test, and is put back after.
class DriverMessages : public testing::Test {
  protected:
    void SetUp() override {
        unsetenv("LIBGL_DEBUG");
        unsetenv("EGL_LOG_LEVEL");
        std::fflush(stderr);
        real_stderr_ = dup(STDERR_FILENO);
        ASSERT_GE(real_stderr_, 0);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        file_ = f;
        ASSERT_GE(dup2(fileno(file_), STDERR_FILENO), 0);
    }
    void TearDown() override {
        std::fflush(stderr);
        dup2(real_stderr_, STDERR_FILENO);
        close(real_stderr_);
        if (file_) std::fclose(file_);
        unsetenv("LIBGL_DEBUG");
    }
    // Writes `text` to descriptor 2 as a driver does, bypassing stdio.
    static void driver_writes(const std::string& text) {
        (void)!write(STDERR_FILENO, text.data(), text.size());
    }
    std::string written() const {
        std::string text;
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;)
            text += static_cast<char>(c);
        return text;
    }

    int real_stderr_ = -1;
    std::FILE* file_ = nullptr;
};

TEST_F(DriverMessages, AreDroppedWhileMutedAndStandardErrorComesBackAfter) {
    {
        DriverMessagesMuted muted;
        driver_writes("libEGL warning: MESA-LOADER: failed to open swrast\n");
        std::fputs("libGL error: failed to load driver: swrast\n", stderr);
    }
    driver_writes("Error: the program's own line\n");
    EXPECT_EQ(written(), "Error: the program's own line\n");
}

TEST_F(DriverMessages, ReachStandardErrorWhenTheUserAskedForThem) {
    setenv("LIBGL_DEBUG", "verbose", 1);
    {
        DriverMessagesMuted muted;
        driver_writes("libGL: loading driver\n");
    }
    EXPECT_EQ(written(), "libGL: loading driver\n");
}

TEST_F(DriverMessages, LeaveAClosedStandardErrorClosed) {
    close(STDERR_FILENO);
    {
        DriverMessagesMuted muted;
        // A descriptor opened meanwhile (a driver's file) would take number 2 if it were free:
        // muting must not have put /dev/null there.
        EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
    }
    EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
}

}  // namespace
}  // namespace freedesktop
