#include "win32/uia_answer.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "win32/handles.hpp"
#include "win32/uia_api.hpp"
#include "win32/uia_com.hpp"

namespace win32 {

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// The root request exactly as clients send it, the only one Wine answers (it compares the whole
// lParam): answers made ahead are for it alone.
constexpr LPARAM root_request = static_cast<LPARAM>(uia::root_object_id);

// An answer as the answer thread made it.
struct Made {
    LRESULT value = 0;
    std::wstring atom;  // Wine's answer is a global atom: its name, to tell it was read
    Clock::time_point sent{};
};

// A request other than the root's, made while the window's thread waits.
struct Request {
    unsigned id = 0;
    HWND hwnd = nullptr;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    ComPtr<IRawElementProviderSimple> provider;
    bool started = false;
};

// The name of the global atom an answer is, or nothing for an answer that is not one.
std::wstring atom_name(LRESULT value) {
    if (value < 0xC000 || value > 0xFFFF) return {};
    wchar_t name[256];
    const UINT n = GlobalGetAtomNameW(static_cast<ATOM>(value), name, 256);
    return std::wstring(name, n);
}

}  // namespace

struct AnswerThread::Shared {
    explicit Shared(const UiaFunctions& functions) : uia(functions) {}

    const UiaFunctions uia;
    std::mutex mutex;
    std::condition_variable wake;  // for the answer thread: work to do
    std::condition_variable came;  // for the window's thread: an answer came, or the thread ended

    // Guarded by `mutex`.
    HWND hwnd = nullptr;
    ComPtr<IRawElementProviderSimple> root;  // what answers are made ahead for
    unsigned generation = 0;                 // moves on when the root answers otherwise
    std::deque<Made> kept;                   // made ahead, oldest first
    std::deque<Made> unread;                 // handed out, until seen read or taken back
    std::vector<LRESULT> to_take_back;
    std::deque<std::function<void()>> posted;
    std::optional<Request> other;  // a request other than the root's, until made
    unsigned other_waiting = 0;    // the one the window's thread waits for, 0 for none
    std::optional<LRESULT> other_made;
    unsigned next_id = 1;
    bool making_failed = false;  // the last one made ahead came back empty: none until asked
    bool sort_asked = false;     // the window's thread found too many unread: see which were read
    bool warmed = false;         // the answers made ahead were all there once: Wine is up
    bool closing = false;
    bool ended = false;
    std::function<void()> last;
    // The window's thread's waiting: how long in the current period.
    Clock::time_point period_start{};
    Clock::duration waited{};
};

