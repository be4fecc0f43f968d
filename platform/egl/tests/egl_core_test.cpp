// The core over a made-up EGL: what it asks for, which configuration and API it settles on, what
// its errors say and what it gives back, in order. The same core runs on every system, so this is
// where the Windows fallback's path (no desktop OpenGL, as a library serving only OpenGL ES has)
// is checked too.
#include "egl/egl_core.hpp"
#include "runner/error_catalogue.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace egl {
namespace {

// Every made-up handle is an address in here.
char handles[16];
// Distinct addresses, so a comparison tells one handle from another; they are never read through.
// Configurations start at index 4, which leaves room for twelve.
Display const fake_display = &handles[0];
Context const fake_context = &handles[1];
Surface const fake_surface = &handles[2];

struct FakeConfig {
    Int red = 8, green = 8, blue = 8, alpha = 0;
    // The APIs this configuration serves, as a mask; by default both, so a test narrows it to make
    // one API find nothing.
    Int renderable = opengl_bit | opengl_es2_bit;
    bool slow = false;
};

// The state of the one made-up EGL; a test sets what it needs.
struct Fake {
    bool has_display = true;
    bool initializes = true;
    bool binds_desktop = true;
    bool desktop_contexts = true;
    std::vector<FakeConfig> configs = {{}};
    // The API of the last successful bind_api; create_context decides by it whether to refuse.
    Enum bound = 0;
    Int last_error = success;
    // Records only making current, releasing, destroying and terminating, in the order they
    // happen.
    std::vector<std::string> calls;
    Int client_version = 0;  // of the context made
    Config made_on = nullptr;
};
// Global because the table's lambdas capture nothing and have no other way to reach their state.
Fake fake;

Config config_at(std::size_t i) {
    return &handles[4 + i];
}

Api fake_api(bool terminates) {
    Api a;
    // Reading the error also resets it to success, as eglGetError does, so an error can be
    // reported only once.
    a.get_error = [] { return std::exchange(fake.last_error, success); };
    a.query_string = [](Display, Int) -> const char* { return ""; };
    a.get_proc_address = [](const char*) -> void* { return nullptr; };
    // Sets no error on failure, which is why the expected details for this case name the call
    // alone.
    a.get_display = [](void*) { return fake.has_display ? fake_display : no_display; };
    a.initialize = [](Display, Int*, Int*) -> Boolean {
        if (!fake.initializes) fake.last_error = 0x3001;
        return fake.initializes;
    };
    // Otherwise the entry stays as Api initialises it, standing for a library whose table cannot
    // terminate.
    if (terminates) {
        a.terminate = [](Display) -> Boolean {
            fake.calls.push_back("terminate");
            return 1;
        };
    }
    a.bind_api = [](Enum api) -> Boolean {
        // A refused bind leaves fake.bound at its earlier value.
        if (api == opengl_api && !fake.binds_desktop) {
            fake.last_error = 0x300C;
            return 0;
        }
        fake.bound = api;
        return 1;
    };
    a.choose_config = [](Display, const Int* attributes, Config* out, Int size,
                         Int* count) -> Boolean {
        // The list is name and value pairs ended by none, hence the step of two. A list without
        // renderable_type leaves 0 here and matches no configuration.
        Int renderable = 0;
        for (const Int* at = attributes; *at != none; at += 2)
            if (at[0] == renderable_type) renderable = at[1];
        *count = 0;
        // Filters by API alone and keeps the list's order, so rejecting wrong colour sizes is left
        // to the core. Stops at size, so out is never overrun.
        for (std::size_t i = 0; i < fake.configs.size() && *count < size; ++i)
            if (fake.configs[i].renderable & renderable) out[(*count)++] = config_at(i);
        return 1;
    };
    a.get_config_attrib = [](Display, Config config, Int attribute, Int* value) -> Boolean {
        // Undoes config_at: config_at(2) is &handles[6], and its distance from &handles[4] is 2
        // again.
        const FakeConfig& c = fake.configs[static_cast<std::size_t>(
            static_cast<char*>(config) - static_cast<char*>(config_at(0)))];
        switch (attribute) {
            case red_size:
                *value = c.red;
                return 1;
            case green_size:
                *value = c.green;
                return 1;
            case blue_size:
                *value = c.blue;
                return 1;
            case alpha_size:
                *value = c.alpha;
                return 1;
            case config_caveat:
                *value = c.slow ? slow_config : none;
                return 1;
            case surface_type:
                *value = window_bit;
                return 1;
        }
        // An attribute not listed above fails and leaves the value untouched.
        return 0;
    };
    a.create_context = [](Display, Config config, Context, const Int* attributes) {
        if (fake.bound == opengl_api && !fake.desktop_contexts) {
            fake.last_error = 0x3009;
            return no_context;
        }
        // Takes the value of the first pair, so the client version has to lead the list; no list
        // counts as 0.
        fake.client_version = attributes ? attributes[1] : 0;
        fake.made_on = config;
        return fake_context;
    };
    a.destroy_context = [](Display, Context) -> Boolean {
        fake.calls.push_back("destroy context");
        return 1;
    };
    a.create_window_surface = [](Display, Config, NativeWindow, const Int*) {
        return fake_surface;
    };
    a.destroy_surface = [](Display, Surface) -> Boolean {
        fake.calls.push_back("destroy surface");
        return 1;
    };
    a.make_current = [](Display, Surface draw, Surface, Context) -> Boolean {
        // A null draw surface is how a context is released, so the two uses are logged under
        // different names.
        fake.calls.push_back(draw ? "make current" : "release current");
        return 1;
    };
    a.get_current_context = [] { return no_context; };
    a.get_current_surface = [](Int) { return no_surface; };
    a.swap_buffers = [](Display, Surface) -> Boolean { return 1; };
    a.swap_interval = [](Display, Int) -> Boolean { return 1; };
    a.query_surface = [](Display, Surface, Int, Int*) -> Boolean { return 0; };
    a.surface_attrib = [](Display, Surface, Int, Int) -> Boolean { return 0; };
    return a;
}

class EglCoreTest : public ::testing::Test {
  protected:
    // The state is global, so without this reset one test's settings and calls would leak into the
    // next.
    void SetUp() override { fake = Fake{}; }
    const Api api = fake_api(true);
};

TEST_F(EglCoreTest, DesktopOpenGlOnTheExactConfigurationTheLayerAccepts) {
    // Index 0 has the wrong colour sizes, 1 has alpha, 2 is refused by the layer, so 3 is
    // expected. Its bits equal those of 2, so only the layer's refusal can tell them apart.
    fake.configs = {{10, 10, 10, 2}, {8, 8, 8, 8}, {8, 8, 8, 0}, {8, 8, 8, 0}};
    Core core(api);
    // The layer refuses the third (as X11 refuses a configuration without an ordinary visual).
    const auto usable = [](Config c) { return c != config_at(2); };
    ASSERT_TRUE(core.choose(nullptr, nullptr, {}, usable));
    EXPECT_EQ(core.config(), config_at(3));
    EXPECT_EQ(fake.made_on, config_at(3));
    EXPECT_EQ(fake.bound, opengl_api);
    EXPECT_EQ(fake.client_version, 0);
}

// Each case stops desktop OpenGL one step later: at binding, at choosing a configuration, at
// making the context. All must end with OpenGL ES bound and a version 2 context.
TEST_F(EglCoreTest, OpenGlEsWhereDesktopOpenGlFailsAtAnyStep) {
    struct Case {
        const char* what;
        bool binds_desktop, desktop_contexts;
        std::vector<FakeConfig> configs;
    };
    const Case cases[] = {
        {"no desktop OpenGL at all", false, true, {{8, 8, 8, 0, opengl_es2_bit}}},
        {"no desktop configuration", true, true, {{8, 8, 8, 0, opengl_es2_bit}}},
        {"no desktop context", true, false, {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not per case, so each case starts from a fresh state itself.
        fake = Fake{};
        fake.binds_desktop = c.binds_desktop;
        fake.desktop_contexts = c.desktop_contexts;
        fake.configs = c.configs;
        Core core(api);
        ASSERT_TRUE(core.choose(nullptr, nullptr, {}));
        EXPECT_EQ(fake.bound, opengl_es_api);
        EXPECT_EQ(fake.client_version, 2);
    }
}

TEST_F(EglCoreTest, ErrorsSayWhatFailedAndOfWhichKind) {
    using runner::ErrorKind;
    struct Case {
        const char* what;
        Fake setup;
        ErrorKind kind;
        std::string details;
    };
    Fake no_display = {};
    no_display.has_display = false;
    Fake no_driver = {};
    no_driver.initializes = false;
    Fake only_16_bit = {};
    // Serves both APIs by default, so both attempts get it and both refuse its colour sizes.
    only_16_bit.configs = {{5, 6, 5, 0}};
    Fake no_contexts = {};
    no_contexts.desktop_contexts = false;
    // Only desktop OpenGL finds this configuration: it fails at the context, and the retry finds
    // no configuration. The kind expected is that of the desktop failure, though the details carry
    // both.
    no_contexts.configs = {{8, 8, 8, 0, opengl_bit}};
    // Taken from the catalogue, so rewording the message there does not break this test.
    const std::string no_match =
        runner::errors::no_matching_configuration("eglChooseConfig", {}).details;
    const Case cases[] = {
        {"no display", no_display, ErrorKind::no_gl_driver, "EGL: eglGetDisplay failed"},
        {"no driver", no_driver, ErrorKind::no_gl_driver,
         "EGL: eglInitialize: EGL_NOT_INITIALIZED"},
        {"no configuration in either API", only_16_bit, ErrorKind::no_gl_configuration,
         "EGL: " + no_match + "; OpenGL ES retry: " + no_match},
        {"a configuration, but no context", no_contexts, ErrorKind::opengl,
         "EGL: eglCreateContext: EGL_BAD_MATCH; OpenGL ES retry: " + no_match},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake = c.setup;
        {
            // Lives in its own block so that its destructor has run before the calls are looked
            // at.
            Core core(api);
            auto chosen = core.choose(nullptr, nullptr, {});
            ASSERT_FALSE(chosen);
            EXPECT_EQ(chosen.error().kind, c.kind);
            EXPECT_EQ(chosen.error().details, c.details);
        }
        // A display that never initialised is not terminated; one that did is.
        const bool initialised = c.kind != ErrorKind::no_gl_driver;
        // The emptiness check comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!fake.calls.empty() && fake.calls.back() == "terminate", initialised);
    }
}

TEST_F(EglCoreTest, GivesBackInOrderAndTerminatesOnlyWhereTheTableCan) {
    for (const bool terminates : {true, false}) {
        SCOPED_TRACE(terminates);
        fake = Fake{};
        // Declared outside the block below, so the table is still there while the core is
        // destroyed.
        const Api table = fake_api(terminates);
        {
            Core core(table);
            ASSERT_TRUE(core.choose(nullptr, nullptr, {}));
            ASSERT_TRUE(core.attach(nullptr, 1, 1));
        }
        // Compares the whole log, so a repeated or extra call fails as well as a wrong order. The
        // context must be released before the surface and context go, and the display comes last.
        std::vector<std::string> want = {"make current", "release current", "destroy surface",
                                         "destroy context"};
        if (terminates) want.push_back("terminate");
        EXPECT_EQ(fake.calls, want);
    }
}

}  // namespace
}  // namespace egl
