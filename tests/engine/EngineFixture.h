/*
 * Shared test helpers: deterministic stereo noise, a byte-wise comparison of one channel, and a
 * fixture holding a processor prepared at 48 kHz with 512-sample blocks.
 */
#pragma once

#include "engine/PluginProcessor.h"
#include "tests/support/Parameters.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// Stereo noise with a little level drift, so the gain rider and the shelves have work to do.
inline juce::AudioBuffer<float> makeNoise(int numSamples, unsigned seed, float level = 0.8f)
{
    juce::AudioBuffer<float> buffer(2, numSamples);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample(ch, i, level * sample(random) * (0.3f + 0.7f * float(i % 977) / 977.0f));
    return buffer;
}

inline bool bitIdentical(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
{
    // Compares a's sample count, so b needs at least as many. Since bits are compared, -0.0 and
    // 0.0 differ.
    return std::memcmp(a.getReadPointer(channel), b.getReadPointer(channel),
                       sizeof(float) * size_t(a.getNumSamples())) == 0;
}

struct PreparedProcessor : ::testing::Test
{
    static constexpr double rate = 48000.0;
    OrvendaAudioProcessor processor;
    void SetUp() override { processor.prepareToPlay(rate, 512); }
};
