/*
 * Feeds a table of D-Bus addresses to is_local_bus_address and compares each verdict with the
 * expected one. Accepted are lists in which the entries name a unix socket by path or abstract
 * name, with a trailing semicolon tolerated. Other transports, a missing, empty or doubled socket
 * key, broken escapes, raw spaces and control bytes are refused.
 */
#include "freedesktop/bus_address.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BusAddress, OnlyLocalSocketsAreTaken) {
    struct Case {
        // A std::string because one case holds a NUL byte: its length, 14, is given explicitly, or
        // the text would end at "unix:path=/a", which is taken.
        std::string address;
        bool taken;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/at-spi/bus", true},
        {"unix:abstract=/tmp/dbus-XyZ,guid=0123456789abcdef0123456789abcdef", true},
        {"unix:path=/tmp/a%20b", true},
        {"unix:path=/a;unix:abstract=b", true},  // sd-bus tries each in turn
        {"unix:path=/a;", true},
        {"unixexec:path=/bin/sh,argv1=-c,argv2=touch%20/tmp/owned", false},
        {"unix:path=/a;unixexec:path=/bin/sh", false},  // one bad entry spoils the list
        {"tcp:host=example.org,port=1234", false},
        {"nonce-tcp:host=localhost,port=1,noncefile=/tmp/n", false},
        {"launchd:env=DBUS_LAUNCHD_SESSION_BUS_SOCKET", false},
        {"x-machine-unix:pid=1", false},
        {"unix:dir=/tmp", false},
        {"unix:tmpdir=/tmp", false},
        {"unix:runtime=yes", false},
        {"unix:path=/a,abstract=b", false},
        {"unix:path=", false},
        {"unix:", false},
        {"unix:path=/a,", false},
        {"unix:path=/a%2", false},
        {"unix:path=/a%zz", false},
        {"unix:path=/a b", false},
        {"unix:path=/a\n", false},
        {std::string("unix:path=/a\0b", 14), false},
        {"UNIX:path=/a", false},
        {"", false},
        {";", false},
        {"junk", false},
        {"unix:path=/" + std::string(5000, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(freedesktop::is_local_bus_address(c.address), c.taken) << c.address;
}

}  // namespace
