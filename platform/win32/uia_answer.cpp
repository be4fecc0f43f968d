#include "win32/uia_answer.hpp"

#include <atomic>

#include "win32/handles.hpp"
#include "win32/uia_api.hpp"

namespace win32 {

// Shared by the window's thread and the thread making the answer: either may be the last to
// hold it.
struct OffThreadAnswer::Request {
    UiaReturnRawElementProviderFn answer_fn = nullptr;
    HWND hwnd = nullptr;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    IRawElementProviderSimple* provider = nullptr;  // one reference, released by the thread
    UniqueHandle done;
    std::atomic<bool> made{false};
    std::atomic<LRESULT> result{0};
};

namespace {

DWORD WINAPI make_answer(void* param) {
    const std::shared_ptr<OffThreadAnswer::Request> request =
        *std::unique_ptr<std::shared_ptr<OffThreadAnswer::Request>>(
            static_cast<std::shared_ptr<OffThreadAnswer::Request>*>(param));
    request->result =
        request->answer_fn(request->hwnd, request->wparam, request->lparam, request->provider);
    request->provider->Release();
    request->made = true;
    SetEvent(request->done.get());
    return 0;
}

}  // namespace

bool OffThreadAnswer::stuck() const {
    return late_ && !late_->made;
}

std::optional<LRESULT> OffThreadAnswer::answer(UiaReturnRawElementProviderFn answer_fn, HWND hwnd,
                                               WPARAM wparam, LPARAM lparam,
                                               IRawElementProviderSimple* provider, DWORD wait_ms) {
    if (stuck()) return std::nullopt;
    // An answer made after it was given up on is dropped: the client has gone on without it.
    late_.reset();
    auto request = std::make_shared<Request>();
    request->answer_fn = answer_fn;
    request->hwnd = hwnd;
    request->wparam = wparam;
    request->lparam = lparam;
    request->provider = provider;
    request->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!request->done) return std::nullopt;
    provider->AddRef();
    auto* param = new std::shared_ptr<Request>(request);
    // Nothing waits on the thread itself: its handle goes when this returns.
    const UniqueHandle thread(CreateThread(nullptr, 0, &make_answer, param, 0, nullptr));
    if (!thread) {
        delete param;
        provider->Release();
        return std::nullopt;
    }
    if (WaitForSingleObject(request->done.get(), wait_ms) == WAIT_OBJECT_0)
        return request->result.load();
    late_ = std::move(request);
    return std::nullopt;
}

}  // namespace win32
