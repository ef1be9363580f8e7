#pragma once

// Counts the heap allocations made on the calling thread while a counter lives, to prove
// that a real-time path makes none. On Linux a program that links AllocationCounter.cpp
// counts every malloc, calloc, realloc and operator new, also those of a plug-in module it
// loads: through the sanitizer's allocation hook under the sanitizers, which own these
// functions, otherwise by replacing the C library's. On Windows it counts only what
// modules named to countAllocationsOf allocate.
namespace testing_support
{
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int count() const;
};

#if defined(_WIN32)
// A Windows module carries its own C++ runtime and calls its C runtime's heap functions
// through its import table: this points those entries at counting ones.
void countAllocationsOf(void* module);
#endif
} // namespace testing_support
