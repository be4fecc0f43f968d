// Dropped URI lists to local paths: what file managers send, and what broken or hostile sources
// might send instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "freedesktop/uri_list.hpp"
#include "runner/limits.hpp"

namespace {

using namespace std::string_literals;
using Paths = std::vector<std::string>;

struct Case {
    const char* what;
    // A std::string, so that the raw NUL case, written with the s suffix, keeps the bytes after
    // its NUL.
    std::string list;
    Paths paths;
};

class UriList : public testing::TestWithParam<Case> {};

TEST_P(UriList, GivesTheLocalPaths) {
    EXPECT_EQ(freedesktop::paths_from_uri_list(GetParam().list), GetParam().paths)
        << GetParam().what;
}

// Lines are split at LF and lose one trailing CR, which is why a lone CR in mid-line stays in the
// path. An escape needs two hex digits inside the line: in "/a%41" they are the last two
// characters and give 4 * 16 + 1 = 65, "A", while "/a%2" ends too early and its line is skipped.
// Decoding comes after the cut at "?" or "#", so "%23" and "%3F" survive as part of the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UriList,
    testing::Values(
        Case{"empty list", "", {}},
        Case{"one file, CRLF", "file:///home/a/b.txt\r\n", {"/home/a/b.txt"}},
        Case{"no line end after the last", "file:///a\r\nfile:///b", {"/a", "/b"}},
        Case{"bare LF lines", "file:///a\nfile:///b\n", {"/a", "/b"}},
        Case{"comments and blank lines",
             "# from a file manager\r\n\r\nfile:///a\r\n#file:///b\r\n",
             {"/a"}},
        Case{"localhost, any case", "file://localhost/a\r\nfile://LocalHost/b\r\n", {"/a", "/b"}},
        Case{"scheme in capitals", "FILE:///a\r\n", {"/a"}},
        Case{"another host", "file://other.example/a\r\nfile:///b\r\n", {"/b"}},
        Case{"other schemes", "http://x/a\r\nsmb://x/a\r\nfile:/a\r\nfile:a\r\nfile://\r\n", {}},
        Case{"percent-decoding",
             "file:///my%20dir/na%C3%AFve%2b%2F%25.txt\r\n",
             {"/my dir/na\xC3\xAFve+/%.txt"}},
        Case{"an escape that ends the line", "file:///a%41\r\n", {"/aA"}},
        Case{"encoded '#' and '?' belong to the name", "file:///a%23b%3Fc\r\n", {"/a#b?c"}},
        Case{"query and fragment are cut off", "file:///a?x=1\r\nfile:///b#top\r\n", {"/a", "/b"}},
        Case{"broken escapes skip the line",
             "file:///a%2\r\nfile:///b%\r\nfile:///c%zz\r\nfile:///d%2x\r\nfile:///ok\r\n",
             {"/ok"}},
        Case{"an encoded NUL skips the line", "file:///a%00b\r\nfile:///c\r\n", {"/c"}},
        Case{"a raw NUL skips the line", "file:///a\0b\r\nfile:///c\r\n"s, {"/c"}},
        Case{"only line ends", "\r\n\r\n\n\r\n", {}},
        Case{"a lone CR is part of the line", "file:///a\rfile:///b\r\n", {"/a\rfile:///b"}}));

TEST(UriListBounds, ACutListKeepsOnlyWholeLines) {
    EXPECT_EQ(freedesktop::whole_lines_of("file:///a\r\nfile:///bc"), "file:///a\r\n");
    // The cut fell between CR and LF. Only an LF proves a line whole, so the second entry goes
    // although its name happens to be complete.
    EXPECT_EQ(freedesktop::whole_lines_of("file:///a\r\nfile:///b\r"), "file:///a\r\n");
    EXPECT_EQ(freedesktop::whole_lines_of("file:///a\nfile:///b\n"), "file:///a\nfile:///b\n");
    // Without any LF not even the first line is known to be whole, so nothing is kept.
    EXPECT_EQ(freedesktop::whole_lines_of("file:///only-part-of-a-name"), "");
}

TEST(UriListBounds, LongAndBrokenListsAreWalkedWithoutHarm) {
    // A megabyte of one line with no end, a megabyte of line ends, and many short entries.
    const std::string long_name(1 << 20, 'x');
    EXPECT_EQ(freedesktop::paths_from_uri_list("file:///" + long_name), Paths{"/" + long_name});
    EXPECT_TRUE(freedesktop::paths_from_uri_list(std::string(1 << 20, '\n')).empty());
    // This is one line that fails the scheme check, so its escapes are never looked at.
    EXPECT_TRUE(freedesktop::paths_from_uri_list(std::string(1 << 20, '%')).empty());
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += "file:///f\r\n";
    // The limit counts accepted paths, not lines read; the walk stops as soon as it is reached,
    // and the rest of the 100000 entries is left unread.
    EXPECT_EQ(freedesktop::paths_from_uri_list(many).size(), runner::limits::max_list_entries);
}

}  // namespace
