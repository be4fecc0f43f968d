#pragma once
// Counts every allocation of the executable that includes this header, by replacing every
// replaceable global operator new and delete: plain, array, nothrow and aligned, with the sized
// deletes. All of them are replaced, not only the plain pair: a library (googletest's sorting, for
// one) that news through a form left to the runtime and deletes through ours would pair one
// allocator's block with another's free. Include it in exactly one source file of a test
// executable, and in no library.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace common::testing {

inline std::atomic<long> allocation_count{0};

namespace detail {

inline void* counted_malloc(std::size_t size) noexcept {
    allocation_count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// Over-aligned blocks come from malloc too, over-allocated: the block's own address is kept in
// the word just before the aligned one, where the aligned delete finds it.
inline void* counted_aligned_malloc(std::size_t size, std::align_val_t alignment) noexcept {
    const auto align = static_cast<std::size_t>(alignment);
    if (size > SIZE_MAX - align - sizeof(void*)) return nullptr;
    void* block = counted_malloc(size + align + sizeof(void*));
    if (!block) return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
    void* aligned = reinterpret_cast<void*>((first + align - 1) & ~(align - 1));
    static_cast<void**>(aligned)[-1] = block;
    return aligned;
}
inline void aligned_free(void* p) noexcept {
    if (p) std::free(static_cast<void**>(p)[-1]);
}

inline void* or_throw(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace detail
}  // namespace common::testing

namespace counter_detail = common::testing::detail;

void* operator new(std::size_t size) {
    return counter_detail::or_throw(counter_detail::counted_malloc(size));
}
void* operator new[](std::size_t size) {
    return counter_detail::or_throw(counter_detail::counted_malloc(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counter_detail::counted_malloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counter_detail::counted_malloc(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return counter_detail::or_throw(counter_detail::counted_aligned_malloc(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return counter_detail::or_throw(counter_detail::counted_aligned_malloc(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counter_detail::counted_aligned_malloc(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return counter_detail::counted_aligned_malloc(size, alignment);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counter_detail::aligned_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counter_detail::aligned_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counter_detail::aligned_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counter_detail::aligned_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counter_detail::aligned_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    counter_detail::aligned_free(p);
}
