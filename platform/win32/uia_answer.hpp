#pragma once
// Workaround(Wine): WM_GETOBJECT's answers made on a thread of the bridge's own, a few of them
// ahead of the requests.
//
// Wine makes UiaReturnRawElementProvider's answer on a thread of its own and waits for it without
// bound. All going well it costs 3 to 10 ms, most of a frame; and Wine 8's COM can leave it
// waiting for ever on a lock (uia_wine_interfaces.hpp keeps the cause known here away). So under
// Wine the window's thread makes none: the answer thread keeps `kept_answers` answers to the root
// request made ahead, the window's thread hands one out at once and the thread makes the next.
// Only when none is there does the window's thread wait for one, at most `answer_wait_ms` in any
// `wait_period_ms` (a frame at 60 Hz), so that a crowd of requests taken in one go cannot add up
// to a stall either; a request not answered in that time gets nothing, and the client asks again.
// A thread stuck in Wine costs the feature, never the frames, and the answers come back as soon as
// Wine lets it go. Each answer holds a handle, a global atom and the element's stubs until a client
// reads it: those never handed out, and those handed out but not read within `unread_answer_ms`,
// are taken back on the thread. Like the program's other threads it never joins COM: what it
// asks of COM runs in the apartment the bridge holds (mta_hold.hpp). On Windows none of this runs:
// the call stays on the window's thread, where the system documents it.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "win32/os_functions.hpp"

namespace win32 {

// Answers to the root request (UiaRootObjectId, wParam 0, as clients ask) made ahead: enough for
// the clients that come together while Wine is slow to make the next (its marshalling thread
// also serves the clients' navigation), each a handle, an atom and a few stubs.
inline constexpr std::size_t kept_answers = 6;
// The most the window's thread waits for an answer in any wait_period_ms.
inline constexpr DWORD answer_wait_ms = 5;
inline constexpr DWORD wait_period_ms = 16;
// The first answers, for which Wine starts its UI Automation and RPC threads (15 ms for the first
// and 4 ms for each next one, unloaded): until they were all there once, the window's thread may
// wait for them this long in all, so that the clients that come first (often several at once)
// are answered. It costs a frame or two, once.
inline constexpr DWORD first_answers_wait_ms = 50;
// An answer handed out and not read by then was lost with its client and is taken back.
inline constexpr DWORD unread_answer_ms = 10'000;
// Answers handed out and not yet seen read: past that many, requests are refused (a client that
// asks and never reads cannot pile them up).
inline constexpr std::size_t max_unread_answers = 64;
// The most the window's end waits for the thread's last calls.
inline constexpr DWORD close_wait_ms = 1000;
// Calls handed to the thread and not yet made: past that many, more are dropped.
inline constexpr std::size_t max_posted_calls = 16;

class AnswerThread {
  public:
    AnswerThread() = default;
    ~AnswerThread();
    AnswerThread(const AnswerThread&) = delete;
    AnswerThread& operator=(const AnswerThread&) = delete;

    // The LRESULT for a WM_GETOBJECT with `root` as the window's root provider, or nothing when
    // none could be had in time (or the thread could not start). `uia` is copied for the thread,
    // which starts at the first call.
    std::optional<LRESULT> answer(const UiaFunctions& uia, HWND hwnd, WPARAM wparam, LPARAM lparam,
                                  IRawElementProviderSimple* root);
    // The root answers otherwise from now on (the placeholder became the real tree): the answers
    // made ahead are taken back and made anew.
    void renew();
    // Makes `call` (an event raised, which under Wine may call into clients) on the thread, after
    // what it is making; without waiting for it. Made here when no thread was started.
    void post(std::function<void()> call);
    // The window's end: the thread takes back every answer it holds or handed out unread, runs
    // `last` (the bridge's own last calls into UI Automation) and ends; `last` runs here when no
    // thread was started. Waits for the thread at most close_wait_ms: one stuck in Wine finishes
    // on its own once Wine lets it go. Every later request is refused.
    void shut_down(std::function<void()> last);

    // What the window's thread and the answer thread share (uia_answer.cpp).
    struct Shared;

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace win32
