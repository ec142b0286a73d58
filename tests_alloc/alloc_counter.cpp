#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};

void* countedAllocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace test_support {
std::size_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
}  // namespace test_support

// Weak, so that another replacement in the test binary wins instead of clashing at link time;
// the allocation tests check that counting works before they rely on it.
[[gnu::weak]] void* operator new(std::size_t size) {
    return countedAllocate(size);
}
[[gnu::weak]] void* operator new[](std::size_t size) {
    return countedAllocate(size);
}
[[gnu::weak]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::weak]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::weak]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::weak]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
