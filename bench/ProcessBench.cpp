// Cost of processBlock per stereo sample frame, for each stereo mode and with power off.
// Run: build/bench/OrvendaBench
#include "BenchSupport.h"
#include "engine/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <random>

namespace
{
enum Setup
{
    mono,
    stereo,
    dual,
    powerOff
};

void processBlock(benchmark::State& state)
{
    const auto setup = static_cast<Setup>(state.range(0));
    const int blockSize = int(state.range(1));
    const bool shelfMoves = state.range(2) != 0;

    OrvendaAudioProcessor processor;
    processor.prepareToPlay(48000.0, blockSize);
    setPlain(processor, "stereo_mode", setup == mono ? 0.0f : setup == stereo ? 1.0f : 2.0f);
    setPlain(processor, "power", setup == powerOff ? 0.0f : 1.0f);
    setPlain(processor, "ch1_input", 6.0f);
    setPlain(processor, "ch2_bass", 3.0f);

    juce::AudioBuffer<float> source(2, blockSize), buffer(2, blockSize);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            source.setSample(ch, i, sample(random));
    juce::MidiBuffer midi;

    auto* bass = processor.apvts.getParameter("ch1_bass");
    int block = 0;
    for (auto _ : state)
    {
        // Fresh input each block (a copy costs well under a nanosecond per frame).
        buffer.makeCopyOf(source, true);
        if (shelfMoves)
            bass->setValue((++block % 2) != 0 ? 0.55f : 0.45f);
        processor.processBlock(buffer, midi);
        benchmark::DoNotOptimize(buffer.getReadPointer(0));
    }

    const double frames = double(state.iterations()) * blockSize;
    // Shown as time per stereo frame, for example "35ns".
    state.counters["per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(processBlock)
    ->ArgNames({"setup", "block", "shelf_moves"})
    ->ArgsProduct({{mono, stereo, dual, powerOff}, {64, 512}, {0, 1}});

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
