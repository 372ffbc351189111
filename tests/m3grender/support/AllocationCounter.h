// Counts the heap allocations the calling thread makes while a counter is alive, through the
// replaced global operator new of this test program.
#pragma once

#include <cstddef>

namespace m3grender {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;
};

} // namespace m3grender
