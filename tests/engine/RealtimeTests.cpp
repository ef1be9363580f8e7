// Counts heap allocations made on the calling thread, to prove the audio path makes none.
#include "EngineFixture.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void countAllocation()
{
    if (counting)
        ++allocations;
}

struct AllocationCounter
{
    AllocationCounter()
    {
        allocations = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    int count() const { return allocations; }
};
} // namespace

void* operator new(std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    countAllocation(); // otherwise malloc counts it
#endif
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// malloc itself is interposed too (JUCE's HeapBlock uses it), except under AddressSanitizer,
// which owns malloc.
#if !defined(__SANITIZE_ADDRESS__)
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);

    void* malloc(std::size_t size)
    {
        countAllocation();
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc(count, size);
    }
    void* realloc(void* p, std::size_t size)
    {
        countAllocation();
        return __libc_realloc(p, size);
    }
}
#endif

TEST(Realtime, CounterSeesAllocations)
{
    AllocationCounter counter;
    auto* p = new int(3);
    delete p;
    void* q = std::malloc(16);
    std::free(q);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(counter.count(), 1);
#else
    EXPECT_EQ(counter.count(), 2);
#endif
}

TEST(Realtime, ProcessBlockAllocatesNothing)
{
    for (const int mode : {0, 1, 2})
        for (const bool power : {true, false})
            for (const int blockSize : {1, 64, 512})
            {
                OrvendaAudioProcessor processor;
                processor.prepareToPlay(48000.0, blockSize);
                setPlainValue(processor.apvts, "stereo_mode", float(mode));
                setPlainValue(processor.apvts, "power", power ? 1.0f : 0.0f);
                auto buffer = makeNoise(blockSize, 3);
                juce::MidiBuffer midi;

                for (int block = 0; block < 20; ++block)
                {
                    // Shelves that change every block make updateFilters recompute each time.
                    setPlainValue(processor.apvts, block % 2 ? "ch1_bass" : "ch2_treble",
                                  float(block % 7) - 3.0f);
                    setPlainValue(processor.apvts, "link", float(block % 3 == 0));
                    AllocationCounter counter;
                    processor.processBlock(buffer, midi);
                    ASSERT_EQ(counter.count(), 0)
                        << "mode " << mode << " power " << power << " block " << block;
                }
            }
}
