// Functions looked up by name at run time: a real export is callable through its own signature,
// and a missing module or export is null rather than a crash.
#include "win32/loaded_function.hpp"

#include <gtest/gtest.h>

namespace win32 {
namespace {

using GetCurrentProcessIdFn = DWORD(WINAPI*)();

TEST(LoadedFunction, AnExportIsCalledThroughItsSignatureAndWhatIsMissingIsNull) {
    HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    ASSERT_NE(kernel32, nullptr);
    const auto pid = load_function<GetCurrentProcessIdFn>(kernel32, "GetCurrentProcessId");
    ASSERT_NE(pid, nullptr);
    EXPECT_EQ(pid(), GetCurrentProcessId());
    // OpenGL's loader takes the same address as a plain pointer.
    EXPECT_EQ(load_function<void*>(kernel32, "GetCurrentProcessId"), reinterpret_cast<void*>(pid));

    EXPECT_EQ(load_function<GetCurrentProcessIdFn>(kernel32, "NoSuchExport"), nullptr);
    EXPECT_EQ(load_function<GetCurrentProcessIdFn>(nullptr, "GetCurrentProcessId"), nullptr);
}

}  // namespace
}  // namespace win32