namespace {

using Shared = AnswerThread::Shared;

// Gives an answer back: read in this process, it frees what Wine keeps for it.
void take_back(const UiaFunctions& uia, LRESULT value) {
    if (!value || !uia.object_from_lresult) return;
    IUnknown* object = nullptr;
    if (SUCCEEDED(
            uia.object_from_lresult(value, IID_IUnknown, 0, reinterpret_cast<void**>(&object))) &&
        object)
        object->Release();
}

// The answers made ahead go back: the root answers otherwise now, or the window ends. One being
// made meanwhile goes back when it comes, its generation past.
void drop_kept(Shared& s) {
    ++s.generation;
    for (const Made& m : s.kept)
        s.to_take_back.push_back(m.value);
    s.kept.clear();
}

// Drops the answers handed out that a client has read (their atom is gone or is another's now),
// and queues for taking back those unread past unread_answer_ms. Mutex held on entry and exit,
// released while it asks the system. Returns when the next one comes due.
Clock::time_point sort_unread(Shared& s, std::unique_lock<std::mutex>& lock) {
    s.sort_asked = false;
    std::vector<Made> seen(s.unread.begin(), s.unread.end());
    lock.unlock();
    std::vector<LRESULT> read;
    for (const Made& m : seen)
        if (atom_name(m.value) != m.atom) read.push_back(m.value);
    lock.lock();
    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    std::erase_if(s.unread, [&](const Made& m) {
        if (std::find(read.begin(), read.end(), m.value) != read.end()) return true;
        if (now - m.sent >= Ms(unread_answer_ms)) {
            s.to_take_back.push_back(m.value);
            return true;
        }
        next = std::min(next, m.sent + Ms(unread_answer_ms));
        return false;
    });
    return next;
}

// Whether the answer thread has something to do now (mutex held): what it waits for, so that a
// request that came while it was busy is never slept through.
bool work_waiting(const Shared& s) {
    return !s.to_take_back.empty() || !s.posted.empty() || s.closing || s.sort_asked ||
           (s.other && !s.other->started) ||
           (s.root && s.kept.size() < kept_answers && !s.making_failed);
}

// The answer thread's loop: answers to take back first, then the calls posted to it, then a
// waiting request, then answers made ahead, until the window's end.
void serve(const std::shared_ptr<Shared>& shared) {
    Shared& s = *shared;
    if (s.uia.keep_interfaces_registered) s.uia.keep_interfaces_registered();
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (!s.to_take_back.empty()) {
            const LRESULT value = s.to_take_back.back();
            s.to_take_back.pop_back();
            lock.unlock();
            take_back(s.uia, value);
            lock.lock();
            continue;
        }
        if (!s.posted.empty() && !s.closing) {
            const std::function<void()> call = std::move(s.posted.front());
            s.posted.pop_front();
            lock.unlock();
            call();
            lock.lock();
            continue;
        }
        if (s.closing) {
            s.posted.clear();  // the window is gone: nothing to tell about it
            drop_kept(s);
            // Those still unread go back at once: no client is left to read them.
            for (Made& m : s.unread)
                m.sent = Clock::time_point{};
            sort_unread(s, lock);
            if (!s.to_take_back.empty()) continue;
            std::function<void()> last = std::move(s.last);
            lock.unlock();
            if (last) last();
            lock.lock();
            s.ended = true;
            s.came.notify_all();
            return;
        }
        if (s.other && !s.other->started) {
            s.other->started = true;
            const Request r = *s.other;
            lock.unlock();
            const LRESULT value =
                s.uia.return_raw_element_provider(r.hwnd, r.wparam, r.lparam, r.provider.get());
            lock.lock();
            s.other.reset();
            if (s.other_waiting == r.id) {
                s.other_made = value;
                s.came.notify_all();
            } else {
                s.to_take_back.push_back(value);  // given up on
            }
            continue;
        }
        if (s.root && s.kept.size() < kept_answers && !s.making_failed) {
            const unsigned generation = s.generation;
            const ComPtr<IRawElementProviderSimple> root = s.root;
            const HWND hwnd = s.hwnd;
            lock.unlock();
            Made m;
            m.value = s.uia.return_raw_element_provider(hwnd, 0, root_request, root.get());
            m.atom = atom_name(m.value);
            lock.lock();
            if (!m.value) {
                s.making_failed = true;
            } else if (generation != s.generation) {
                s.to_take_back.push_back(m.value);
            } else {
                // An atom can only be had again once its first holder deleted it: read.
                std::erase_if(s.unread, [&](const Made& u) { return u.value == m.value; });
                s.kept.push_back(std::move(m));
                s.warmed |= s.kept.size() == kept_answers;
            }
            s.came.notify_all();
            continue;
        }
        const Clock::time_point next = sort_unread(s, lock);
        if (!s.to_take_back.empty()) continue;
        const auto work = [&] { return work_waiting(s); };
        if (next == Clock::time_point::max())
            s.wake.wait(lock, work);
        else
            s.wake.wait_until(lock, next, work);
    }
}

DWORD WINAPI run_answer_thread(void* param) {
    const std::shared_ptr<Shared> shared =
        *std::unique_ptr<std::shared_ptr<Shared>>(static_cast<std::shared_ptr<Shared>*>(param));
    serve(shared);
    return 0;
}

