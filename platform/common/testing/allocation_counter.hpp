#pragma once
// Counts every allocation of the executable that includes this header, by replacing the global
// operator new. Include it in exactly one source file of a test executable, and in no library.
#include <atomic>
#include <cstdlib>
#include <new>

namespace common::testing {

inline std::atomic<long> allocation_count{0};

}  // namespace common::testing

void* operator new(std::size_t size) {
    common::testing::allocation_count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
