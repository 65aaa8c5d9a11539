/*
 * Replaces the global operator new and delete with malloc and free, and adds to a process-wide
 * total while at least one counter is alive. A counter notes the total when it is made, and its
 * count is the growth since then. Under the address sanitizer the replacements are left out and
 * the count stays 0.
 */
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PLEXO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLEXO_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef PLEXO_COUNT_ALLOCATIONS
#define PLEXO_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
// A number and not a flag, so that counters can nest: the inner one's end leaves the outer one
// counting.
std::atomic<int> counting{0};

}  // namespace

AllocationCounter::AllocationCounter() : start(allocations.load()) {
    counting.fetch_add(1);
}

AllocationCounter::~AllocationCounter() {
    counting.fetch_sub(1);
}

long AllocationCounter::Count() const {
    return allocations.load() - start;
}

bool AllocationCounter::Counts() {
    return PLEXO_COUNT_ALLOCATIONS != 0;
}

#if PLEXO_COUNT_ALLOCATIONS
namespace {
void* TryAllocate(std::size_t size) noexcept {
    // Allocations of every thread are counted, not only those of the thread that made the counter.
    if (counting.load(std::memory_order_relaxed) > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    return std::malloc(size == 0 ? 1 : size);
}

void* Allocate(std::size_t size) {
    if (void* p = TryAllocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// Every form that frees with free() allocates with malloc() here, so that a checker of matching
// pairs (the sanitizer build) sees them match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TryAllocate(size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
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
#endif
