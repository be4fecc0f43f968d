// The hold on the multithreaded apartment: with the system's functions, as a thread without COM of
// its own then finds the apartment, and both ways of taking it through recording stand-ins.
#include <gtest/gtest.h>

#include <objbase.h>

#include <atomic>

#include "win32/mta_hold.hpp"

namespace win32 {
namespace {

struct Calls {
    int increments = 0;
    HRESULT increment_answer = S_OK;
    std::atomic<int> initializes{0};
    std::atomic<DWORD> initialize_thread{0};
    std::atomic<DWORD> initialize_flags{0};
    HRESULT initialize_answer = S_OK;
};
Calls* calls = nullptr;

HRESULT WINAPI fake_increment(void** cookie) {
    ++calls->increments;
    *cookie = reinterpret_cast<void*>(1);
    return calls->increment_answer;
}
// Records the call and answers without joining: only the system test below may make an apartment.
HRESULT WINAPI recording_initialize(void*, DWORD flags) {
    ++calls->initializes;
    calls->initialize_thread = GetCurrentThreadId();
    calls->initialize_flags = flags;
    return calls->initialize_answer;
}

// Whether the thread is still running a moment later.
bool still_running(DWORD thread_id) {
    const HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, thread_id);
    if (!thread) return false;
    const bool running = WaitForSingleObject(thread, 200) == WAIT_TIMEOUT;
    CloseHandle(thread);
    return running;
}

// The apartment as a thread that never called CoInitializeEx sees it: the implicit
// multithreaded apartment while any thread or hold keeps it, else none.
APTTYPE apartment_seen_from_a_fresh_thread() {
    struct Seen {
        APTTYPE type = APTTYPE_CURRENT;
        HRESULT hr = E_FAIL;
    } seen;
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* s = static_cast<Seen*>(p);
            APTTYPEQUALIFIER qualifier{};
            s->hr = CoGetApartmentType(&s->type, &qualifier);
            return 0;
        },
        &seen, 0, nullptr);
    if (!thread) return APTTYPE_CURRENT;
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    return SUCCEEDED(seen.hr) ? seen.type : APTTYPE_CURRENT;
}

// With the system's own functions. First in this process (its own: win32_mta_hold_tests), since
// no apartment may exist before it: once held, the apartment is there for any thread, and asking
// again takes nothing more.
TEST(MtaHoldOfTheSystem, KeepsTheApartmentForEveryThread) {
    ASSERT_EQ(apartment_seen_from_a_fresh_thread(), APTTYPE_CURRENT)
        << "an apartment exists already: this test must run first, in a process of its own";
    const UiaFunctions& system = uia_functions();
    ASSERT_NE(system.initialize_com, nullptr);
    ASSERT_NE(system.hold_apartment, nullptr);
    EXPECT_TRUE(system.hold_apartment());
    EXPECT_TRUE(system.hold_apartment());
    EXPECT_EQ(apartment_seen_from_a_fresh_thread(), APTTYPE_MTA);
}

class MtaHoldTest : public ::testing::Test {
  protected:
    void SetUp() override { calls = &record; }
    void TearDown() override { calls = nullptr; }
    Calls record;
    UiaFunctions uia;
};

TEST_F(MtaHoldTest, TakesTheUsageCountWhereTheSystemOffersIt) {
    uia.increment_mta_usage = &fake_increment;
    uia.initialize_com = &recording_initialize;
    EXPECT_TRUE(hold_multithreaded_apartment(uia));
    EXPECT_EQ(record.increments, 1);
    EXPECT_EQ(record.initializes, 0) << "no thread of its own when the count is offered";
}

// Without CoIncrementMTAUsage (before Windows 8), or when it fails: a thread joins the apartment
// and stays in it.
TEST_F(MtaHoldTest, ElseAThreadJoinsTheApartmentAndStaysInIt) {
    for (const bool offered_but_failing : {false, true}) {
        SCOPED_TRACE(offered_but_failing ? "usage count failing" : "usage count missing");
        record.initializes = 0;
        uia.increment_mta_usage = offered_but_failing ? &fake_increment : nullptr;
        record.increment_answer = E_OUTOFMEMORY;
        uia.initialize_com = &recording_initialize;
        EXPECT_TRUE(hold_multithreaded_apartment(uia));
        EXPECT_EQ(record.initializes, 1);
        EXPECT_EQ(record.initialize_flags, static_cast<DWORD>(COINIT_MULTITHREADED));
        EXPECT_NE(record.initialize_thread, GetCurrentThreadId()) << "never the caller's thread";
        EXPECT_TRUE(still_running(record.initialize_thread));
    }
}

TEST_F(MtaHoldTest, FailsWhenNeitherWayWorks) {
    EXPECT_FALSE(hold_multithreaded_apartment(uia)) << "no functions at all";
    uia.initialize_com = &recording_initialize;
    record.initialize_answer = RPC_E_CHANGED_MODE;
    EXPECT_FALSE(hold_multithreaded_apartment(uia));
    EXPECT_EQ(record.initializes, 1);
}

}  // namespace
}  // namespace win32
