#pragma once

// Counts the heap allocations made on the calling thread while a counter lives, to prove
// that a real-time path makes none. A program that links AllocationCounter.cpp has its
// operator new, and (except under the sanitizers, which own it) malloc, calloc and
// realloc, replaced by counting ones; on Linux a plug-in module loaded into the program
// allocates through them too.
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
