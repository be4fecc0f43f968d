// The process's DPI awareness with faked OS functions: a manifest that already set it makes every
// call fail with "access denied", which counts as aware and stops the fallbacks.
#include <gtest/gtest.h>

#include <vector>

#include "win32/dpi.hpp"
#include "win32/os_functions.hpp"

namespace win32 {
namespace {

struct FakeAwareness {
    std::vector<DWORD> context_errors;  // one per call: 0 succeeds, else the call's last error
    HRESULT shcore_result = S_OK;
    int context_calls = 0;
};
FakeAwareness fake;

BOOL WINAPI fake_set_context(DpiAwarenessContext) {
    const auto call = static_cast<std::size_t>(fake.context_calls++);
    const DWORD error = call < fake.context_errors.size() ? fake.context_errors[call] : 0;
    SetLastError(error);
    return error == 0;
}
HRESULT WINAPI fake_shcore(int) {
    return fake.shcore_result;
}

TEST(DpiAwareness, AccessDeniedMeansTheManifestSetItAlready) {
    OsFunctions os;
    os.set_process_dpi_awareness_context = &fake_set_context;
    struct Case {
        std::vector<DWORD> errors;
        DpiAwareness result;
        int calls;
    };
    const Case cases[] = {
        {{0}, DpiAwareness::set, 1},                            // V2 taken
        {{ERROR_ACCESS_DENIED}, DpiAwareness::already_set, 1},  // manifest: no V1
        {{ERROR_INVALID_PARAMETER, 0}, DpiAwareness::set, 2},   // V1 instead
        {{ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED}, DpiAwareness::already_set, 2},
        {{ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER}, DpiAwareness::refused, 2},
    };
    for (const Case& c : cases) {
        fake = FakeAwareness{c.errors};
        EXPECT_EQ(set_process_dpi_awareness(os), c.result) << c.errors.size();
        EXPECT_EQ(fake.context_calls, c.calls);
    }
}

TEST(DpiAwareness, ShcoreAndNothingAtAll) {
    OsFunctions os;
    os.set_process_dpi_awareness = &fake_shcore;
    fake.shcore_result = E_ACCESSDENIED;
    EXPECT_EQ(set_process_dpi_awareness(os), DpiAwareness::already_set);
    fake.shcore_result = E_INVALIDARG;
    EXPECT_EQ(set_process_dpi_awareness(os), DpiAwareness::refused);
    EXPECT_EQ(set_process_dpi_awareness(OsFunctions{}), DpiAwareness::unavailable);
}

}  // namespace
}  // namespace win32
