// The audio path makes no heap allocation.
#include "EngineFixture.h"
#include "tests/support/AllocationCounter.h"

#include <cstdlib>

using testing_support::AllocationCounter;

// Checks the counter itself: without this, a count of zero below could mean a counter that sees
// nothing.
TEST(Realtime, CounterSeesAllocations)
{
    AllocationCounter counter;
    // Volatile, so that the compiler keeps the pairs it could otherwise leave out.
    int* volatile p = new int(3);
    delete p;
    void* volatile q = std::malloc(16);
    std::free(q);
    // One new and one malloc make two.
    EXPECT_EQ(counter.count(), 2);
}

// Every stereo mode, both power states, and block sizes down to one sample.
TEST(Realtime, ProcessBlockAllocatesNothing)
{
    for (const int mode : {0, 1, 2})
        for (const bool power : {true, false})
            for (const int blockSize : {1, 64, 512})
            {
                // Construction and prepareToPlay run outside any counter; only processBlock is
                // measured.
                OrvendaAudioProcessor processor;
                processor.prepareToPlay(48000.0, blockSize);
                setPlainValue(processor.apvts, "stereo_mode", float(mode));
                setPlainValue(processor.apvts, "power", power ? 1.0f : 0.0f);
                // One buffer is reused for all 20 blocks.
                auto buffer = makeNoise(blockSize, 3);
                juce::MidiBuffer midi;

                for (int block = 0; block < 20; ++block)
                {
                    // Shelves that change every block make updateFilters recompute each time.
                    setPlainValue(processor.apvts, block % 2 ? "ch1_bass" : "ch2_treble",
                                  float(block % 7) - 3.0f);
                    // Link switches on every third block, so routing changes are measured too.
                    setPlainValue(processor.apvts, "link", float(block % 3 == 0));
                    // Scoped to the single processBlock call; the parameter writes above are not
                    // counted.
                    AllocationCounter counter;
                    processor.processBlock(buffer, midi);
                    ASSERT_EQ(counter.count(), 0)
                        << "mode " << mode << " power " << power << " block " << block;
                }
            }
}
