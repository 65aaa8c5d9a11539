/*
 * Replaces the process's malloc, calloc, realloc and free with versions that count the first three
 * and forward to glibc's __libc_ functions.
 */
#include "bench/AllocationCount.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long> mallocCalls{0};
}

long bench::MallocCalls() {
    // Relaxed order is enough for a bare total; it orders no other memory.
    return mallocCalls.load(std::memory_order_relaxed);
}

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Counts one call even when the block is resized in place.
void* realloc(void* p, size_t size) {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
// Frees are not subtracted, so the count is of calls made, not blocks alive.
void free(void* p) {
    __libc_free(p);
}
}
