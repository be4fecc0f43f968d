// Connecting where no compositor answers, or where the peer ends the connection with a protocol
// error: the error names what was tried, with libwayland's word on it, and nothing of
// libwayland's reaches standard error.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "wayland/wayland_layer.hpp"

namespace wayland {
namespace {

// The variables libwayland reads, set for one case and put back after it.
class Environment {
  public:
    Environment() {
        for (const char* name : names)
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
    ~Environment() {
        for (const char* name : names)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    // Unset where `value` is.
    static void set(const char* name, std::optional<std::string> value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

  private:
    static constexpr const char* names[] = {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Connects as the program does; what reached standard error goes to `written`.
std::optional<runner::Error> connect_failure(std::string& written) {
    testing::internal::CaptureStderr();
    auto layer = WaylandLayer::connect("test");
    written = testing::internal::GetCapturedStderr();
    if (layer) return std::nullopt;
    return layer.error();
}

TEST(WaylandConnect, NoCompositorNamesWhatWasTriedAndStaysOffStandardError) {
    char empty_dir[] = "/tmp/velomire-connect.XXXXXX";
    ASSERT_NE(mkdtemp(empty_dir), nullptr);
    struct Case {
        std::optional<std::string> runtime_dir, display, socket;
        const char* details;  // a regular expression
    };
    const Case cases[] = {
        // libwayland's own line explains it.
        {std::nullopt, "wayland-0", std::nullopt,
         R"(wl_display_connect: no compositor at "wayland-0": XDG_RUNTIME_DIR (is invalid or )?not set in the environment)"},
        {std::nullopt, std::nullopt, std::nullopt,
         R"(wl_display_connect: no compositor at "wayland-0": XDG_RUNTIME_DIR .*)"},
        {empty_dir, "nowhere-7", std::nullopt,
         R"(wl_display_connect: no compositor at "nowhere-7")"},
        // libwayland takes WAYLAND_SOCKET first, whatever WAYLAND_DISPLAY says.
        {empty_dir, "wayland-0", "999",
         R"(wl_display_connect: no compositor on WAYLAND_SOCKET "999")"},
        {empty_dir, std::nullopt, "not a number",
         R"(wl_display_connect: no compositor on WAYLAND_SOCKET "not a number")"},
        {empty_dir, std::nullopt, "", R"(wl_display_connect: no compositor on WAYLAND_SOCKET "")"},
        // A name from the environment, shown held to one short line.
        {empty_dir, "bad\nname", std::nullopt,
         R"(wl_display_connect: no compositor at "bad\?name")"},
    };
    for (const Case& c : cases) {
        const Environment environment;
        Environment::set("XDG_RUNTIME_DIR", c.runtime_dir);
        Environment::set("WAYLAND_DISPLAY", c.display);
        Environment::set("WAYLAND_SOCKET", c.socket);
        std::string written;
        const std::optional<runner::Error> error = connect_failure(written);
        ASSERT_TRUE(error) << c.details;
        EXPECT_EQ(error->kind, runner::ErrorKind::event_loop);
        EXPECT_TRUE(std::regex_match(error->details, std::regex(c.details))) << error->details;
        EXPECT_EQ(written, "") << c.details;
    }
    rmdir(empty_dir);
}

// The words of wl_display.error (object 1, opcode 0) on `object`, as a compositor sends it.
std::vector<char> protocol_error(std::uint32_t object, std::uint32_t code,
                                 const std::string& text) {
    const std::uint32_t length = static_cast<std::uint32_t>(text.size() + 1);
    const std::uint32_t padded = (length + 3) & ~3u;
    const std::uint32_t size = 8 + 4 + 4 + 4 + padded;
    std::vector<std::uint32_t> words = {1, size << 16, object, code, length};
    std::vector<char> bytes(size, '\0');
    std::memcpy(bytes.data(), words.data(), words.size() * 4);
    std::memcpy(bytes.data() + 20, text.data(), text.size());
    return bytes;
}

// A peer on WAYLAND_SOCKET that answers the first request with a protocol error whose text
// holds a line break and a terminal escape: the error line carries it, made harmless.
TEST(WaylandConnect, AProtocolErrorAtConnectingIsInTheDetails) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const std::vector<char> error = protocol_error(1, 1, "no\n\x1b[31mway");
    ASSERT_EQ(write(pair[0], error.data(), error.size()), static_cast<ssize_t>(error.size()));

    const Environment environment;
    Environment::set("WAYLAND_SOCKET", std::to_string(pair[1]));
    std::string written;
    const std::optional<runner::Error> failure = connect_failure(written);
    close(pair[0]);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(std::regex_match(
        failure->details,
        std::regex(
            R"(the compositor closed the connection: wl_display[#@]1: error 1: no\?\?\[31mway)")))
        << failure->details;
    EXPECT_EQ(written, "");
}

// A peer that takes the connection and never answers: given up after the patience, with nothing
// on standard error, so that the start-up can try X11 instead of hanging.
TEST(WaylandConnect, APeerThatNeverAnswersIsGivenUp) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    const Environment environment;
    Environment::set("WAYLAND_SOCKET", std::to_string(pair[1]));
    testing::internal::CaptureStderr();
    auto layer = WaylandLayer::connect("test", std::chrono::milliseconds(200));
    const std::string written = testing::internal::GetCapturedStderr();
    close(pair[0]);
    ASSERT_FALSE(layer);
    EXPECT_EQ(layer.error().kind, runner::ErrorKind::event_loop);
    EXPECT_EQ(layer.error().details, "the compositor did not answer within 200 ms");
    EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace wayland
