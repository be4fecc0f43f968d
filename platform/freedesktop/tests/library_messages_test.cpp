#include "freedesktop/library_messages.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace freedesktop {
namespace {

// Standard error points at a file of the test's own for each test, and is put back after.
class LibraryMessages : public testing::Test {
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
        unsetenv("EGL_LOG_LEVEL");
    }
    // Writes `text` to descriptor 2 as a driver does, bypassing stdio.
    static void library_writes(const std::string& text) {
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

TEST_F(LibraryMessages, AreDroppedWhileMutedAndStandardErrorComesBackAfter) {
    {
        LibraryMessagesMuted muted;
        library_writes("libEGL warning: MESA-LOADER: failed to open swrast\n");
        std::fputs("(velomire:1): Gdk-CRITICAL **: gdk_seat_get_keyboard: assertion\n", stderr);
    }
    library_writes("Error: the program's own line\n");
    EXPECT_EQ(written(), "Error: the program's own line\n");
}

TEST_F(LibraryMessages, ReachStandardErrorWhenTheUserAskedForThem) {
    {
        LibraryMessagesMuted muted(true);
        library_writes("libGL: loading driver\n");
    }
    EXPECT_EQ(written(), "libGL: loading driver\n");
}

TEST_F(LibraryMessages, DriverMessagesAreAskedForByEitherOfMesasVariables) {
    EXPECT_FALSE(driver_messages_asked_for());
    for (const char* variable : {"LIBGL_DEBUG", "EGL_LOG_LEVEL"}) {
        setenv(variable, "debug", 1);
        EXPECT_TRUE(driver_messages_asked_for()) << variable;
        unsetenv(variable);
    }
}

TEST_F(LibraryMessages, LeaveAClosedStandardErrorClosed) {
    close(STDERR_FILENO);
    {
        LibraryMessagesMuted muted;
        // A descriptor opened meanwhile (a library's file) would take number 2 if it were free:
        // muting must not have put /dev/null there.
        EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
    }
    EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
}

}  // namespace
}  // namespace freedesktop
