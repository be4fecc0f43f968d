/*
 * Makes memory that another process can map through its descriptor, and gathers changes in one
 * rectangle: a new size fills it, added changes widen it, and taking it leaves it empty.
 */
#include "freedesktop/own_present.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace freedesktop {

std::optional<SharedFrameMemory> shared_frame_memory(std::size_t bytes) {
    UniqueFd fd(memfd_create("velomire-frame", MFD_CLOEXEC));
    // A new memfd has length zero, and touching a mapping past the file's end raises SIGBUS, so it
    // is sized before mapping.
    if (!fd || ftruncate(fd.get(), static_cast<off_t>(bytes)) != 0) return std::nullopt;
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
    if (memory == MAP_FAILED) return std::nullopt;
    return SharedFrameMemory{std::move(fd), memory};
}

toolkit::PixelRect UnshownChange::whole() const {
    return {0, 0, static_cast<std::int32_t>(size_.width), static_cast<std::int32_t>(size_.height)};
}

void UnshownChange::resize(runner::PixelSize size) {
    if (size == size_) return;
    size_ = size;
    rect_ = whole();
}

void UnshownChange::add(const toolkit::PixelRect& rect) {
    rect_ = rect_.union_with(rect.intersect(whole()));
}

toolkit::PixelRect UnshownChange::take() {
    return std::exchange(rect_, toolkit::PixelRect{});
}

}  // namespace freedesktop
