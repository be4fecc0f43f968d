// SettingChanged bodies as the portal sends them, and as a broken or hostile sender might.
#include "freedesktop/portal_value.hpp"

#include <gtest/gtest.h>

#include <string>

#include "freedesktop/testing/offline_bus.hpp"

namespace {

using Key = freedesktop::SettingChange::Key;

// One row: how to build a message body and what reading it must give. The lambdas in the table
// capture nothing, which is what lets them convert to a plain function pointer.
struct Body {
    const char* what;
    // Appends the body to the message.
    int (*append)(sd_bus_message*);
    // nullopt means the whole body is rejected, not that a default value is reported.
    std::optional<freedesktop::SettingChange> change;
};

// Appends the two strings that come before the value, for the contrast rows as well. The row
// appends the value itself, so each can go wrong in its own way.
int scheme(sd_bus_message* m, const char* ns, const char* key) {
    return sd_bus_message_append(m, "ss", ns, key);
}

TEST(PortalValue, ReadsOnlyWellFormedAppearanceChanges) {
    const Body bodies[] = {
        {"dark",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             return sd_bus_message_append(m, "v", "u", 1u);
         },
         freedesktop::SettingChange{Key::color_scheme, 1}},
        {"high contrast wrapped twice",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "contrast");
             // For a "v", sd_bus_message_append takes the content's signature and then the
             // content. This builds a variant holding a variant holding the uint32 1, and the
             // reader has to unwrap both.
             return sd_bus_message_append(m, "v", "v", "u", 1u);
         },
         freedesktop::SettingChange{Key::contrast, 1}},
        {"no value",
         [](sd_bus_message* m) { return scheme(m, "org.freedesktop.appearance", "color-scheme"); },
         std::nullopt},
        {"a string value",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             return sd_bus_message_append(m, "v", "s", "dark");
         },
         std::nullopt},
        {"a signed value",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             // The number is the same 1 as in the accepted row; the type alone makes it a
             // rejection.
             return sd_bus_message_append(m, "v", "i", 1);
         },
         std::nullopt},
        {"a bare uint32, no variant",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             return sd_bus_message_append(m, "u", 1u);
         },
         std::nullopt},
        {"a value and more after it",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             // The variant holds 1 and a bare uint32 2 follows it. The valid start does not count:
             // the body has to end after the value.
             return sd_bus_message_append(m, "vu", "u", 1u, 2u);
         },
         std::nullopt},
        {"wrapped deeper than any portal does",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "color-scheme");
             // Each further "v" opens another variant inside the last, so unwrapping needs a depth
             // limit that still lets the double wrapping above through.
             return sd_bus_message_append(m, "v", "v", "v", "v", "v", "v", "v", "v", "v", "u", 1u);
         },
         std::nullopt},
        {"another namespace",
         [](sd_bus_message* m) {
             scheme(m, "org.gnome.desktop.interface", "color-scheme");
             return sd_bus_message_append(m, "v", "u", 1u);
         },
         std::nullopt},
        {"another key",
         [](sd_bus_message* m) {
             scheme(m, "org.freedesktop.appearance", "accent-color");
             return sd_bus_message_append(m, "v", "u", 1u);
         },
         std::nullopt},
        {"no strings at all", [](sd_bus_message* m) { return sd_bus_message_append(m, "u", 1u); },
         std::nullopt},
        {"an empty body", [](sd_bus_message*) { return 0; }, std::nullopt},
    };
    const freedesktop::testing::OfflineBus bus;
    for (const Body& body : bodies) {
        sd_bus_message* m = bus.new_signal();
        ASSERT_NE(m, nullptr);
        ASSERT_GE(body.append(m), 0) << body.what;
        // sd-bus lets a message be read only once it is sealed, and nothing can be appended after
        // that, so this sits between the append and the read.
        ASSERT_TRUE(freedesktop::testing::OfflineBus::seal(m)) << body.what;
        const std::optional<freedesktop::SettingChange> change =
            freedesktop::read_setting_change(m);
        EXPECT_EQ(change.has_value(), body.change.has_value()) << body.what;
        // A failed EXPECT_EQ does not stop the test, so this keeps an empty optional from being
        // dereferenced.
        if (change && body.change) {
            EXPECT_EQ(change->key, body.change->key) << body.what;
            EXPECT_EQ(change->value, body.change->value) << body.what;
        }
        sd_bus_message_unref(m);
    }
}

}  // namespace