// How long the window's thread may wait now, from what it waited in the current period.
Clock::duration wait_allowed(Shared& s, Clock::time_point now) {
    if (!s.warmed)
        return std::max(Clock::duration{}, Clock::duration(Ms(first_answers_wait_ms)) - s.waited);
    if (s.period_start == Clock::time_point{} || now - s.period_start >= Ms(wait_period_ms)) {
        s.period_start = now;
        s.waited = {};
    }
    return std::max(Clock::duration{}, Clock::duration(Ms(answer_wait_ms)) - s.waited);
}

}  // namespace

AnswerThread::~AnswerThread() {
    shut_down({});
}

std::optional<LRESULT> AnswerThread::answer(const UiaFunctions& uia, HWND hwnd, WPARAM wparam,
                                            LPARAM lparam, IRawElementProviderSimple* root) {
    if (!shared_) {
        auto shared = std::make_shared<Shared>(uia);
        auto* param = new std::shared_ptr<Shared>(shared);
        // Nothing waits on the thread itself: its handle goes when this returns.
        const UniqueHandle thread(CreateThread(nullptr, 0, &run_answer_thread, param, 0, nullptr));
        if (!thread) {
            delete param;
            return std::nullopt;
        }
        shared_ = std::move(shared);
    }
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (s.closing) return std::nullopt;
    if (s.unread.size() >= max_unread_answers) {
        s.sort_asked = true;  // to see which of them were read meanwhile
        s.wake.notify_one();
        return std::nullopt;
    }
    s.hwnd = hwnd;
    s.making_failed = false;
    if (s.root.get() != root) {
        s.root = ComPtr<IRawElementProviderSimple>::share(root);
        drop_kept(s);
    }
    const bool root_asked = wparam == 0 && lparam == root_request;
    if (!root_asked) {
        if (s.other) return std::nullopt;  // one at a time: an earlier one is still being made
        s.other = Request{s.next_id++, hwnd, wparam, lparam,
                          ComPtr<IRawElementProviderSimple>::share(root)};
        s.other_waiting = s.other->id;
        s.other_made.reset();
    }
    s.wake.notify_one();

    const auto ready = [&] { return root_asked ? !s.kept.empty() : s.other_made.has_value(); };
    if (!ready()) {
        const Clock::time_point start = Clock::now();
        s.came.wait_for(lock, wait_allowed(s, start), [&] { return ready() || s.ended; });
        s.waited += Clock::now() - start;
    }
    if (!root_asked) {
        s.other_waiting = 0;
        return std::exchange(s.other_made, std::nullopt);
    }
    if (s.kept.empty()) return std::nullopt;
    Made m = std::move(s.kept.front());
    s.kept.pop_front();
    const LRESULT value = m.value;
    m.sent = Clock::now();
    if (!m.atom.empty()) s.unread.push_back(std::move(m));
    s.wake.notify_one();  // for the next one
    return value;
}

void AnswerThread::renew() {
    if (!shared_) return;
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    drop_kept(s);
    s.making_failed = false;
    s.wake.notify_one();
}

void AnswerThread::post(std::function<void()> call) {
    if (!shared_) {
        call();
        return;
    }
    Shared& s = *shared_;
    std::lock_guard lock(s.mutex);
    if (s.closing || s.posted.size() >= max_posted_calls) return;
    s.posted.push_back(std::move(call));
    s.wake.notify_one();
}

void AnswerThread::shut_down(std::function<void()> last) {
    if (!shared_) {
        if (last) last();
        return;
    }
    const std::shared_ptr<Shared> shared = std::move(shared_);
    Shared& s = *shared;
    std::unique_lock lock(s.mutex);
    s.closing = true;
    s.last = std::move(last);
    s.wake.notify_one();
    s.came.wait_for(lock, Ms(close_wait_ms), [&] { return s.ended; });
}

}  // namespace win32
