// Counts the heap allocations the calling thread makes while a counter is alive, through the
// replaced global operator new of this test program. Sanitizer builds keep their own operator
// new (theirs must pair with their delete), and there nothing is counted.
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
    // False in sanitizer builds.
    static bool available();
};

} // namespace m3grender
