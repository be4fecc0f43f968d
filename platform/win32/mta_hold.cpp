#include "win32/mta_hold.hpp"

#include <atomic>
#include <memory>

#include "win32/handles.hpp"

namespace win32 {

namespace {

// What the fallback's thread needs; shared with the caller, who may stop waiting first.
struct Joining {
    CoInitializeExFn initialize = nullptr;
    UniqueHandle joined;                  // set once the thread has tried
    std::atomic<HRESULT> result{E_FAIL};  // written before `joined` is set
};

DWORD WINAPI stay_in_apartment(void* param) {
    std::shared_ptr<Joining> joining =
        *std::unique_ptr<std::shared_ptr<Joining>>(static_cast<std::shared_ptr<Joining>*>(param));
    const HRESULT result = joining->initialize(nullptr, COINIT_MULTITHREADED);
    joining->result = result;
    SetEvent(joining->joined.get());
    joining.reset();  // the event goes with the last of the two
    if (FAILED(result)) return 1;
    // In the apartment for the rest of the process; nothing ever wakes it.
    for (;;)
        Sleep(INFINITE);
}

bool hold_with_thread(CoInitializeExFn initialize) {
    auto joining = std::make_shared<Joining>();
    joining->initialize = initialize;
    joining->joined.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!joining->joined) return false;
    auto* param = new std::shared_ptr<Joining>(joining);
    // Nothing waits on the thread itself: its handle goes at once.
    const UniqueHandle thread(CreateThread(nullptr, 0, &stay_in_apartment, param, 0, nullptr));
    if (!thread) {
        delete param;
        return false;
    }
    // Bounded: the window's thread never waits on another thread for long.
    if (WaitForSingleObject(joining->joined.get(), join_wait_ms) != WAIT_OBJECT_0) return false;
    return SUCCEEDED(joining->result);
}

}  // namespace

bool hold_multithreaded_apartment(const UiaFunctions& uia) {
    if (uia.increment_mta_usage) {
        // The cookie would give the hold back; it is kept for the process's life instead.
        void* cookie = nullptr;
        if (SUCCEEDED(uia.increment_mta_usage(&cookie))) return true;
    }
    if (uia.initialize_com) return hold_with_thread(uia.initialize_com);
    return false;
}

bool hold_process_apartment() {
    static const bool held = hold_multithreaded_apartment(uia_functions());
    return held;
}

}  // namespace win32
