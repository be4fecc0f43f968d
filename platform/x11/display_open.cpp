#include "x11/display_open.hpp"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace x11 {

namespace {

struct Opening {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    OpenedDisplay result;
};

OpenedDisplay open_here() {
    OpenedDisplay opened;
    opened.display = XOpenDisplay(nullptr);
    if (!opened.display) return opened;
    opened.outcome = opened.atoms.intern(opened.display) ? OpenedDisplay::Outcome::opened
                                                         : OpenedDisplay::Outcome::unnamed_atoms;
    return opened;
}

// A connection that came after it was given up: kept, never used, until the process ends.
std::atomic<Display*> too_late{nullptr};

}  // namespace

OpenedDisplay open_display_within(std::chrono::milliseconds patience) {
    auto opening = std::make_shared<Opening>();
    std::thread opener;
    try {
        opener = std::thread([opening] {
            OpenedDisplay opened = open_here();
            const std::lock_guard lock(opening->mutex);
            if (opening->abandoned) {
                too_late.store(opened.display);
                return;
            }
            opening->result = opened;
            opening->finished = true;
            opening->done.notify_one();
        });
    } catch (const std::system_error&) {
        return open_here();  // no thread to spare: unbounded, but still opened
    }
    std::unique_lock lock(opening->mutex);
    if (!opening->done.wait_for(lock, patience, [&opening] { return opening->finished; })) {
        opening->abandoned = true;
        lock.unlock();
        opener.detach();
        return {OpenedDisplay::Outcome::silent, nullptr, {}};
    }
    lock.unlock();
    // Answered: the thread has nothing left to do but end, and ends before the display is used.
    opener.join();
    return opening->result;
}

}  // namespace x11
