// The replaced operator new and delete behind AllocationCounter: they count, per thread,
// while counting is on, and otherwise behave as the standard ones.
#include "m3grender/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KX_SANITIZED 1
#endif
#endif

namespace {

// Both variables are per thread, so allocations made by other threads do not enter the count.
thread_local bool t_counting = false;
thread_local std::size_t t_allocations = 0;

// Counts the request before trying it. A size of zero is raised to one byte because malloc(0) may
// return null, which would be taken for a failure here. Sanitizer builds leave out the callers,
// hence the attribute.
[[maybe_unused]] void* allocate(std::size_t size) {
    if (t_counting) {
        ++t_allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

#ifndef KX_SANITIZED
void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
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

namespace m3grender {

// Starts again from zero. The state is shared by all counters of a thread, so their lifetimes must
// not overlap.
AllocationCounter::AllocationCounter() {
    t_allocations = 0;
    t_counting = true;
}

AllocationCounter::~AllocationCounter() {
    t_counting = false;
}

std::size_t AllocationCounter::count() const {
    return t_allocations;
}

bool AllocationCounter::available() {
#ifdef KX_SANITIZED
    return false;
#else
    return true;
#endif
}

} // namespace m3grender
